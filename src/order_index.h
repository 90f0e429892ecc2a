// The order index: a B+tree over the tree's in-order sequence, each entry
// with its depth, that finds a place in a tree of any shape in logarithmic
// time. Each inner block keeps, for each child, its size, its last entry,
// the least depth in it, and a lazy depth shift: an offset added to every
// depth below, so that a lift changes one number for each child it covers.
//
// Depths are enough: every subtree is a stretch of the sequence, its root
// the shallowest entry there; an entry's parent is the deeper of the nearest
// shallower entries on either side; of the two entries beside a gap, the
// deeper has the gap's empty link.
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
  // The most slots an inner block has, and a leaf (a test may ask for
  // fewer). Leaves are narrower, as a search reads each word of one leaf,
  // where inner blocks keep the first bytes of theirs at hand.
  static constexpr std::size_t kMaxSlots = 64;
  static constexpr std::size_t kMaxLeafSlots = 32;

  struct Slot {
    node* entry = nullptr;  // null for a place outside the sequence
    Depth depth = 0;
  };
  // A position and its slot, from which Before and After read their sides.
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

  // Fills the index with the tree at `root`, in in-order, the root's depth
  // 0. Throws std::bad_alloc, leaving the index empty.
  void Load(const node* root);
  // Frees every block; the index is left empty.
  void Clear() noexcept;

  std::size_t size() const { return size_; }
  // The slots of the leaves, used or not: what the index's memory follows.
  std::size_t slots() const { return leaves_ * slots_per_leaf_; }

  // The slot at `position`, below size().
  Around AroundAt(std::size_t position) const;
  // The slots on either side, in whatever block, with a null entry outside
  // the sequence: a descent of their own only in another block.
  Slot Before(const Around& around) const { return Beside(around, false).at; }
  Slot After(const Around& around) const { return Beside(around, true).at; }
  // The first position whose word is not less than `key`, or size().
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

  // Steps along the sequence from a position, a descent for each leaf
  // rather than for each entry. Valid until the index changes.
  class Cursor {
   public:
    Cursor(const OrderIndex& index, std::size_t position)
        : index_(index), around_(position < index.size() ? index.AroundAt(position) : Around()) {}
    // The next slot, or one with a null entry past the end.
    Slot Next() {
      const Slot slot = around_.at;
      if (slot.entry != nullptr) around_ = index_.Beside(around_, true);
      return slot;
    }

   private:
    const OrderIndex& index_;
    Around around_;  // the slot Next gives
  };

  // Puts `entry` with `depth` at `position` (at most size()). Throws
  // std::bad_alloc, leaving the index as it was.
  void Insert(std::size_t position, node* entry, Depth depth);
  // Takes out the entry at `position` and adds `delta` to the depths of the
  // entries after it (`forward`) or before it, up to the first no deeper
  // than `limit` or the end: a removal that moves a subtree up, in one
  // descent. Below half its slots in use, the index packs itself if it can.
  void EraseAndLift(std::size_t position, bool forward, Depth limit, Depth delta) noexcept;
  // The entry at `position` takes `word`, which keeps its place in the order.
  void Rekey(std::size_t position, const std::string& word) noexcept;

  // What is wrong with the index as the order index of the tree at `root`
  // (its sequence, its blocks' counts and summaries), or empty.
  std::string FaultAgainst(const node* root) const;

  // The blocks and entries visited so far (in the build VisitCount says).
  std::size_t visits() const { return visits_.value(); }

 private:
  void Visit() const { visits_.Add(); }
  // Fills the empty index with the slots that `for_each` hands on, in order.
  template <class ForEachSlot>
  void Build(ForEachSlot for_each, std::size_t leaf, std::size_t inner);
  // The position next to `around`'s, forwards or backwards.
  Around Beside(const Around& around, bool forward) const;
  void PackIfSparse() noexcept;

  std::size_t slots_per_block_;
  std::size_t slots_per_leaf_;
  Block* root_ = nullptr;   // null while empty
  int height_ = 0;          // levels of blocks: 1 when the root is a leaf
  Depth shift_ = 0;         // the lazy depth shift of the root
  std::size_t size_ = 0;    // entries in the sequence
  std::size_t leaves_ = 0;  // blocks at the bottom level
  // After packing ran out of memory, the size to shrink to before it is tried again, or 0.
  std::size_t pack_below_ = 0;
  mutable VisitCount visits_;
};
