#include "order_index.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "builtins.h"
#include "walk.h"

// ---- The blocks -----------------------------------------------------------

// The blocks. Leaves, at level 0, hold the sequence; an inner block holds
// its children and, for each, what a search needs without going down: how
// many entries it holds, its least depth and its last entry, and an offset
// added to every depth in the child, so that adding to the depths of a
// stretch changes one number per child the stretch covers whole. The offsets
// sit in the parent beside the rest of its summaries, so that such a change
// writes into the parent alone, not into each child covered. A depth is the
// sum of the offsets on the way down and the leaf's own number; a block's
// least depth of a child is in the block's own frame, the child's offset
// counted.
struct OrderIndex::Block {
  std::uint32_t count = 0;  // slots in use
};

struct OrderIndex::Leaf : Block {
  node* entries[kMaxLeafSlots];
  Depth depths[kMaxLeafSlots];
};

struct OrderIndex::Inner : Block {
  Block* children[kMaxSlots];
  // Half the width of a size_t, so that the scans of a block's sizes on
  // every level of a descent read half as many cache lines; the index
  // holds fewer than 2^32 entries (see kMostEntries).
  std::uint32_t sizes[kMaxSlots];
  Depth least[kMaxSlots];
  Depth offsets[kMaxSlots];
  node* last[kMaxSlots];
  // The first bytes of each last entry's word, which decide most
  // comparisons without a trip to the entry (see Prefix).
  std::uint64_t prefix[kMaxSlots];
};

// What a block's parent keeps of it.
struct OrderIndex::Summary {
  std::size_t size;
  Depth least;
  node* last;
};

namespace {

// More levels of blocks than any index reaches.
constexpr int kMaxHeight = 64;

// The most entries an index holds, so that every child's size fits in 32
// bits. Loading or growing past it fails as running out of memory does,
// and the tree goes on without the index.
constexpr std::size_t kMostEntries = std::numeric_limits<std::uint32_t>::max();

// Asks for the `bytes` from `start` on to be brought into the cache, without
// waiting for them.
void PrefetchBytes(const void* start, std::size_t bytes) {
#if defined(__GNUC__) || defined(__clang__)
  const char* from = static_cast<const char*>(start);
  for (std::size_t at = 0; at < bytes; at += 64) Prefetch(from + at);
#else
  (void)start;
  (void)bytes;
#endif
}

// The first of `prefix[0, count)` not below `key`, or `count`: a halving
// search whose steps pick the next half by a conditional move rather than a
// branch, since the outcome of each step is as good as random and a branch
// would be mispredicted half the time.
std::uint32_t FirstPrefixNotBelow(const std::uint64_t* prefix, std::uint32_t count,
                                  std::uint64_t key) {
  std::uint32_t lo = 0;
  for (std::uint32_t left = count; left > 0;) {
    const std::uint32_t half = (left + 1) / 2;
    lo = prefix[lo + half - 1] < key ? lo + half : lo;
    left -= half;
  }
  return lo;
}

}  // namespace

// ---- Making, moving and freeing --------------------------------------------

OrderIndex::OrderIndex(std::size_t slots_per_block)
    : slots_per_block_(std::clamp<std::size_t>(slots_per_block, 3, kMaxSlots)),
      slots_per_leaf_(std::min(slots_per_block_, kMaxLeafSlots)) {}

OrderIndex::OrderIndex(OrderIndex&& other) noexcept { TakeOver(other); }

OrderIndex& OrderIndex::operator=(OrderIndex&& other) noexcept {
  if (this != &other) {
    Clear();
    TakeOver(other);
  }
  return *this;
}

void OrderIndex::TakeOver(OrderIndex& other) noexcept {
  slots_per_block_ = other.slots_per_block_;
  slots_per_leaf_ = other.slots_per_leaf_;
  root_ = std::exchange(other.root_, nullptr);
  height_ = std::exchange(other.height_, 0);
  size_ = std::exchange(other.size_, 0);
  leaves_ = std::exchange(other.leaves_, 0);
  visits_ = other.visits_;
}

void OrderIndex::Free(Block* block, int level) noexcept {
  if (level == 0) {
    delete static_cast<Leaf*>(block);
    return;
  }
  auto* inner = static_cast<Inner*>(block);
  for (std::uint32_t i = 0; i < inner->count; ++i) Free(inner->children[i], level - 1);
  delete inner;
}

void OrderIndex::Clear() noexcept {
  if (root_ != nullptr) Free(root_, height_ - 1);
  root_ = nullptr;
  height_ = 0;
  size_ = 0;
  leaves_ = 0;
}

// ---- What an inner block keeps of its children -----------------------------

namespace {

// The least of `depths[0, count)`, `count` not 0: by value rather than by
// position, which lets the compiler take several at once.
OrderIndex::Depth Least(const OrderIndex::Depth* depths, std::uint32_t count) {
  OrderIndex::Depth least = depths[0];
  for (std::uint32_t i = 1; i < count; ++i) least = std::min(least, depths[i]);
  return least;
}

// Whether a child's least depth `least` is left as it was by a lift that
// adds `delta` to entries deeper than `limit`, all three in one frame: the
// entries that have the least depth are not lifted, and no lifted entry ends
// below it. It spares the look through the child that would find it again.
bool LeastStays(OrderIndex::Depth least, OrderIndex::Depth limit, OrderIndex::Depth delta) {
  return least <= limit && limit + delta >= least - 1;
}

// A limit that no depth reaches, in any block's frame: a lift with it ends
// at the first entry after the erased one. Depths and offsets stay far from
// it, as a tree that deep would not fit in memory.
constexpr OrderIndex::Depth kBeyondEveryDepth = std::numeric_limits<OrderIndex::Depth>::max() / 2;

}  // namespace

OrderIndex::Depth OrderIndex::LeastOf(const Block* block, int level) {
  if (level == 0) return Least(static_cast<const Leaf*>(block)->depths, block->count);
  return Least(static_cast<const Inner*>(block)->least, block->count);
}

node* OrderIndex::LastOf(const Block* block, int level) {
  if (level == 0) return static_cast<const Leaf*>(block)->entries[block->count - 1];
  return static_cast<const Inner*>(block)->last[block->count - 1];
}

OrderIndex::Summary OrderIndex::Summarize(const Block* block, int level) const {
  std::size_t size = block->count;
  if (level > 0) {
    const auto* inner = static_cast<const Inner*>(block);
    size = 0;
    for (std::uint32_t i = 0; i < inner->count; ++i) size += inner->sizes[i];
  }
  return {size, LeastOf(block, level), LastOf(block, level)};
}

inline std::uint32_t OrderIndex::ChildAt(const Inner* inner, std::size_t& position) {
  std::uint32_t i = 0;
  while (position >= inner->sizes[i]) position -= inner->sizes[i++];
  assert(i < inner->count);
  return i;
}

inline void OrderIndex::RefreshLeast(Inner* inner, std::uint32_t i, int level) noexcept {
  inner->least[i] = inner->offsets[i] + LeastOf(inner->children[i], level - 1);
}

inline void OrderIndex::ShiftChild(Inner* inner, std::uint32_t i, Depth delta) noexcept {
  inner->offsets[i] += delta;
  inner->least[i] += delta;
}

// The prefix is read from the entry only when the last entry is another
// than before, or the slot is `fresh` (its old contents mean nothing). The
// child's offset is the one already at `i`.
void OrderIndex::SetChildSummary(Inner* inner, std::uint32_t i, Block* child, int child_level,
                                 bool fresh) const {
  const Summary summary = Summarize(child, child_level);
  inner->children[i] = child;
  inner->sizes[i] = static_cast<std::uint32_t>(summary.size);
  inner->least[i] = inner->offsets[i] + summary.least;
  if (fresh || inner->last[i] != summary.last) {
    inner->last[i] = summary.last;
    inner->prefix[i] = KeyPrefix8(summary.last->Word);
  }
}

void OrderIndex::SetChildLast(Inner* inner, std::uint32_t i, int level) noexcept {
  inner->last[i] = LastOf(inner->children[i], level - 1);
  inner->prefix[i] = KeyPrefix8(inner->last[i]->Word);
}

void OrderIndex::MoveChildren(Inner* from, std::uint32_t first, std::uint32_t count, Inner* to,
                              std::uint32_t at) {
  std::copy_n(from->children + first, count, to->children + at);
  std::copy_n(from->sizes + first, count, to->sizes + at);
  std::copy_n(from->least + first, count, to->least + at);
  std::copy_n(from->offsets + first, count, to->offsets + at);
  std::copy_n(from->last + first, count, to->last + at);
  std::copy_n(from->prefix + first, count, to->prefix + at);
}

void OrderIndex::OpenChild(Inner* inner, std::uint32_t at) {
  for (std::uint32_t i = inner->count; i > at; --i) {
    inner->children[i] = inner->children[i - 1];
    inner->sizes[i] = inner->sizes[i - 1];
    inner->least[i] = inner->least[i - 1];
    inner->offsets[i] = inner->offsets[i - 1];
    inner->last[i] = inner->last[i - 1];
    inner->prefix[i] = inner->prefix[i - 1];
  }
  ++inner->count;
}

// Frees the child at `i` of `inner`, a block at `level`, which an erasure
// has left empty, and closes the gap.
void OrderIndex::DropChild(Inner* inner, std::uint32_t i, int level) noexcept {
  Free(inner->children[i], level - 1);
  if (level == 1) --leaves_;
  MoveChildren(inner, i + 1, inner->count - i - 1, inner, i);
  --inner->count;
}

// ---- Loading and packing ---------------------------------------------------

// Loading: the sequence arrives in order and fills blocks from the left, one
// open block per level; a full block is closed into the open block above.
class OrderIndex::Loader {
 public:
  Loader(OrderIndex& index, std::size_t fill) : index_(index), fill_(fill) {}
  ~Loader() {
    for (int level = 0; level < kMaxHeight; ++level) {
      if (open_[level] != nullptr) index_.Free(open_[level], level);
    }
  }
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  void Append(node* entry, Depth depth) {
    if (size_ == kMostEntries) throw std::bad_alloc();
    auto* leaf = static_cast<Leaf*>(open_[0]);
    if (leaf != nullptr && leaf->count == fill_) {
      Close(0);
      leaf = nullptr;
    }
    if (leaf == nullptr) {
      leaf = new Leaf;
      open_[0] = leaf;
      ++leaves_;
    }
    leaf->entries[leaf->count] = entry;
    leaf->depths[leaf->count] = depth;
    ++leaf->count;
    ++size_;
  }

  // Closes every open block into the one above until one is left, and
  // makes that the index's root.
  void Finish() {
    int level = 0;
    while (true) {
      bool above = false;
      for (int up = level + 1; up < kMaxHeight; ++up) above = above || open_[up] != nullptr;
      if (!above) break;
      if (open_[level] != nullptr) Close(level);
      ++level;
    }
    index_.Clear();
    index_.root_ = std::exchange(open_[level], nullptr);
    index_.height_ = index_.root_ == nullptr ? 0 : level + 1;
    index_.size_ = size_;
    index_.leaves_ = leaves_;
  }

 private:
  // Moves the open block at `level` into the open block above.
  void Close(int level) {
    assert(level + 1 < kMaxHeight);
    auto* parent = static_cast<Inner*>(open_[level + 1]);
    if (parent != nullptr && parent->count == index_.slots_per_block_) {
      Close(level + 1);
      parent = nullptr;
    }
    if (parent == nullptr) {
      parent = new Inner;
      open_[level + 1] = parent;
    }
    Block* child = std::exchange(open_[level], nullptr);
    parent->offsets[parent->count] = 0;
    index_.SetChildSummary(parent, parent->count++, child, level, true);
  }

  OrderIndex& index_;
  std::size_t fill_;
  Block* open_[kMaxHeight] = {};
  std::size_t size_ = 0;
  std::size_t leaves_ = 0;
};

void OrderIndex::Load(const node* root) {
  Clear();
  Loader loader(*this, slots_per_leaf_);
  WalkSymmetric<&node::tl, &node::ptr>(root, 0, [&](const node& entry, int level) {
    Visit();
    // The index hands out the entries it holds for changing their links.
    loader.Append(const_cast<node*>(&entry), static_cast<Depth>(level));
  });
  loader.Finish();
}

template <class Each>
void OrderIndex::ForEach(const Block* block, int level, Depth above, Each& each) const {
  if (level == 0) {
    const auto* leaf = static_cast<const Leaf*>(block);
    for (std::uint32_t j = 0; j < leaf->count; ++j) each(leaf->entries[j], above + leaf->depths[j]);
    return;
  }
  const auto* inner = static_cast<const Inner*>(block);
  for (std::uint32_t i = 0; i < inner->count; ++i)
    ForEach(inner->children[i], level - 1, above + inner->offsets[i], each);
}

void OrderIndex::Compact() {
  OrderIndex fresh(slots_per_block_);
  {
    Loader loader(fresh, std::max<std::size_t>(1, slots_per_leaf_ * 3 / 4));
    auto append = [&](node* entry, Depth depth) {
      Visit();
      loader.Append(entry, depth);
    };
    if (root_ != nullptr) ForEach(root_, height_ - 1, 0, append);
    loader.Finish();
  }
  fresh.visits_ = visits_;
  *this = std::move(fresh);
}

// ---- Searches --------------------------------------------------------------

inline OrderIndex::Slot OrderIndex::LeafSlot(const Leaf* leaf, std::size_t j, Depth above) {
  return {leaf->entries[j], above + leaf->depths[j]};
}

OrderIndex::Slot OrderIndex::Last() const {
  const Block* block = root_;
  Depth depth = 0;
  for (int level = height_ - 1; level > 0; --level) {
    const auto* inner = static_cast<const Inner*>(block);
    depth += inner->offsets[inner->count - 1];
    block = inner->children[inner->count - 1];
  }
  return LeafSlot(static_cast<const Leaf*>(block), block->count - 1, depth);
}

const OrderIndex::Leaf* OrderIndex::LeafAt(std::size_t& position, Depth& above) const {
  assert(position < size_);
  const Block* block = root_;
  above = 0;
  for (int level = height_ - 1; level > 0; --level) {
    Visit();
    const auto* inner = static_cast<const Inner*>(block);
    const std::uint32_t i = ChildAt(inner, position);
    above += inner->offsets[i];
    block = inner->children[i];
  }
  Visit();
  return static_cast<const Leaf*>(block);
}

OrderIndex::Slot OrderIndex::At(std::size_t position) const {
  Depth above = 0;
  const Leaf* leaf = LeafAt(position, above);
  return LeafSlot(leaf, position, above);
}

OrderIndex::Run OrderIndex::RunAt(std::size_t position) const {
  Depth above = 0;
  const Leaf* leaf = LeafAt(position, above);
  return {leaf->entries + position, leaf->count - position};
}

// With kOrEqual, the key passes a word not greater than it, else a word
// less than it.
template <bool kOrEqual>
inline bool OrderIndex::Passes(const std::string& key, const node* entry) const {
  Visit();
  return kOrEqual ? !KeyLess(key, entry->Word) : KeyLess(entry->Word, key);
}

// Each level's search reads a block's arrays at places that each depend on
// the read before; asking for the arrays whole as soon as the block is
// known lets those trips to memory overlap.
inline void OrderIndex::AskFor(const Block* block, int level) {
  if (level == 0) {
    PrefetchBytes(static_cast<const Leaf*>(block)->entries, kMaxLeafSlots * sizeof(node*));
  } else {
    const auto* inner = static_cast<const Inner*>(block);
    PrefetchBytes(inner->prefix, block->count * sizeof(std::uint64_t));
    PrefetchBytes(inner->sizes, block->count * sizeof(std::uint32_t));
    PrefetchBytes(inner->children, block->count * sizeof(Block*));
  }
}

// The children's last words are sorted, and their prefixes decide most
// comparisons; only children whose last word shares the key's prefix need
// their words looked at.
template <bool kOrEqual>
inline std::uint32_t OrderIndex::ChildToward(const Inner* inner, const std::string& key,
                                             std::uint64_t key_prefix) const {
  const std::uint32_t hi = inner->count - 1;
  std::uint32_t lo = FirstPrefixNotBelow(inner->prefix, hi, key_prefix);
  if (lo < hi && inner->prefix[lo] == key_prefix) {
    std::uint32_t end = hi;
    while (lo < end) {
      const std::uint32_t middle = lo + (end - lo) / 2;
      const std::uint64_t prefix = inner->prefix[middle];
      if (prefix != key_prefix ? prefix < key_prefix : Passes<kOrEqual>(key, inner->last[middle])) {
        lo = middle + 1;
      } else {
        end = middle;
      }
    }
  }
  return lo;
}

// Halving without a branch on the outcome, as FirstPrefixNotBelow does. The
// search looks at a few of the leaf's entries, each a trip to memory that
// waits for the one before; asking for all of them at once lets those trips
// overlap.
template <bool kOrEqual>
inline std::uint32_t OrderIndex::SlotToward(const Leaf* leaf, const std::string& key) const {
  for (std::uint32_t j = 0; j < leaf->count; ++j) PrefetchEntry(leaf->entries[j]);
  std::uint32_t lo = 0;
  for (std::uint32_t left = leaf->count - 1; left > 0;) {
    const std::uint32_t half = (left + 1) / 2;
    lo = Passes<kOrEqual>(key, leaf->entries[lo + half - 1]) ? lo + half : lo;
    left -= half;
  }
  return lo;
}

// The first position whose word the key does not pass (see Passes), with
// the slots there and on either side, where they are in the same leaf. The
// sequence is sorted, so the words the key passes come first; a block's
// last entry tells whether the key passes all of it.
template <bool kOrEqual>
OrderIndex::Around OrderIndex::Bound(const std::string& key) const {
  Around around{size_, {}, {}, {}};
  if (size_ == 0) return around;
  // Past the last entry, where the next word of a sorted run goes: no search.
  if (Passes<kOrEqual>(key, LastOf(root_, height_ - 1))) {
    around.before = Last();
    return around;
  }
  // From here on the key does not pass the last entry of `block`.
  const std::uint64_t key_prefix = KeyPrefix8(key);
  std::size_t position = 0;
  Depth above = 0;
  const Block* block = root_;
  for (int level = height_ - 1; level > 0; --level) {
    Visit();
    const auto* inner = static_cast<const Inner*>(block);
    const std::uint32_t i = ChildToward<kOrEqual>(inner, key, key_prefix);
    block = inner->children[i];
    AskFor(block, level - 1);
    // Summed in 32 bits, as no block holds more (see kMostEntries), which
    // takes several sizes at once.
    std::uint32_t skipped = 0;
    for (std::uint32_t k = 0; k < i; ++k) skipped += inner->sizes[k];
    position += skipped;
    above += inner->offsets[i];
  }
  Visit();
  const auto* leaf = static_cast<const Leaf*>(block);
  // Below the count: the key does not pass the leaf's last entry.
  const std::uint32_t j = SlotToward<kOrEqual>(leaf, key);
  around.position = position + j;
  around.at = LeafSlot(leaf, j, above);
  if (j > 0) around.before = LeafSlot(leaf, j - 1, above);
  if (j + 1 < leaf->count) around.after = LeafSlot(leaf, j + 1, above);
  return around;
}

OrderIndex::Around OrderIndex::LowerBoundAround(const std::string& key) const {
  return Bound<false>(key);
}
std::size_t OrderIndex::LowerBound(const std::string& key) const {
  return Bound<false>(key).position;
}
std::size_t OrderIndex::UpperBound(const std::string& key) const {
  return Bound<true>(key).position;
}

// Positions below are relative to the block, and so are depths: in the
// block's own frame, without the offsets above it.

OrderIndex::Depth OrderIndex::LeastIn(const Block* block, int level, std::size_t from,
                                      std::size_t to) const {
  Visit();
  Depth least = std::numeric_limits<Depth>::max();
  if (level == 0) {
    const auto* leaf = static_cast<const Leaf*>(block);
    return Least(leaf->depths + from, static_cast<std::uint32_t>(to - from));
  }
  const auto* inner = static_cast<const Inner*>(block);
  std::size_t begin = 0;
  for (std::uint32_t i = 0; i < inner->count && begin < to; ++i) {
    const std::size_t end = begin + inner->sizes[i];
    if (end > from) {
      if (from <= begin && end <= to) {
        least = std::min(least, inner->least[i]);
      } else {
        least = std::min(least,
                         inner->offsets[i] + LeastIn(inner->children[i],
                                                     level - 1,
                                                     std::max(from, begin) - begin,
                                                     std::min(to, end) - begin));
      }
    }
    begin = end;
  }
  return least;
}

OrderIndex::Depth OrderIndex::LeastDepth(std::size_t from, std::size_t to) const {
  assert(from < to && to <= size_);
  return LeastIn(root_, height_ - 1, from, to);
}

// Forwards from `first` up to `end`, or backwards from `first` down to 0,
// `end` then being kNone (0 less one).
template <bool kForward>
inline std::size_t OrderIndex::ScanLeaf(const Leaf* leaf, std::size_t first, std::size_t end,
                                        Depth limit, Depth above, Slot* found) {
  for (std::size_t j = first; j != end; j = kForward ? j + 1 : j - 1) {
    if (leaf->depths[j] <= limit) {
      *found = LeafSlot(leaf, j, above);
      return j;
    }
  }
  return kNone;
}

std::size_t OrderIndex::NextIn(const Block* block, int level, std::size_t from, Depth limit,
                               Depth above, Slot* found) const {
  Visit();
  if (level == 0) {
    return ScanLeaf<true>(static_cast<const Leaf*>(block), from, block->count, limit, above, found);
  }
  const auto* inner = static_cast<const Inner*>(block);
  std::size_t within = from;
  std::uint32_t i = ChildAt(inner, within);
  std::size_t begin = from - within;
  // Only the child that `from` falls in may hold no answer though its least
  // depth is in the limit; after it, the first child whose least depth is
  // in the limit holds the answer, found by its least depth alone.
  if (inner->least[i] <= limit) {
    const std::size_t at = NextIn(inner->children[i],
                                  level - 1,
                                  within,
                                  limit - inner->offsets[i],
                                  above + inner->offsets[i],
                                  found);
    if (at != kNone) return begin + at;
  }
  std::uint32_t next = i + 1;
  while (next < inner->count && inner->least[next] > limit) ++next;
  if (next == inner->count) return kNone;
  for (; i < next; ++i) begin += inner->sizes[i];
  return begin + NextIn(inner->children[next],
                        level - 1,
                        0,
                        limit - inner->offsets[next],
                        above + inner->offsets[next],
                        found);
}

std::size_t OrderIndex::NextNoDeeper(std::size_t from, Depth limit, Slot* found) const {
  if (from >= size_) return kNone;
  Slot unused;
  return NextIn(root_, height_ - 1, from, limit, 0, found != nullptr ? found : &unused);
}

std::size_t OrderIndex::PreviousIn(const Block* block, int level, std::size_t to, Depth limit,
                                   Depth above, Slot* found) const {
  Visit();
  if (level == 0) {
    const std::size_t first = std::min<std::size_t>(to, block->count) - 1;  // kNone when 0
    return ScanLeaf<false>(static_cast<const Leaf*>(block), first, kNone, limit, above, found);
  }
  const auto* inner = static_cast<const Inner*>(block);
  std::size_t end = 0;
  for (std::uint32_t i = 0; i < inner->count; ++i) end += inner->sizes[i];
  for (std::uint32_t i = inner->count; i-- > 0;) {
    const std::size_t begin = end - inner->sizes[i];
    if (begin < to && inner->least[i] <= limit) {
      const std::size_t at = PreviousIn(inner->children[i],
                                        level - 1,
                                        std::min(to, end) - begin,
                                        limit - inner->offsets[i],
                                        above + inner->offsets[i],
                                        found);
      if (at != kNone) return begin + at;
    }
    end = begin;
  }
  return kNone;
}

std::size_t OrderIndex::PreviousNoDeeper(std::size_t to, Depth limit, Slot* found) const {
  if (to == 0 || size_ == 0) return kNone;
  Slot unused;
  return PreviousIn(
      root_, height_ - 1, std::min(to, size_), limit, 0, found != nullptr ? found : &unused);
}

// ---- Changing words and depths ---------------------------------------------

void OrderIndex::Rekey(std::size_t position) {
  Block* block = root_;
  for (int level = height_ - 1; level > 0; --level) {
    auto* inner = static_cast<Inner*>(block);
    const std::uint32_t i = ChildAt(inner, position);
    inner->prefix[i] = KeyPrefix8(inner->last[i]->Word);
    block = inner->children[i];
  }
}

void OrderIndex::AddIn(Block* block, int level, std::size_t from, std::size_t to, bool to_end,
                       Depth delta) noexcept {
  Visit();
  if (level == 0) {
    auto* leaf = static_cast<Leaf*>(block);
    for (std::size_t j = from; j < to; ++j) leaf->depths[j] += delta;
    return;
  }
  auto* inner = static_cast<Inner*>(block);
  std::size_t within = from;
  std::uint32_t i = ChildAt(inner, within);
  std::size_t begin = from - within;
  for (; i < inner->count && begin < to; ++i) {
    if (to_end && from <= begin) {
      // The stretch covers every child from here on.
      for (; i < inner->count; ++i) ShiftChild(inner, i, delta);
      return;
    }
    const std::size_t end = begin + inner->sizes[i];
    if (from <= begin && end <= to) {
      ShiftChild(inner, i, delta);
    } else {
      AddIn(inner->children[i],
            level - 1,
            std::max(from, begin) - begin,
            std::min(to, end) - begin,
            to >= end,
            delta);
      RefreshLeast(inner, i, level);
    }
    begin = end;
  }
}

void OrderIndex::AddToDepths(std::size_t from, std::size_t to, Depth delta) noexcept {
  to = std::min(to, size_);
  if (from >= to) return;
  AddIn(root_, height_ - 1, from, to, to == size_, delta);
}

// Every depth is compared with the limit before `delta` is added to it.
inline bool OrderIndex::LiftLeaf(Leaf* leaf, std::size_t from, Depth limit, Depth delta) noexcept {
  for (std::size_t j = from; j < leaf->count; ++j) {
    if (leaf->depths[j] <= limit) return true;
    leaf->depths[j] += delta;
  }
  return false;
}

bool OrderIndex::AddUntilIn(Block* block, int level, std::size_t from, Depth limit,
                            Depth delta) noexcept {
  Visit();
  if (level == 0) return LiftLeaf(static_cast<Leaf*>(block), from, limit, delta);
  auto* inner = static_cast<Inner*>(block);
  const std::uint32_t i = ChildAt(inner, from);
  return LiftChild(inner, level, i, from, limit, delta) ||
         LiftChildrenFrom(inner, level, i + 1, limit, delta);
}

inline bool OrderIndex::LiftChild(Inner* inner, int level, std::uint32_t i, std::size_t from,
                                  Depth limit, Depth delta) noexcept {
  const bool ends =
      AddUntilIn(inner->children[i], level - 1, from, limit - inner->offsets[i], delta);
  if (!LeastStays(inner->least[i], limit, delta)) RefreshLeast(inner, i, level);
  return ends;
}

// The children from `next` on are wholly deeper than the limit, and moved
// whole, up to the first that is not, which holds the end.
bool OrderIndex::LiftChildrenFrom(Inner* inner, int level, std::uint32_t next, Depth limit,
                                  Depth delta) noexcept {
  for (; next < inner->count; ++next) {
    if (inner->least[next] <= limit) return LiftChild(inner, level, next, 0, limit, delta);
    ShiftChild(inner, next, delta);
  }
  return false;
}

// ---- Insertion -------------------------------------------------------------

namespace {

// Moves `count` slots of a leaf into free slots of another whose offset is
// the same.
void MoveLeafSlots(OrderIndex::Depth* from_depths, node** from_entries, std::size_t count,
                   OrderIndex::Depth* to_depths, node** to_entries) {
  std::copy_n(from_depths, count, to_depths);
  std::copy_n(from_entries, count, to_entries);
}

}  // namespace

// The blocks an insertion splits, made before it changes anything, so that
// running out of memory leaves the index as it was: a leaf, then inner
// blocks from the level above up, the last perhaps a new root. Those left
// untaken are freed.
struct OrderIndex::Spares {
  std::unique_ptr<Leaf> leaf;
  std::vector<std::unique_ptr<Inner>> inners;
  std::size_t taken = 0;  // of `inners`

  Inner* TakeInner() { return inners[taken++].release(); }
};

// The full blocks at the bottom of the insertion's path split, and a new
// root comes when every block on it is full. The blocks are made with new
// rather than make_unique, which would clear every slot of each, at more
// cost than the insertion itself.
OrderIndex::Spares OrderIndex::SparesFor(std::size_t position, bool at_end) const {
  bool full[kMaxHeight];
  const Block* block = root_;
  for (int level = height_ - 1; level >= 0; --level) {
    full[level] = block->count == (level == 0 ? slots_per_leaf_ : slots_per_block_);
    if (level == 0) break;
    const auto* inner = static_cast<const Inner*>(block);
    block = inner->children[ChildFor(inner, position, at_end)];
  }
  int splits = 0;
  while (splits < height_ && full[splits]) ++splits;
  assert(height_ + 1 < kMaxHeight);
  const int needed = splits + (splits == height_ ? 1 : 0);
  Spares spares;
  if (needed > 0) spares.leaf.reset(new Leaf);
  if (needed > 1) {
    spares.inners.reserve(static_cast<std::size_t>(needed - 1));
    for (int k = 1; k < needed; ++k) spares.inners.emplace_back(new Inner);
  }
  return spares;
}

// An insertion at the end goes into the last child, past its last slot.
std::uint32_t OrderIndex::ChildFor(const Inner* inner, std::size_t& position, bool at_end) {
  if (!at_end) return ChildAt(inner, position);
  const std::uint32_t i = inner->count - 1;
  position = inner->sizes[i];
  return i;
}

// When the block is full it is split, and the new block, to the right of
// this one, is returned for the parent to take; it is taken from `spares`,
// which the caller filled beforehand, so that nothing here can fail
// half-way.
OrderIndex::Block* OrderIndex::InsertIn(Block* block, int level, std::size_t position, bool at_end,
                                        node* entry, Depth depth, Spares& spares) {
  Visit();
  if (level == 0) return InsertInLeaf(static_cast<Leaf*>(block), position, entry, depth, spares);
  return InsertInInner(static_cast<Inner*>(block), level, position, at_end, entry, depth, spares);
}

void OrderIndex::PutInLeaf(Leaf* leaf, std::size_t at, node* entry, Depth depth) {
  std::copy_backward(
      leaf->entries + at, leaf->entries + leaf->count, leaf->entries + leaf->count + 1);
  std::copy_backward(leaf->depths + at, leaf->depths + leaf->count, leaf->depths + leaf->count + 1);
  leaf->entries[at] = entry;
  leaf->depths[at] = depth;
  ++leaf->count;
}

// A split at the leaf's end gives the new leaf the one new slot, and one at
// its start leaves the old leaf only the new slot: so that entries added in
// order fill their leaves.
OrderIndex::Leaf* OrderIndex::InsertInLeaf(Leaf* leaf, std::size_t position, node* entry,
                                           Depth depth, Spares& spares) {
  if (leaf->count < slots_per_leaf_) {
    PutInLeaf(leaf, position, entry, depth);
    return nullptr;
  }
  Leaf* right = spares.leaf.release();
  ++leaves_;
  if (position == leaf->count) {
    PutInLeaf(right, 0, entry, depth);
  } else if (position == 0) {
    MoveLeafSlots(leaf->depths, leaf->entries, leaf->count, right->depths, right->entries);
    right->count = leaf->count;
    leaf->count = 0;
    PutInLeaf(leaf, 0, entry, depth);
  } else {
    const std::uint32_t half = leaf->count / 2;
    MoveLeafSlots(leaf->depths + half,
                  leaf->entries + half,
                  leaf->count - half,
                  right->depths,
                  right->entries);
    right->count = leaf->count - half;
    leaf->count = half;
    if (position <= half) {
      PutInLeaf(leaf, position, entry, depth);
    } else {
      PutInLeaf(right, position - half, entry, depth);
    }
  }
  return right;
}

// The child that takes the entry may split; the new child goes beside it,
// in the frame of the one it split from, and a full block splits at its
// end or in halves.
OrderIndex::Inner* OrderIndex::InsertInInner(Inner* inner, int level, std::size_t position,
                                             bool at_end, node* entry, Depth depth,
                                             Spares& spares) {
  const std::uint32_t i = ChildFor(inner, position, at_end);
  const Depth offset = inner->offsets[i];
  Block* extra =
      InsertIn(inner->children[i], level - 1, position, at_end, entry, depth - offset, spares);
  if (extra == nullptr) {
    // The child took the entry without a split: its summary changes by the
    // one entry, with no need to look through the child again.
    if (position == inner->sizes[i]) {
      inner->last[i] = entry;
      inner->prefix[i] = KeyPrefix8(entry->Word);
    }
    ++inner->sizes[i];
    inner->least[i] = std::min(inner->least[i], depth);
    return nullptr;
  }
  SetChildSummary(inner, i, inner->children[i], level - 1, false);
  const auto put = [&](Inner* into, std::uint32_t at, Block* child) {
    OpenChild(into, at);
    into->offsets[at] = offset;
    SetChildSummary(into, at, child, level - 1, true);
  };
  const std::uint32_t at = i + 1;
  if (inner->count < slots_per_block_) {
    put(inner, at, extra);
    return nullptr;
  }
  Inner* right = spares.TakeInner();
  if (at == inner->count) {
    put(right, 0, extra);
  } else {
    const std::uint32_t half = inner->count / 2;
    MoveChildren(inner, half, inner->count - half, right, 0);
    right->count = inner->count - half;
    inner->count = half;
    if (at <= half) {
      put(inner, at, extra);
    } else {
      put(right, at - half, extra);
    }
  }
  return right;
}

void OrderIndex::Insert(std::size_t position, node* entry, Depth depth) {
  assert(position <= size_);
  if (size_ == kMostEntries) throw std::bad_alloc();
  if (root_ == nullptr) {
    root_ = new Leaf;
    height_ = 1;
    leaves_ = 1;
  }
  const bool at_end = position == size_;
  Spares spares = SparesFor(position, at_end);
  Block* extra = InsertIn(root_, height_ - 1, position, at_end, entry, depth, spares);
  if (extra != nullptr) {
    // Every block on the path split: a new root takes the old one and its
    // new right-hand neighbour.
    Inner* top = spares.TakeInner();
    top->offsets[0] = top->offsets[1] = 0;
    SetChildSummary(top, 0, root_, height_ - 1, true);
    SetChildSummary(top, 1, extra, height_ - 1, true);
    top->count = 2;
    root_ = top;
    ++height_;
  }
  ++size_;
}

// ---- Erasure ---------------------------------------------------------------

OrderIndex::Erased OrderIndex::EraseFromLeaf(Leaf* leaf, std::size_t position) noexcept {
  const Erased erased{leaf->count == 1, leaf->depths[position], position + 1 == leaf->count};
  std::copy(leaf->entries + position + 1, leaf->entries + leaf->count, leaf->entries + position);
  std::copy(leaf->depths + position + 1, leaf->depths + leaf->count, leaf->depths + position);
  --leaf->count;
  return erased;
}

// The erased slot's child mends its summary by the one slot: its least
// depth only when the slot had it, or the lift took it or went below it,
// and its last entry only when the slot was its last.
OrderIndex::ErasedLifted OrderIndex::EraseLiftIn(Block* block, int level, std::size_t position,
                                                 Depth limit, Depth delta) noexcept {
  Visit();
  if (level == 0) {
    auto* leaf = static_cast<Leaf*>(block);
    const Erased erased = EraseFromLeaf(leaf, position);
    return {erased, LiftLeaf(leaf, position, limit, delta)};
  }
  auto* inner = static_cast<Inner*>(block);
  const std::uint32_t i = ChildAt(inner, position);
  const ErasedLifted below =
      EraseLiftIn(inner->children[i], level - 1, position, limit - inner->offsets[i], delta);
  const Depth depth = inner->offsets[i] + below.erased.depth;
  const bool last = below.erased.last && i + 1 == inner->count;
  std::uint32_t next = i + 1;
  if (below.erased.empty) {
    DropChild(inner, i, level);
    next = i;
  } else {
    --inner->sizes[i];
    if (depth <= inner->least[i] || !LeastStays(inner->least[i], limit, delta)) {
      RefreshLeast(inner, i, level);
    }
    if (below.erased.last) SetChildLast(inner, i, level);
  }
  const Erased erased{inner->count == 0, depth, last};
  if (below.ends) return {erased, true};
  return {erased, LiftChildrenFrom(inner, level, next, limit, delta)};
}

void OrderIndex::Erase(std::size_t position) noexcept {
  EraseAndLift(position, kBeyondEveryDepth, 0);
}

void OrderIndex::EraseAndLift(std::size_t position, Depth limit, Depth delta) noexcept {
  assert(position < size_);
  --size_;
  Shrink(EraseLiftIn(root_, height_ - 1, position, limit, delta).erased.empty);
}

void OrderIndex::Shrink(bool root_empty) noexcept {
  if (root_empty) {
    Clear();
    return;
  }
  // A root with one child gives way to it, its offset for the child added
  // to what the child holds.
  while (height_ > 1 && root_->count == 1) {
    auto* top = static_cast<Inner*>(root_);
    root_ = top->children[0];
    const Depth offset = top->offsets[0];
    delete top;
    --height_;
    if (height_ == 1) {
      auto* leaf = static_cast<Leaf*>(root_);
      for (std::uint32_t j = 0; j < leaf->count; ++j) leaf->depths[j] += offset;
    } else {
      auto* inner = static_cast<Inner*>(root_);
      for (std::uint32_t i = 0; i < inner->count; ++i) ShiftChild(inner, i, offset);
    }
  }
}

// ---- Checks ----------------------------------------------------------------

std::string OrderIndex::FaultAgainst(const node* root) const {
  std::string fault = SequenceFault(root);
  if (fault.empty()) fault = BlocksFault();
  return fault;
}

std::string OrderIndex::SequenceFault(const node* root) const {
  std::vector<Slot> sequence;
  if (root_ != nullptr) {
    auto collect = [&](node* entry, Depth depth) { sequence.push_back({entry, depth}); };
    ForEach(root_, height_ - 1, 0, collect);
  }
  if (sequence.size() != size_) return "the index counts its entries wrong";
  std::size_t position = 0;
  std::string fault;
  WalkSymmetric<&node::tl, &node::ptr>(root, 0, [&](const node& entry, int level) {
    if (fault.empty()) {
      if (position >= sequence.size()) {
        fault = "the tree has entries the index lacks";
      } else if (sequence[position].entry != &entry) {
        fault = "the index has another entry at position " + std::to_string(position);
      } else if (sequence[position].depth != level) {
        fault = "the index has a wrong depth at position " + std::to_string(position);
      }
    }
    ++position;
  });
  if (fault.empty() && position != sequence.size()) fault = "the index has entries the tree lacks";
  return fault;
}

std::string OrderIndex::ChildFault(const Inner* inner, std::uint32_t i, int level) const {
  const Block* child = inner->children[i];
  if (child->count == 0) return "a block is empty";
  const Summary summary = Summarize(child, level - 1);
  if (summary.size != inner->sizes[i] || inner->offsets[i] + summary.least != inner->least[i] ||
      summary.last != inner->last[i] || KeyPrefix8(summary.last->Word) != inner->prefix[i]) {
    return "a block's summary of a child is wrong";
  }
  return "";
}

std::string OrderIndex::BlocksFault() const {
  std::size_t leaves = 0;
  std::vector<std::pair<const Block*, int>> pending;
  if (root_ != nullptr) pending.emplace_back(root_, height_ - 1);
  while (!pending.empty()) {
    auto [block, level] = pending.back();
    pending.pop_back();
    if (block->count == 0 || block->count > (level == 0 ? slots_per_leaf_ : slots_per_block_)) {
      return "a block's count is wrong";
    }
    if (level == 0) {
      ++leaves;
      continue;
    }
    const auto* inner = static_cast<const Inner*>(block);
    for (std::uint32_t i = 0; i < inner->count; ++i) {
      std::string fault = ChildFault(inner, i, level);
      if (!fault.empty()) return fault;
      pending.emplace_back(inner->children[i], level - 1);
    }
  }
  if (leaves != leaves_) return "the index counts its leaves wrong";
  return "";
}
