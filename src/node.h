// The entry record, its links, the key order and the placement rule: what
// every part of the program that touches the tree stands on.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "builtins.h"
#include "compact_string.h"
#include "key_order.h"

struct node;
class Slabs;

// A link from an entry, or from the tree's holder, to the entry below it, or
// empty. It names the entry without owning it: every entry belongs to the
// slab set it was made from (slabs.h). Only the slab set makes a link to a
// new entry, and a link is moved, never copied, so each entry in a tree has
// exactly one link leading to it, as ownership by links would give.
class Link {
 public:
  Link() = default;
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;
  // Takes the entry over from `other`, which is left empty.
  Link(Link&& other) noexcept : entry_(std::exchange(other.entry_, nullptr)) {}
  // Only into an empty link: filling a link that leads to an entry would
  // leave that entry in no tree, never to be freed before its slab set.
  // `other` may be a link of the entry this one led to before it was
  // emptied, as when a removal lifts the one side of an entry into its place.
  Link& operator=(Link&& other) noexcept {
    assert(entry_ == nullptr && "a link that leads to an entry is never overwritten");
    entry_ = std::exchange(other.entry_, nullptr);
    return *this;
  }

  node* get() const { return entry_; }
  node* operator->() const { return entry_; }
  node& operator*() const { return *entry_; }
  explicit operator bool() const { return entry_ != nullptr; }

 private:
  friend class Slabs;
  explicit Link(node* entry) : entry_(entry) {}

  node* entry_ = nullptr;
};

// One dictionary entry. Entries are made and freed only by a slab set.
struct alignas(64) node {
  Link ptr;               // the greater side: words that sort after Word
  Link tl;                // the lesser-or-equal side, where a repeated word goes
  std::string Word;       // the key, in byte-wise order
  CompactString Meaning;  // the meaning, in half the room of a std::string

  node(const node&) = delete;
  node& operator=(const node&) = delete;

 private:
  friend class Slabs;
  node(std::string&& word, CompactString&& meaning) noexcept
      : Word(std::move(word)), Meaning(std::move(meaning)) {}
  ~node() = default;
};
// An entry fills one 64-byte cache line, where it starts (its chunk lines
// entries up): a step of a walk down the tree reads its links and its word,
// kept inside it when short, with one access to memory, where 80 bytes at
// any place would often take two. Hence the meaning's compact form.
static_assert(sizeof(node) == 64 && alignof(node) == 64, "an entry is one cache line");
using NODE = node;  // the name the operations pass entries by

// `if_true` when `condition` holds, else `if_false`, picked with bit masks.
// Walks down the tree pick each side, and its bounds, with it: in a tree of
// words typed in no particular order the side is a coin toss, which a branch
// would mispredict half the time, discarding the work begun past it; and
// picking from a two-element array by index takes a store and a load back
// through memory, where masks take a few operations on registers.
template <class T>
inline T* Pick(bool condition, T* if_true, T* if_false) {
  const std::uintptr_t mask = 0 - static_cast<std::uintptr_t>(condition);  // all ones or none
  return reinterpret_cast<T*>((reinterpret_cast<std::uintptr_t>(if_true) & mask) |
                              (reinterpret_cast<std::uintptr_t>(if_false) & ~mask));
}

// The placement rule: the link to follow from `entry` towards `key`: the
// greater side when the entry's word sorts before the key, else the
// lesser-or-equal side.
inline Link& SideFor(node& entry, const std::string& key) {
  return *Pick(KeyLess(entry.Word, key), &entry.ptr, &entry.tl);
}

// Asks the memory system for `entry` ahead of a walk that is about to read
// it: walks over a large tree wait on memory at nearly every entry, and
// asking for one that will be needed soon, while other work goes on, lets
// those waits overlap. Changes nothing but when its bytes arrive. Only for
// an entry that exists.
inline void PrefetchEntry(const node* entry) { Prefetch(entry); }

// Asks for the bytes of `word` from `from` on, as PrefetchEntry asks for an
// entry: a long word's bytes sit in a block of their own, elsewhere.
inline void PrefetchWord(const std::string& word, std::size_t from) {
  Prefetch(word.data() + std::min(from, word.size()));
}
