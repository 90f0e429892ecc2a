// The order index: a B+tree over the tree's in-order sequence, each entry
// with its depth, that finds a place in a tree of any shape in time that
// grows with the logarithm of its size. Each inner block keeps, for each
// child, its size, its last entry and the least depth in it, and a depth
// shift kept lazily: an offset added to every depth below, so that adding
// to the depths of a stretch changes one number per child it covers whole.
//
// Why depths are enough. The depths in in-order describe the tree's shape
// fully: every subtree is a contiguous stretch of the sequence, its root the
// shallowest entry of the stretch; an entry's parent is the nearer to it in
// depth of the nearest shallower entry on its left and on its right; and the
// in-order neighbours of a gap are an entry and its descendant, the deeper of
// the two having the gap's empty link. So every walk down the tree can be
// answered by searches of the sequence: by word (it is sorted), and by depth
// (the nearest entry no deeper than a given depth, the least depth of a
// stretch).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "node.h"
#include "visit_count.h"

class OrderIndex {
  struct Block;
  struct Leaf;
  struct Inner;
  struct Blocks;  // what reads and changes blocks, kept in order_index.cpp

 public:
  using Depth = std::int32_t;
  // What a search of the sequence returns when no position qualifies.
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  // The most slots an inner block has, and a leaf; a test may ask for
  // fewer, to have many levels of blocks with few entries. Leaves are
  // narrower: a search looks at the entries of one leaf, a trip to memory
  // each, where in inner blocks the first bytes of the words it compares
  // with are kept at hand.
  static constexpr std::size_t kMaxSlots = 64;
  static constexpr std::size_t kMaxLeafSlots = 32;

  struct Slot {
    node* entry = nullptr;  // null for a place outside the sequence
    Depth depth = 0;
  };
  // A position and the slot at it, from which Before and After read the
  // slots on either side.
  class Around {
   public:
    std::size_t position = 0;
    Slot at;

   private:
    friend class OrderIndex;
    const Leaf* leaf_ = nullptr;  // the block at the bottom level that holds it, or null
    std::uint32_t in_leaf_ = 0;   // its place there
    Depth above_ = 0;             // the offsets above that block
  };

  explicit OrderIndex(std::size_t slots_per_block = kMaxSlots);
  ~OrderIndex() { Clear(); }
  OrderIndex(const OrderIndex&) = delete;
  OrderIndex& operator=(const OrderIndex&) = delete;
  OrderIndex(OrderIndex&& other) noexcept;
  OrderIndex& operator=(OrderIndex&& other) noexcept;

  // Fills the index with the tree at `root`: its entries in in-order, each
  // with its depth, the root's being 0. Throws std::bad_alloc, leaving the
  // index empty.
  void Load(const node* root);
  // Frees every block; the index is left empty.
  void Clear() noexcept;

  std::size_t size() const { return size_; }
  // The slots that the blocks at the bottom level hold, used or not: what
  // the index's memory follows.
  std::size_t slots() const { return leaves_ * slots_per_leaf_; }

  // The slot at `position`, below size().
  Around AroundAt(std::size_t position) const;
  // The slots before and after a position, whatever block they are in, with
  // a null entry outside the sequence: a search of their own only where they
  // lie in another block than the position.
  Slot Before(const Around& around) const { return Beside(around, false).at; }
  Slot After(const Around& around) const { return Beside(around, true).at; }
  // The first position whose word is not less than `key`, or size() (with
  // a null entry at it).
  Around LowerBound(const std::string& key) const;
  // The first position whose word is greater than `key`, or size().
  std::size_t UpperBound(const std::string& key) const;
  // The least depth among the positions [from, to), which must not be empty.
  Depth LeastDepth(std::size_t from, std::size_t to) const;
  // The first position at or after `from` whose depth is at most `limit`,
  // or kNone; `found`, when given, gets its slot.
  std::size_t NextNoDeeper(std::size_t from, Depth limit, Slot* found = nullptr) const;
  // The last position before `to` whose depth is at most `limit`, or kNone.
  std::size_t PreviousNoDeeper(std::size_t to, Depth limit, Slot* found = nullptr) const;

  // Steps along the sequence from a position, one entry at a time, a
  // descent for each block at the bottom level rather than for each entry.
  // Valid until the index changes.
  class Cursor {
   public:
    Cursor(const OrderIndex& index, std::size_t position)
        : index_(index), around_(position < index.size() ? index.AroundAt(position) : Around()) {}
    // The next slot, or one with a null entry past the end.
    Slot Next();

   private:
    const OrderIndex& index_;
    Around around_;  // the slot Next gives
  };

  // Puts `entry` with `depth` at `position` (at most size()), the entries
  // from there on moving one position up. Throws std::bad_alloc, leaving
  // the index as it was.
  void Insert(std::size_t position, node* entry, Depth depth);
  // Takes out the entry at `position`; the ones after it move one down.
  void Erase(std::size_t position) noexcept { EraseAndLift(position, true, kNoLimit, 0); }
  // Takes out the entry at `position` and adds `delta` to the depths of the
  // entries after it (`forward`) or before it, up to the first no deeper
  // than `limit`, or to the end of the sequence: a removal that moves a
  // subtree up, in one descent. Once fewer than half its slots are in use,
  // the index packs itself, when it can have the memory for it.
  void EraseAndLift(std::size_t position, bool forward, Depth limit, Depth delta) noexcept;
  // Tells the index that the word of the entry at `position` becomes
  // `word`, which keeps its place in the order.
  void Rekey(std::size_t position, const std::string& word) noexcept;

  // What is wrong with the index as the order index of the tree at `root`:
  // its sequence, its depths and what its blocks keep of their children.
  // Empty when nothing is.
  std::string FaultAgainst(const node* root) const;

  // The blocks and entries visited so far (counted only in the build that
  // VisitCount says).
  std::size_t visits() const { return visits_.value(); }

 private:
  // A limit that no depth reaches, in any block's frame: depths and offsets
  // stay far from it, as a tree that deep would not fit in memory.
  static constexpr Depth kNoLimit = std::numeric_limits<Depth>::max() / 2;

  void TakeOver(OrderIndex& other) noexcept;
  void Visit() const { visits_.Add(); }
  void Free(Block* block, int level) noexcept;
  // Fills the empty index with the slots that `for_each` hands to the
  // function it is given, in order, in blocks of `leaf` and `inner` slots.
  template <class ForEachSlot>
  void Build(ForEachSlot for_each, std::size_t leaf, std::size_t inner);
  // The position next to `around`'s, forwards or backwards.
  Around Beside(const Around& around, bool forward) const;
  void PackIfSparse() noexcept;

  std::size_t slots_per_block_;
  std::size_t slots_per_leaf_;
  Block* root_ = nullptr;   // null while empty
  int height_ = 0;          // levels of blocks: 1 when the root is a leaf
  std::size_t size_ = 0;    // entries in the sequence
  std::size_t leaves_ = 0;  // blocks at the bottom level
  // After packing ran out of memory, it is tried again only once the
  // sequence has shrunk to this size; 0 while it has not.
  std::size_t pack_below_ = 0;
  mutable VisitCount visits_;
};
