// The entry record, the key order and the placement rule: what every part of
// the program that touches the tree stands on.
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
  // Frees both subtrees in constant stack space and without allocating, so
  // a chain of any length is freed, even when memory has run out.
  ~node();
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
// Picked by index rather than by a branch: in a tree of words typed in no
// particular order the side is a coin toss, which a branch would mispredict
// half the time, discarding the work begun past it.
inline std::unique_ptr<node>& SideFor(node& entry, const std::string& key) {
  std::unique_ptr<node>* const sides[2] = {&entry.tl, &entry.ptr};
  return *sides[KeyLess(entry.Word, key)];
}

// The empty link where an entry for `key` hangs: the plain walk from `root`
// by the placement rule.
inline std::unique_ptr<node>& EmptyLinkFor(std::unique_ptr<node>& root, const std::string& key) {
  std::unique_ptr<node>* link = &root;
  while (*link) link = &SideFor(**link, key);
  return *link;
}
