// The order index: the tree's entries in in-order, each with its depth, kept
// in a balanced tree of wide blocks, so that a place in a tree of any shape
// is found in time that grows with the logarithm of its size.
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
    node* entry = nullptr;
    Depth depth = 0;
  };
  // A position and the slots at it and on either side of it, each with a
  // null entry when out of the sequence or (for the sides) in another block.
  struct Around {
    std::size_t position;
    Slot at;
    Slot before;
    Slot after;
  };

  explicit OrderIndex(std::size_t slots_per_block = kMaxSlots);
  ~OrderIndex() { Clear(); }
  OrderIndex(const OrderIndex&) = delete;
  OrderIndex& operator=(const OrderIndex&) = delete;
  OrderIndex(OrderIndex&& other) noexcept;
  OrderIndex& operator=(OrderIndex&& other) noexcept;

  // Fills the empty index with the tree at `root`: its entries in in-order,
  // each with its depth, the root's being 0. Throws std::bad_alloc, leaving
  // the index empty.
  void Load(const node* root);
  // Fills a new index with this one's sequence, in blocks three quarters
  // full, and takes its place: the room of erased slots comes back. Throws
  // std::bad_alloc, leaving this index as it was.
  void Compact();
  // Frees every block; the index is left empty.
  void Clear() noexcept;

  std::size_t size() const { return size_; }
  // The slots that the blocks at the bottom level hold, used or not.
  std::size_t slots() const { return leaves_ * slots_per_leaf_; }
  std::size_t slots_per_leaf() const { return slots_per_leaf_; }

  // The entry at `position` and its depth; only below size().
  Slot At(std::size_t position) const;
  // The entries from `position` (below size()) to the end of the block at
  // the bottom level that holds it, in order: at least one, at most
  // slots_per_leaf(). Valid until the index changes. So a stretch of the
  // sequence is read a block at a time, one descent for each.
  struct Run {
    node* const* entries;
    std::size_t count;
  };
  Run RunAt(std::size_t position) const;
  // The first position whose word is not less than `key`, or size().
  std::size_t LowerBound(const std::string& key) const;
  // The same, with the slots around it.
  Around LowerBoundAround(const std::string& key) const;
  // The first position whose word is greater than `key`, or size().
  std::size_t UpperBound(const std::string& key) const;
  // The least depth among the positions [from, to), which must not be empty.
  Depth LeastDepth(std::size_t from, std::size_t to) const;
  // The first position at or after `from` whose depth is at most `limit`,
  // or kNone; `found`, when given, gets its slot.
  std::size_t NextNoDeeper(std::size_t from, Depth limit, Slot* found = nullptr) const;
  // The last position before `to` whose depth is at most `limit`, or kNone.
  std::size_t PreviousNoDeeper(std::size_t to, Depth limit, Slot* found = nullptr) const;

  // Puts `entry` with `depth` at `position` (at most size()), the entries
  // from there on moving one position up. Throws std::bad_alloc, leaving the
  // index as it was.
  void Insert(std::size_t position, node* entry, Depth depth);
  // Takes out the entry at `position`; the ones after it move one down.
  // Allocates nothing.
  void Erase(std::size_t position) noexcept;
  // Takes out the entry at `position` and adds `delta` to the depths of
  // the entries after it up to the first no deeper than `limit` (as
  // NextNoDeeper finds it) or to the end: a removal that moves a subtree up,
  // in one descent, each block on the way mended once for both changes.
  // Allocates nothing.
  void EraseAndLift(std::size_t position, Depth limit, Depth delta) noexcept;
  // Tells the index that the word of the entry at `position` has changed,
  // keeping its place in the order.
  void Rekey(std::size_t position);
  // Adds `delta` to the depths of the positions [from, to).
  void AddToDepths(std::size_t from, std::size_t to, Depth delta) noexcept;

  // What is wrong with the index as the order index of the tree at `root`:
  // its sequence, its depths and the summaries its blocks keep of their
  // children. Empty when nothing is.
  std::string FaultAgainst(const node* root) const;

  // The blocks and entries visited so far (counted only in the build that
  // VisitCount says).
  std::size_t visits() const { return visits_.value(); }

 private:
  struct Block;
  struct Leaf;
  struct Inner;
  struct Summary;
  class Loader;
  struct Spares;

  // Takes the blocks of `other`, which is left empty, into this index,
  // which must be empty.
  void TakeOver(OrderIndex& other) noexcept;
  void Visit() const { visits_.Add(); }
  void Free(Block* block, int level) noexcept;
  template <class Each>
  void ForEach(const Block* block, int level, Depth above, Each& each) const;

  // What a parent keeps of its children. Levels are the parent's but where
  // named `child_level`.
  Summary Summarize(const Block* block, int level) const;
  static Depth LeastOf(const Block* block, int level);  // in the block's own frame
  static node* LastOf(const Block* block, int level);
  // The child of `inner` that holds `position`, which must be below the
  // block's size, with `position` made the child's own.
  static std::uint32_t ChildAt(const Inner* inner, std::size_t& position);
  // Sets the least depth that `inner` keeps of its child at `i` from the child.
  static void RefreshLeast(Inner* inner, std::uint32_t i, int level) noexcept;
  // Adds `delta` to every depth in the child at `i`: to its offset and its least depth.
  static void ShiftChild(Inner* inner, std::uint32_t i, Depth delta) noexcept;
  // Sets the whole summary that `inner` keeps of its child `child` at `i`.
  void SetChildSummary(Inner* inner, std::uint32_t i, Block* child, int child_level,
                       bool fresh) const;
  // Sets the last entry that `inner` keeps of its child at `i`, after it changed.
  static void SetChildLast(Inner* inner, std::uint32_t i, int level) noexcept;
  static void MoveChildren(Inner* from, std::uint32_t first, std::uint32_t count, Inner* to,
                           std::uint32_t at);
  // Makes room for a child at `at`, moving those from there on up.
  static void OpenChild(Inner* inner, std::uint32_t at);
  // Frees the child at `i`, left empty, and closes the gap.
  void DropChild(Inner* inner, std::uint32_t i, int level) noexcept;

  // Searches.
  static Slot LeafSlot(const Leaf* leaf, std::size_t j, Depth above);
  // The leaf that holds `position`, which must be below size(), with
  // `position` made the leaf's own; `above` gets the sum of the offsets on
  // the way down.
  const Leaf* LeafAt(std::size_t& position, Depth& above) const;
  // The last slot; only while the index is not empty.
  Slot Last() const;
  // Whether the key's search goes past `entry`.
  template <bool kOrEqual>
  bool Passes(const std::string& key, const node* entry) const;
  // Asks for what a search reads of `block` to be brought into the cache.
  static void AskFor(const Block* block, int level);
  // The child of `inner` whose last word is the first the key does not
  // pass, the key not passing the block's last.
  template <bool kOrEqual>
  std::uint32_t ChildToward(const Inner* inner, const std::string& key,
                            std::uint64_t key_prefix) const;
  // The same among the slots of `leaf`.
  template <bool kOrEqual>
  std::uint32_t SlotToward(const Leaf* leaf, const std::string& key) const;
  template <bool kOrEqual>
  Around Bound(const std::string& key) const;
  Depth LeastIn(const Block* block, int level, std::size_t from, std::size_t to) const;
  // The first position of `leaf`, from `first` on in the direction given,
  // whose depth is at most `limit`, or kNone; `found` gets its slot, with
  // `above` added to its depth.
  template <bool kForward>
  static std::size_t ScanLeaf(const Leaf* leaf, std::size_t first, std::size_t end, Depth limit,
                              Depth above, Slot* found);
  std::size_t NextIn(const Block* block, int level, std::size_t from, Depth limit, Depth above,
                     Slot* found) const;
  std::size_t PreviousIn(const Block* block, int level, std::size_t to, Depth limit, Depth above,
                         Slot* found) const;

  // Changing depths.
  // `to_end` when the stretch runs to the end of `block`.
  void AddIn(Block* block, int level, std::size_t from, std::size_t to, bool to_end,
             Depth delta) noexcept;
  // The lift of EraseAndLift from `from` on, in `block`'s frame; whether the
  // entry no deeper than `limit` that ends it is in `block`.
  bool AddUntilIn(Block* block, int level, std::size_t from, Depth limit, Depth delta) noexcept;
  static bool LiftLeaf(Leaf* leaf, std::size_t from, Depth limit, Depth delta) noexcept;
  // The lift from `from` on in the child at `i`, and its least depth mended.
  bool LiftChild(Inner* inner, int level, std::uint32_t i, std::size_t from, Depth limit,
                 Depth delta) noexcept;
  // The lift from the start of the child at `next` on.
  bool LiftChildrenFrom(Inner* inner, int level, std::uint32_t next, Depth limit,
                        Depth delta) noexcept;

  // Insertion.
  // The spare blocks an insertion at `position` needs. Throws std::bad_alloc.
  Spares SparesFor(std::size_t position, bool at_end) const;
  // The child of `inner` that an insertion at `position` goes into, with
  // `position` made the child's own; `at_end` when it is past every entry.
  static std::uint32_t ChildFor(const Inner* inner, std::size_t& position, bool at_end);
  // Puts `entry` at `position` of `block`; the block split off it, or null.
  Block* InsertIn(Block* block, int level, std::size_t position, bool at_end, node* entry,
                  Depth depth, Spares& spares);
  Leaf* InsertInLeaf(Leaf* leaf, std::size_t position, node* entry, Depth depth, Spares& spares);
  Inner* InsertInInner(Inner* inner, int level, std::size_t position, bool at_end, node* entry,
                       Depth depth, Spares& spares);
  // Puts `entry` with `depth` at `at` of `leaf`, which has room.
  static void PutInLeaf(Leaf* leaf, std::size_t at, node* entry, Depth depth);

  // Erasure.
  struct Erased {
    bool empty;   // the block is left empty
    Depth depth;  // the slot's, in the block's own frame
    bool last;    // the slot was the block's last
  };
  static Erased EraseFromLeaf(Leaf* leaf, std::size_t position) noexcept;
  struct ErasedLifted {
    Erased erased;
    bool ends;  // the entry no deeper than the limit was met
  };
  // Takes out the slot at `position` of `block`, then lifts as AddUntilIn
  // from its place on, the limit in the block's own frame: each block on the
  // path is mended once for both changes.
  ErasedLifted EraseLiftIn(Block* block, int level, std::size_t position, Depth limit,
                           Depth delta) noexcept;
  // Lets a root with one child give way to it, or clears an index whose
  // root was left empty.
  void Shrink(bool root_empty) noexcept;

  // Checks, each the first fault found or empty.
  std::string SequenceFault(const node* root) const;  // entries and depths
  std::string BlocksFault() const;                    // counts and summaries
  std::string ChildFault(const Inner* inner, std::uint32_t i, int level) const;

  std::size_t slots_per_block_;
  std::size_t slots_per_leaf_;
  Block* root_ = nullptr;   // null while empty
  int height_ = 0;          // levels of blocks: 1 when the root is a leaf
  std::size_t size_ = 0;    // entries in the sequence
  std::size_t leaves_ = 0;  // blocks at the bottom level
  mutable VisitCount visits_;
};
