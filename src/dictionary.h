// The word tree: the entry record, the key order and every dictionary operation.
//
// The dictionary is an unbalanced binary search tree keyed by the word. Nothing
// rebalances it, so its shape follows the order in which words were typed; a
// run of sorted words makes a chain, and every operation that walks down the
// tree then costs time proportional to the chain's length. Operations that walk
// the whole tree (the listings, the drawing, releasing it) keep their own stack
// on the heap, so a chain of any length is handled without deep recursion.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

// One dictionary entry. Each link owns the subtree it leads to.
struct node {
  std::unique_ptr<node> ptr;  // the greater side: words that sort after Word
  std::unique_ptr<node> tl;   // the lesser-or-equal side, where a repeated word goes
  std::string Word;           // the key, compared byte by byte
  std::string Meaning;

  node() = default;
  node(const node&) = delete;
  node& operator=(const node&) = delete;
  ~node();  // frees both subtrees without recursing once per level
};
using NODE = node;

// The key order: byte-wise, bytes as unsigned values, a prefix before its
// extensions; so "Zebra" < "apple" and "car" < "card". Compared inline rather
// than through a library call: it runs at every level of every walk down the
// tree, and words usually differ within their first bytes.
inline bool KeyLess(const std::string& left, const std::string& right) {
  const std::size_t common = std::min(left.size(), right.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto l = static_cast<unsigned char>(left[i]);
    const auto r = static_cast<unsigned char>(right[i]);
    if (l != r) return l < r;
  }
  return left.size() < right.size();
}

// The placement rule: the link to follow from `entry` towards `key`: the
// greater side when the entry's word sorts before the key, else the
// lesser-or-equal side.
inline std::unique_ptr<node>& SideFor(node& entry, const std::string& key) {
  return KeyLess(entry.Word, key) ? entry.ptr : entry.tl;
}

// The operations behind the menu. The class holds no data: every operation
// but Create works on the tree it is handed, and each carries its own dialogue
// on the console. When the input ends in the middle of a dialogue, the
// operation stops there and leaves the tree consistent.
class dictionary {
 public:
  // Builds a new tree from typed word and meaning pairs, for as long as the
  // user answers y or Y; only complete pairs are kept.
  std::unique_ptr<NODE> Create() const;
  // Reads one pair and hangs it in the tree; an empty tree gets it as root.
  void Add(std::unique_ptr<NODE>& pr) const;
  // Reads a word and, if it is stored, replaces the meaning of its copy
  // nearest the root.
  void Update(NODE* pr) const;
  // Removes the copy of `Data` nearest the root, keeping the in-order
  // sequence sorted; the root itself may be replaced.
  void Delete(std::unique_ptr<NODE>& pPt, std::string Data) const;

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
