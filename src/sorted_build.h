// Building the tree of a run of typed entries without a walk per entry.
//
// The tree that hanging the entries one by one from the root gives is fixed
// by two orders. In order, its entries are sorted by word, a later copy of a
// word before an earlier one, since a repeated word goes to the
// lesser-or-equal side. And an entry typed earlier is an ancestor of every
// later entry between it and the nearest earlier-typed entries on either
// side in that order, since each of those later ones walked past it. So the
// tree is the Cartesian tree of the sorted entries keyed by typing order, and
// one pass with a stack builds it: the root is the first entry typed.
#pragma once

#include <cstddef>

#include "node.h"
#include "tree.h"
#include "visit_count.h"

// The entries of one Create, chained in the order they were typed, then
// built into a tree. Until then they hang in a chain through their greater
// sides, which costs no memory beyond the entries themselves.
class EntryChain {
 public:
  EntryChain() = default;
  EntryChain(const EntryChain&) = delete;
  EntryChain& operator=(const EntryChain&) = delete;

  // Takes an entry with both links empty, typed after those taken before
  // and made after them by a slab set that has freed none (a new tree's):
  // the order its set made it in (Slabs::MadeOrder) gives its typing order.
  void Append(Link entry);
  std::size_t size() const { return size_; }

  // Hangs every entry taken, in `tree`, which must be empty and own them,
  // exactly where one-by-one insertion from the root would. Sorts them in
  // a scratch array of 16 bytes an entry; when that cannot be had, links
  // words typed in order or in reverse as they stand, and sorts others in
  // the chain itself by merging, which needs no memory and also takes
  // n log n steps. The chain is left empty. Throws nothing.
  void BuildInto(Tree& tree) noexcept;

  // The words and records the last BuildInto visited, where compiled with
  // DICTIONARY_COUNT_VISITS (a test build), elsewhere 0: the measure of its
  // cost that the tests hold to a bound.
  std::size_t visits() const { return visits_.value(); }

 private:
  Link first_;            // the entry typed first; each one's ptr leads to the next
  node* last_ = nullptr;  // the entry typed last, whose ptr is empty
  std::size_t size_ = 0;  // the entries in the chain
  VisitCount visits_;     // see visits()
};
