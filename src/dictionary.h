// The dictionary operations behind the menu: building, changing and listing
// the word tree.
//
// The dictionary is an unbalanced binary search tree keyed by the word. Nothing
// rebalances it, so its shape follows the order in which words were typed; a
// run of sorted words makes a chain, where a walk down the tree costs time
// proportional to the chain's length. None of the operations pays that for
// long: Create builds the very same tree by sorting the pairs typed and one
// pass over them (see sorted_build.h), without a walk per word, and Add,
// Update and Delete find their places through the tree's order index once
// walks grow costly (see tree.h). The listings and the drawing go by the walks of
// walk.h, and a tree is freed with its slab set (slabs.h): both hold for a
// chain of any length.
#pragma once

#include <string>

#include "node.h"
#include "tree.h"

// The operations behind the menu. The class holds no data: every operation
// but Create works on the tree it is handed (its root and the slab set its
// entries come from). Each prints its own prompts and results and reads what
// they ask for, except that the menu loop asks for the word to remove and
// hands it to Delete. When the input ends in the middle of a dialogue, the
// operation stops there and leaves the tree consistent.
class dictionary {
 public:
  // Builds a new tree from typed word and meaning pairs, for as long as the
  // user answers y or Y; only complete pairs are kept, each hung where
  // insertion from the root would hang it. The entries come from a slab set
  // of the new tree's own.
  Tree Create() const;
  // Reads one pair and hangs it at the empty link where the walk from the
  // root by the placement rule ends (found by the tree, through its order
  // index when it has one); an empty tree gets it as root. The entry comes
  // from the tree's slab set; in a run without Create, the first entry added
  // makes the set's first chunk.
  void Add(Tree& pr) const;
  // Reads a word and, if it is stored, replaces the meaning of its copy
  // nearest the root. Takes the whole tree, as Add and Delete do, so that
  // the tree's own search, and its order index, serve all three; it changes
  // no link.
  void Update(Tree& pr) const;
  // Removes the copy of `Data` nearest the root, keeping the in-order
  // sequence sorted; the root itself may be replaced. The one entry taken
  // out goes back to the tree's slab set.
  void Delete(Tree& pPt, std::string Data) const;

  // In-order, pre-order and post-order listings: every entry and a blank, on
  // one line with no line break at the end.
  void DisplayIna(const NODE* pPt) const;
  void DisplayPre(const NODE* pPt) const;
  void DisplayPos(const NODE* pPt) const;
  // Level-order listing, one entry per line.
  void DisplayLev(const NODE* pPt) const;
  // The tree drawn on its side, greatest word at the top: the subtree `pPt`
  // of the tree rooted at `pr`, with `pPt` drawn at level `lev`.
  void Display(const NODE* pr, const NODE* pPt, int lev) const;
};
