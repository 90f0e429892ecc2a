#include "order_index.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>
#include <utility>
#include <vector>

#include "builtins.h"
#include "walk.h"

// ---- The blocks -----------------------------------------------------------

// Leaves, at level 0, hold the sequence. A depth is the sum of the offsets
// on the way down and the leaf's own number; an inner block's least depth
// of a child counts the child's offset.
struct OrderIndex::Block {
  std::uint32_t count = 0;  // slots in use
};

struct OrderIndex::Leaf : Block {
  node* entries[kMaxLeafSlots];
  Depth depths[kMaxLeafSlots];
};

struct OrderIndex::Inner : Block {
  Block* children[kMaxSlots];
  std::uint32_t sizes[kMaxSlots];  // 32 bits, half the cache lines to scan (see kMostEntries)
  Depth least[kMaxSlots];
  Depth offsets[kMaxSlots] = {};  // the lazy depth shift of each child, none in a new block
  node* last[kMaxSlots];
  std::uint64_t prefix[kMaxSlots];  // KeyPrefix8 of each last word, read without a trip to it
};

namespace {

// The most entries an index holds, so that every child's size fits in 32
// bits. Growing past it fails as running out of memory does.
constexpr std::size_t kMostEntries = std::numeric_limits<std::uint32_t>::max();

void PrefetchBytes(const void* start, std::size_t bytes) {
  const char* from = static_cast<const char*>(start);
  for (std::size_t at = 0; at < bytes; at += 64) Prefetch(from + at);
}

// The first of [0, count) that `passes` does not pass, those it passes
// coming first: a halving whose steps pick the next half by a conditional
// move rather than a branch, whose outcome would be as good as random.
template <class Passes>
std::uint32_t FirstNotPassed(std::uint32_t count, Passes passes) {
  std::uint32_t lo = 0;
  for (std::uint32_t left = count; left > 0;) {
    const std::uint32_t half = (left + 1) / 2;
    lo = passes(lo + half - 1) ? lo + half : lo;
    left -= half;
  }
  return lo;
}

// The least of `depths[0, count)`, `count` not 0: by value rather than by
// position, which lets the compiler take several at once.
OrderIndex::Depth Least(const OrderIndex::Depth* depths, std::size_t count) {
  OrderIndex::Depth least = depths[0];
  for (std::size_t i = 1; i < count; ++i) least = std::min(least, depths[i]);
  return least;
}

// Whether a lift of `delta` to the entries deeper than `limit` leaves a
// child's least depth `least` as it was, all three in one frame: the
// entries at the least are not lifted and no lifted one ends below it.
bool LeastStays(OrderIndex::Depth least, OrderIndex::Depth limit, OrderIndex::Depth delta) {
  return least <= limit && limit + delta >= least - 1;
}

template <class T, std::size_t kSlots>
void MoveSlots(const T (&from)[kSlots], std::uint32_t first, std::uint32_t count, T (&to)[kSlots],
               std::uint32_t at) {
  std::memmove(to + at, from + first, count * sizeof(T));
}

}  // namespace

// The work on blocks. Positions are relative to the block, and so are
// depths: in the block's own frame, without the offsets above it.
struct OrderIndex::Blocks {
  // The one move of each kind of block: `count` slots from `first` of
  // `from` to `at` of `to`, which may be `from`.
  static void Move(Leaf* from, std::uint32_t first, std::uint32_t count, Leaf* to,
                   std::uint32_t at) {
    MoveSlots(from->entries, first, count, to->entries, at);
    MoveSlots(from->depths, first, count, to->depths, at);
  }
  static void Move(Inner* from, std::uint32_t first, std::uint32_t count, Inner* to,
                   std::uint32_t at) {
    MoveSlots(from->children, first, count, to->children, at);
    MoveSlots(from->sizes, first, count, to->sizes, at);
    MoveSlots(from->least, first, count, to->least, at);
    MoveSlots(from->offsets, first, count, to->offsets, at);
    MoveSlots(from->last, first, count, to->last, at);
    MoveSlots(from->prefix, first, count, to->prefix, at);
  }

  // Opens a slot at `at` of `block`, which, when full, splits into `spare`,
  // made `split`: at its end the spare takes the new slot alone, at its
  // start the block keeps it alone (entries added in order fill their
  // blocks), elsewhere each keeps half. The block and place of the slot.
  template <class B>
  static std::pair<B*, std::uint32_t> Open(B* block, std::uint32_t at, std::unique_ptr<B> spare,
                                           Block*& split) {
    B* into = block;
    if (spare != nullptr) {
      B* right = spare.release();
      split = right;
      const std::uint32_t keep = at == block->count ? at : at == 0 ? 0 : block->count / 2;
      Move(block, keep, block->count - keep, right, 0);
      right->count = block->count - keep;
      block->count = keep;
      if (keep != 0 && at >= keep) {
        into = right;
        at -= keep;
      }
    }
    Move(into, at, into->count - at, into, at + 1);
    ++into->count;
    return {into, at};
  }

  static Depth LeastOf(const Block* block, int level) {
    if (level == 0) return Least(static_cast<const Leaf*>(block)->depths, block->count);
    return Least(static_cast<const Inner*>(block)->least, block->count);
  }
  static node* LastOf(const Block* block, int level) {
    if (level == 0) return static_cast<const Leaf*>(block)->entries[block->count - 1];
    return static_cast<const Inner*>(block)->last[block->count - 1];
  }
  static std::size_t SizeOf(const Block* block, int level) {
    if (level == 0) return block->count;
    const auto* inner = static_cast<const Inner*>(block);
    return std::accumulate(inner->sizes, inner->sizes + inner->count, std::size_t{0});
  }

  // Sets what `inner` keeps of `child` at `i`, its offset being the one there.
  static void SetChild(Inner* inner, std::uint32_t i, Block* child, int child_level) {
    inner->children[i] = child;
    inner->sizes[i] = static_cast<std::uint32_t>(SizeOf(child, child_level));
    inner->least[i] = inner->offsets[i] + LeastOf(child, child_level);
    SetLast(inner, i, LastOf(child, child_level));
  }
  static void SetLast(Inner* inner, std::uint32_t i, node* last) {
    inner->last[i] = last;
    inner->prefix[i] = KeyPrefix8(last->Word);
  }
  static void RefreshLeast(Inner* inner, std::uint32_t i, int level) {
    inner->least[i] = inner->offsets[i] + LeastOf(inner->children[i], level - 1);
  }

  // The child of `inner` that holds `position`, which must be below the
  // block's size, with `position` made the child's own.
  static std::uint32_t ChildAt(const Inner* inner, std::size_t& position) {
    std::uint32_t i = 0;
    while (position >= inner->sizes[i]) position -= inner->sizes[i++];
    assert(i < inner->count);
    return i;
  }

  // With kOrEqual, the key passes a word not greater than it, else a word less than it.
  template <bool kOrEqual>
  static bool Passes(const OrderIndex& index, const std::string& key, const node* entry) {
    index.Visit();
    return kOrEqual ? !KeyLess(key, entry->Word) : KeyLess(entry->Word, key);
  }

  // The first position whose word the key does not pass (see Passes), by
  // the children's last words, most steps decided by their first bytes.
  // Each level's arrays are asked for as soon as the block is known, so
  // that the trips to memory overlap.
  template <bool kOrEqual>
  static Around Bound(const OrderIndex& index, const std::string& key) {
    Around place;
    place.position = index.size_;
    // Past the last entry, where the next word of a sorted run goes: no search.
    if (index.size_ == 0 || Passes<kOrEqual>(index, key, LastOf(index.root_, index.height_ - 1))) {
      return place;
    }
    place.position = 0;
    place.above_ = index.shift_;
    const std::uint64_t key_prefix = KeyPrefix8(key);
    const Block* block = index.root_;
    for (int level = index.height_ - 1; level > 0; --level) {
      index.Visit();
      const auto* inner = static_cast<const Inner*>(block);
      const std::uint32_t hi = inner->count - 1;  // the key does not pass the last child
      std::uint32_t i =
          FirstNotPassed(hi, [&](std::uint32_t k) { return inner->prefix[k] < key_prefix; });
      // Among the words whose first bytes are the key's, by the words.
      for (std::uint32_t end = hi; i < end && inner->prefix[i] == key_prefix;) {
        const std::uint32_t middle = i + (end - i) / 2;
        const std::uint64_t prefix = inner->prefix[middle];
        if (prefix != key_prefix ? prefix < key_prefix
                                 : Passes<kOrEqual>(index, key, inner->last[middle])) {
          i = middle + 1;
        } else {
          end = middle;
        }
      }
      block = inner->children[i];
      if (level > 1) {
        const auto* child = static_cast<const Inner*>(block);
        PrefetchBytes(child->prefix, child->count * sizeof(std::uint64_t));
        PrefetchBytes(child->sizes, child->count * sizeof(std::uint32_t));
        PrefetchBytes(child->children, child->count * sizeof(Block*));
      } else {
        PrefetchBytes(static_cast<const Leaf*>(block)->entries, kMaxLeafSlots * sizeof(node*));
      }
      // Summed in 32 bits, as no block holds more, which takes several at once.
      std::uint32_t skipped = 0;
      for (std::uint32_t k = 0; k < i; ++k) skipped += inner->sizes[k];
      place.position += skipped;
      place.above_ += inner->offsets[i];
    }
    index.Visit();
    const auto* leaf = static_cast<const Leaf*>(block);
    for (std::uint32_t j = 0; j < leaf->count; ++j) PrefetchEntry(leaf->entries[j]);
    const std::uint32_t lo = FirstNotPassed(leaf->count - 1, [&](std::uint32_t j) {
      return Passes<kOrEqual>(index, key, leaf->entries[j]);
    });
    place.position += lo;
    place.leaf_ = leaf;
    place.in_leaf_ = lo;
    place.at = {leaf->entries[lo], place.above_ + leaf->depths[lo]};
    return place;
  }

  // The least depth of [from, to), not empty: children it covers whole
  // answer from their summaries, the one or two it covers in part from below.
  static Depth LeastIn(const OrderIndex& index, const Block* block, int level, std::size_t from,
                       std::size_t to) {
    index.Visit();
    if (level == 0) return Least(static_cast<const Leaf*>(block)->depths + from, to - from);
    const auto* inner = static_cast<const Inner*>(block);
    Depth least = std::numeric_limits<Depth>::max();
    for (std::size_t i = 0, begin = 0; begin < to; begin += inner->sizes[i++]) {
      const std::size_t end = begin + inner->sizes[i];
      if (end <= from) continue;
      const std::size_t part_from = std::max(from, begin) - begin;  // in the child's frame
      const std::size_t part_to = std::min(to, end) - begin;
      least = std::min(least,
                       part_from == 0 && part_to == inner->sizes[i]
                           ? inner->least[i]
                           : inner->offsets[i] +
                                 LeastIn(index, inner->children[i], level - 1, part_from, part_to));
    }
    return least;
  }

  // A scan from a position, forwards or backwards, for the nearest whose
  // depth is at most `limit`, adding `lift` to the depths it passes;
  // `found` gets the slot it ends at. `above` is the offsets over a block.
  template <bool kForward>
  struct Scan {
    const OrderIndex& index;
    Depth limit;
    Depth lift;
    Slot found;

    // In `leaf`, from `from` on (forwards) or before it (backwards), or kNone.
    std::size_t InLeaf(Leaf* leaf, std::size_t from, Depth above) {
      const std::size_t steps = kForward ? leaf->count - from : from;
      for (std::size_t k = 0; k < steps; ++k) {
        const std::size_t j = kForward ? from + k : from - 1 - k;
        if (leaf->depths[j] <= limit - above) {
          found = {leaf->entries[j], above + leaf->depths[j]};
          return j;
        }
        if (lift != 0) leaf->depths[j] += lift;
      }
      return kNone;
    }

    std::size_t In(Block* block, int level, std::size_t from, Depth above) {
      index.Visit();
      if (level == 0) return InLeaf(static_cast<Leaf*>(block), from, above);
      auto* inner = static_cast<Inner*>(block);
      const std::size_t first = kForward ? from : from - 1;  // the first position looked at
      std::size_t within = first;
      const std::uint32_t i = ChildAt(inner, within);
      return Children(inner, level, i, kForward ? within : within + 1, first - within, above);
    }

    // From the child at `i`, which begins at `begin` and is scanned from
    // `within`, on through its neighbours: a child whose least depth is past
    // the limit holds no answer, and is lifted whole by its offset.
    std::size_t Children(Inner* inner, int level, std::uint32_t i, std::size_t within,
                         std::size_t begin, Depth above) {
      const Depth own_limit = limit - above;
      while (true) {
        const bool part = kForward ? within > 0 : within < inner->sizes[i];
        if (inner->least[i] <= own_limit || (lift != 0 && part)) {
          const std::size_t at =
              In(inner->children[i], level - 1, within, above + inner->offsets[i]);
          if (lift != 0 && !LeastStays(inner->least[i], own_limit, lift)) {
            RefreshLeast(inner, i, level);
          }
          if (at != kNone) return begin + at;
        } else if (lift != 0) {
          inner->offsets[i] += lift;  // the lazy shift: every depth in the child
          inner->least[i] += lift;
        }
        if (kForward) {
          begin += inner->sizes[i];
          if (++i == inner->count) return kNone;
          within = 0;
        } else {
          if (i-- == 0) return kNone;
          begin -= inner->sizes[i];
          within = inner->sizes[i];
        }
      }
    }
  };

  // The block split off `block`, or null. Each full block on the way down
  // gets its spare before anything changes, so that running out of memory
  // leaves the index as it was (with new: make_unique would clear every
  // slot); one whose child does not split frees its spare.
  static Block* Insert(OrderIndex& index, Block* block, int level, std::size_t position,
                       bool at_end, node* entry, Depth depth) {
    index.Visit();
    Block* split = nullptr;
    if (level == 0) {
      auto* leaf = static_cast<Leaf*>(block);
      std::unique_ptr<Leaf> spare(leaf->count == index.slots_per_leaf_ ? new Leaf : nullptr);
      const auto [into, at] =
          Open(leaf, static_cast<std::uint32_t>(position), std::move(spare), split);
      into->entries[at] = entry;
      into->depths[at] = depth;
      if (split != nullptr) ++index.leaves_;
      return split;
    }
    auto* inner = static_cast<Inner*>(block);
    std::unique_ptr<Inner> spare(inner->count == index.slots_per_block_ ? new Inner : nullptr);
    // An insertion at the end goes past the last child's last slot.
    const std::uint32_t i = at_end ? inner->count - 1 : ChildAt(inner, position);
    if (at_end) position = inner->sizes[i];
    const Depth offset = inner->offsets[i];
    Block* below =
        Insert(index, inner->children[i], level - 1, position, at_end, entry, depth - offset);
    if (below == nullptr) {
      if (position == inner->sizes[i]) SetLast(inner, i, entry);
      ++inner->sizes[i];
      inner->least[i] = std::min(inner->least[i], depth);
      return nullptr;
    }
    SetChild(inner, i, inner->children[i], level - 1);
    const auto [into, at] = Open(inner, i + 1, std::move(spare), split);
    into->offsets[at] = offset;
    SetChild(into, at, below, level - 1);
    return split;
  }

  struct Erased {
    Depth depth;  // the slot's, in the block's own frame
    bool ends;    // the lift met the entry no deeper than its limit
  };

  // Takes out the slot, then lifts from its place on in the direction of
  // `scan`, each block on the path mended once for both: a least depth only
  // when the slot had it or the lift may have changed it.
  template <bool kForward>
  static Erased Erase(OrderIndex& index, Scan<kForward>& scan, Block* block, int level,
                      std::size_t position, Depth above) {
    index.Visit();
    const auto at = static_cast<std::uint32_t>(position);
    if (level == 0) {
      auto* leaf = static_cast<Leaf*>(block);
      Erased erased{leaf->depths[at], scan.lift == 0};
      Move(leaf, at + 1, leaf->count - at - 1, leaf, at);
      --leaf->count;
      if (!erased.ends) erased.ends = scan.InLeaf(leaf, at, above) != kNone;
      return erased;
    }
    auto* inner = static_cast<Inner*>(block);
    const std::uint32_t i = ChildAt(inner, position);
    const std::size_t begin = at - position;  // of the child at `i`
    Block* child = inner->children[i];
    const Depth offset = inner->offsets[i];
    const Erased below = Erase(index, scan, child, level - 1, position, above + offset);
    Erased erased{offset + below.depth, below.ends};
    std::size_t next = begin + inner->sizes[i] - 1;  // where the next child forwards begins
    const bool dropped = child->count == 0;
    if (dropped) {
      Free(child, level - 1);
      if (level == 1) --index.leaves_;
      Move(inner, i + 1, inner->count - i - 1, inner, i);
      --inner->count;
    } else {
      --inner->sizes[i];
      const Depth own_limit = scan.limit - above;
      if (erased.depth <= inner->least[i] || !LeastStays(inner->least[i], own_limit, scan.lift)) {
        RefreshLeast(inner, i, level);
      }
      if (node* last = LastOf(child, level - 1); last != inner->last[i]) SetLast(inner, i, last);
    }
    if (erased.ends) return erased;
    if (kForward) {
      const std::uint32_t to = dropped ? i : i + 1;
      if (to < inner->count) erased.ends = scan.Children(inner, level, to, 0, next, above) != kNone;
    } else if (i > 0) {
      const std::size_t from = begin - inner->sizes[i - 1];
      erased.ends = scan.Children(inner, level, i - 1, inner->sizes[i - 1], from, above) != kNone;
    }
    return erased;
  }

  static void Free(Block* block, int level) noexcept {
    if (level == 0) {
      delete static_cast<Leaf*>(block);
      return;
    }
    auto* inner = static_cast<Inner*>(block);
    for (std::uint32_t i = 0; i < inner->count; ++i) Free(inner->children[i], level - 1);
    delete inner;
  }

  // The first fault in `block` and below it, or empty.
  static std::string Fault(const OrderIndex& index, const Block* block, int level,
                           std::size_t& leaves) {
    if (block->count == 0 ||
        block->count > (level == 0 ? index.slots_per_leaf_ : index.slots_per_block_)) {
      return "a block's count is wrong";
    }
    if (level == 0) {
      ++leaves;
      return "";
    }
    const auto* inner = static_cast<const Inner*>(block);
    for (std::uint32_t i = 0; i < inner->count; ++i) {
      const Block* child = inner->children[i];
      std::string fault = Fault(index, child, level - 1, leaves);
      if (!fault.empty()) return fault;
      const node* last = LastOf(child, level - 1);
      if (SizeOf(child, level - 1) != inner->sizes[i] ||
          inner->offsets[i] + LeastOf(child, level - 1) != inner->least[i] ||
          last != inner->last[i] || KeyPrefix8(last->Word) != inner->prefix[i]) {
        return "a block's summary of a child is wrong";
      }
    }
    return "";
  }
};

// ---- Making, moving and freeing --------------------------------------------

OrderIndex::OrderIndex(std::size_t slots_per_block)
    : slots_per_block_(std::clamp<std::size_t>(slots_per_block, 3, kMaxSlots)),
      slots_per_leaf_(std::min(slots_per_block_, kMaxLeafSlots)) {}

OrderIndex::OrderIndex(OrderIndex&& other) noexcept : OrderIndex() { *this = std::move(other); }

// `other` is left with this index's state, emptied first.
OrderIndex& OrderIndex::operator=(OrderIndex&& other) noexcept {
  Clear();
  std::swap(slots_per_block_, other.slots_per_block_);
  std::swap(slots_per_leaf_, other.slots_per_leaf_);
  std::swap(root_, other.root_);
  std::swap(height_, other.height_);
  std::swap(shift_, other.shift_);
  std::swap(size_, other.size_);
  std::swap(leaves_, other.leaves_);
  std::swap(pack_below_, other.pack_below_);
  std::swap(visits_, other.visits_);
  return *this;
}

void OrderIndex::Clear() noexcept {
  if (root_ != nullptr) Blocks::Free(root_, height_ - 1);
  root_ = nullptr;
  height_ = 0;
  shift_ = 0;
  size_ = 0;
  leaves_ = 0;
}

// ---- Building and packing --------------------------------------------------

// A level at a time, each level's blocks the children of the next, until
// one is left: a step a slot, where insertions would descend for each.
template <class ForEachSlot>
void OrderIndex::Build(ForEachSlot for_each, std::size_t leaf_slots, std::size_t inner_slots) {
  assert(root_ == nullptr);
  std::vector<Block*> row;  // the level being made: row[0, made) above, row[next, ...) below
  int level = 0;
  std::size_t made = 0;
  std::size_t next = 0;
  try {
    Leaf* leaf = nullptr;  // the last in `row`
    for_each([&](node* entry, Depth depth) {
      Visit();
      if (size_ == kMostEntries) throw std::bad_alloc();
      if (leaf == nullptr || leaf->count == leaf_slots) {
        row.push_back(nullptr);
        row.back() = leaf = new Leaf;
      }
      leaf->entries[leaf->count] = entry;
      leaf->depths[leaf->count++] = depth;
      ++size_;
    });
    leaves_ = row.size();
    for (; row.size() > 1; ++level, made = next = 0) {
      while (next < row.size()) {
        auto* parent = new Inner;
        for (; next < row.size() && parent->count < inner_slots; ++next) {
          Blocks::SetChild(parent, parent->count++, row[next], level);
        }
        row[made++] = parent;
      }
      row.resize(made);
    }
  } catch (const std::bad_alloc&) {
    for (std::size_t k = 0; k < made; ++k) Blocks::Free(row[k], level + 1);
    for (std::size_t k = next; k < row.size(); ++k) Blocks::Free(row[k], level);
    size_ = leaves_ = 0;
    throw;
  }
  root_ = row.empty() ? nullptr : row[0];
  height_ = row.empty() ? 0 : level + 1;
}

void OrderIndex::Load(const node* root) {
  Clear();
  const auto walk = [root](auto&& each) {
    // The index hands out the entries it holds for changing their links.
    WalkSymmetric<&node::tl, &node::ptr>(root, 0, [&](const node& entry, int level) {
      each(const_cast<node*>(&entry), static_cast<Depth>(level));
    });
  };
  Build(walk, slots_per_leaf_, slots_per_block_);
}

// Once fewer than half the slots are in use, and packing would free a
// block, the sequence is copied into blocks three quarters full. With no
// memory for the copy it waits until it has halved, so that failed copies
// cost no more than the erasures.
void OrderIndex::PackIfSparse() noexcept {
  if (2 * size_ + 2 * slots_per_leaf_ >= slots() || (pack_below_ != 0 && size_ > pack_below_)) {
    return;
  }
  const auto copy = [this](auto&& each) {
    Cursor cursor(*this, 0);
    for (Slot slot = cursor.Next(); slot.entry != nullptr; slot = cursor.Next()) {
      each(slot.entry, slot.depth);
    }
  };
  try {
    OrderIndex packed(slots_per_block_);
    packed.Build(copy, std::max<std::size_t>(1, slots_per_leaf_ * 3 / 4), slots_per_block_);
    packed.visits_.Add(visits());
    *this = std::move(packed);
  } catch (const std::bad_alloc&) {
    pack_below_ = size_ / 2;
  }
}

// ---- Reading the sequence --------------------------------------------------

OrderIndex::Around OrderIndex::AroundAt(std::size_t position) const {
  assert(position < size_);
  Around around;
  around.position = position;
  around.above_ = shift_;
  const Block* block = root_;
  for (int level = height_ - 1; level > 0; --level) {
    Visit();
    const auto* inner = static_cast<const Inner*>(block);
    const std::uint32_t i = Blocks::ChildAt(inner, position);
    around.above_ += inner->offsets[i];
    block = inner->children[i];
  }
  Visit();
  around.leaf_ = static_cast<const Leaf*>(block);
  around.in_leaf_ = static_cast<std::uint32_t>(position);
  around.at = {around.leaf_->entries[position], around.above_ + around.leaf_->depths[position]};
  return around;
}

OrderIndex::Around OrderIndex::Beside(const Around& around, bool forward) const {
  Around next = around;
  next.position = forward ? around.position + 1 : around.position - 1;
  const std::uint32_t j = forward ? around.in_leaf_ + 1 : around.in_leaf_ - 1;  // wraps below 0
  if (around.leaf_ != nullptr && j < around.leaf_->count) {
    next.in_leaf_ = j;
    next.at = {around.leaf_->entries[j], around.above_ + around.leaf_->depths[j]};
    return next;
  }
  if (next.position < size_) return AroundAt(next.position);
  next.leaf_ = nullptr;
  next.at = {};
  return next;
}

OrderIndex::Around OrderIndex::LowerBound(const std::string& key) const {
  return Blocks::Bound<false>(*this, key);
}
std::size_t OrderIndex::UpperBound(const std::string& key) const {
  return Blocks::Bound<true>(*this, key).position;
}

OrderIndex::Depth OrderIndex::LeastDepth(std::size_t from, std::size_t to) const {
  assert(from < to && to <= size_);
  return shift_ + Blocks::LeastIn(*this, root_, height_ - 1, from, to);
}

// A scan with no lift changes nothing, which makes it a search.
std::size_t OrderIndex::NextNoDeeper(std::size_t from, Depth limit, Slot* found) const {
  if (from >= size_) return kNone;
  Blocks::Scan<true> scan{*this, limit, 0, {}};
  const std::size_t at = scan.In(root_, height_ - 1, from, shift_);
  if (found != nullptr) *found = scan.found;
  return at;
}
std::size_t OrderIndex::PreviousNoDeeper(std::size_t to, Depth limit, Slot* found) const {
  if (to == 0 || size_ == 0) return kNone;
  Blocks::Scan<false> scan{*this, limit, 0, {}};
  const std::size_t at = scan.In(root_, height_ - 1, std::min(to, size_), shift_);
  if (found != nullptr) *found = scan.found;
  return at;
}

// ---- Changes ---------------------------------------------------------------

// A new root comes when the old one splits, made first as the spares are.
void OrderIndex::Insert(std::size_t position, node* entry, Depth depth) {
  assert(position <= size_);
  if (size_ == kMostEntries) throw std::bad_alloc();
  if (root_ == nullptr) {
    root_ = new Leaf;
    height_ = 1;
    leaves_ = 1;
  }
  std::unique_ptr<Inner> top;
  if (root_->count == (height_ == 1 ? slots_per_leaf_ : slots_per_block_)) top.reset(new Inner);
  Block* split =
      Blocks::Insert(*this, root_, height_ - 1, position, position == size_, entry, depth - shift_);
  if (split != nullptr) {
    Blocks::SetChild(top.get(), 0, root_, height_ - 1);
    Blocks::SetChild(top.get(), 1, split, height_ - 1);
    top->count = 2;
    root_ = top.release();
    ++height_;
  }
  ++size_;
}

// A root left empty clears the index; a root with one child gives way to
// it, its offset for the child going to the root's shift.
void OrderIndex::EraseAndLift(std::size_t position, bool forward, Depth limit,
                              Depth delta) noexcept {
  assert(position < size_);
  const auto erase = [&](auto scan) {
    Blocks::Erase(*this, scan, root_, height_ - 1, position, shift_);
  };
  forward ? erase(Blocks::Scan<true>{*this, limit, delta, {}})
          : erase(Blocks::Scan<false>{*this, limit, delta, {}});
  --size_;
  if (root_->count == 0) Clear();
  while (height_ > 1 && root_->count == 1) {
    auto* top = static_cast<Inner*>(root_);
    shift_ += top->offsets[0];
    root_ = top->children[0];
    delete top;
    --height_;
  }
  PackIfSparse();
}

// The word's first bytes are kept on the path wherever it is a child's last.
void OrderIndex::Rekey(std::size_t position, const std::string& word) noexcept {
  Block* block = root_;
  for (int level = height_ - 1; level > 0; --level) {
    auto* inner = static_cast<Inner*>(block);
    const std::uint32_t i = Blocks::ChildAt(inner, position);
    if (position + 1 == inner->sizes[i]) inner->prefix[i] = KeyPrefix8(word);
    block = inner->children[i];
  }
}

// ---- Checks ----------------------------------------------------------------

// The blocks first, whose sizes the cursor follows, then the sequence.
std::string OrderIndex::FaultAgainst(const node* root) const {
  std::size_t leaves = 0;
  std::string fault = root_ == nullptr ? "" : Blocks::Fault(*this, root_, height_ - 1, leaves);
  const std::size_t size = root_ == nullptr ? 0 : Blocks::SizeOf(root_, height_ - 1);
  if (fault.empty() && (size != size_ || leaves != leaves_)) {
    fault = "the index counts its entries or its leaves wrong";
  }
  if (!fault.empty()) return fault;
  Cursor cursor(*this, 0);
  std::size_t position = 0;
  WalkSymmetric<&node::tl, &node::ptr>(root, 0, [&](const node& entry, int level) {
    const Slot slot = cursor.Next();
    if (slot.entry != &entry || slot.depth != level) {
      fault = "the index differs from the tree at position " + std::to_string(position);
    }
    ++position;
    return fault.empty();
  });
  if (fault.empty() && position != size_) fault = "the index has entries the tree lacks";
  return fault;
}
