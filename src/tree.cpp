#include "tree.h"

#include <cassert>
#include <new>

#include "walk_cost.h"

void Tree::TakeOver(Tree& other) noexcept {
  Link released = std::move(root_);  // its entries go with the slab set
  (void)released;
  slabs_ = std::move(other.slabs_);
  root_ = std::move(other.root_);
  index_ = std::move(other.index_);
  indexed_ = std::exchange(other.indexed_, false);
  greatest_ = std::exchange(other.greatest_, nullptr);
  costly_steps_ = std::exchange(other.costly_steps_, 0);
  retry_charge_ = std::exchange(other.retry_charge_, 0);
  visits_ = std::exchange(other.visits_, VisitCount());
  use_ = other.use_;
}

Link Tree::ReplaceRoot(Link root) noexcept {
  DropIndex();
  Link old = std::move(root_);
  root_ = std::move(root);
  return old;
}

void Tree::DropIndex(std::size_t slots_per_block) noexcept {
  visits_.Add(index_.visits());
  index_ = OrderIndex(slots_per_block);
  indexed_ = false;
  greatest_ = nullptr;
  costly_steps_ = 0;
}

void Tree::IndexRanOutOfMemory() noexcept {
  const std::size_t charge = costly_steps_;
  DropIndex();
  costly_steps_ = charge;
  retry_charge_ = RetryCharge(charge);
}

void Tree::Charge(std::size_t steps) {
  visits_.Add(steps);
  ChargeWalk(steps, slabs_.Live(), costly_steps_);
}

void Tree::BuildIndexIfWorthIt() {
  if (indexed_ || use_.when == IndexUse::When::kNever || costly_steps_ < retry_charge_) return;
  const bool costly = WorthBuilding(costly_steps_, slabs_.Live());
  if (!costly && use_.when != IndexUse::When::kAlways) return;
  const std::size_t charge = costly_steps_;
  DropIndex(use_.slots_per_block);
  try {
    index_.Load(root_.get());
    indexed_ = true;
    retry_charge_ = 0;
  } catch (const std::bad_alloc&) {
    costly_steps_ = charge;
    IndexRanOutOfMemory();
  }
}

// Every word below a step lies between the step's two bounds, the nearest
// entries above it on either side, so it shares with the key at least the
// shorter of the key's common prefixes with those bounds: the comparison
// starts after them.
template <bool kStopAtCopy>
Tree::Walked Tree::WalkFromRoot(const std::string& key) {
  Link* link = &root_;
  std::size_t steps = 0;
  std::size_t shared_below = 0;  // the key's common prefix with the lower bound
  std::size_t shared_above = 0;  // and with the upper one
  for (; *link; ++steps) {
    node& entry = **link;
    const std::size_t known = std::min(shared_below, shared_above);
    // Two steps ahead: the entries below this one's sides, asked for at the
    // step before, have come; ask for their words and for the entries below
    // them, while this entry's word, asked for then too, is compared. So the
    // waits on memory of successive steps overlap.
    for (const node* below : {entry.tl.get(), entry.ptr.get()}) {
      if (below == nullptr) continue;
      PrefetchWord(below->Word, known);
      if (below->tl) PrefetchEntry(below->tl.get());
      if (below->ptr) PrefetchEntry(below->ptr.get());
    }
    const std::size_t at = CommonPrefix(entry.Word, key, known);
    if (kStopAtCopy && at == key.size() && at == entry.Word.size()) break;
    const bool greater = LessAt(entry.Word, key, at);
    shared_below = greater ? at : shared_below;
    shared_above = greater ? shared_above : at;
    link = Pick(greater, &entry.ptr, &entry.tl);
  }
  return {link, steps};
}

// The copies are a run of the sequence, their subtree's root the
// shallowest; it is the first that the search from the root meets.
std::size_t Tree::PositionOf(const std::string& key, OrderIndex::Around& found) const {
  found = index_.LowerBound(key);
  if (found.at.entry == nullptr || !SameKey(found.at.entry->Word, key)) return OrderIndex::kNone;
  const OrderIndex::Slot after = index_.After(found);
  if (after.entry == nullptr || !SameKey(after.entry->Word, key)) return found.position;
  const std::size_t first = found.position;
  const OrderIndex::Depth least = index_.LeastDepth(first, index_.UpperBound(key));
  found = index_.AroundAt(index_.NextNoDeeper(first, least));
  return found.position;
}

// The parent is the deeper of the nearest entries shallower than the entry
// on either side: the entry is on the greater side of one to its left, the
// lesser side of one to its right. A neighbour one level up is the nearest
// shallower entry on its side, and so the parent: mostly the case, which
// spares the searches. A neighbour on a side where the entry has a subtree
// is in it, so it is asked for only on a side where the entry has none.
template <class Before, class After>
Link& Tree::LinkTo(std::size_t position, const OrderIndex::Slot& slot, Before before, After after) {
  const OrderIndex::Depth up = slot.depth - 1;
  if (up < 0) return root_;
  if (!slot.entry->tl) {
    if (const OrderIndex::Slot left = before(); left.entry != nullptr && left.depth == up) {
      return left.entry->ptr;
    }
  }
  if (!slot.entry->ptr) {
    if (const OrderIndex::Slot right = after(); right.entry != nullptr && right.depth == up) {
      return right.entry->tl;
    }
  }
  OrderIndex::Slot parent;
  if (index_.PreviousNoDeeper(position, up, &parent) != OrderIndex::kNone && parent.depth == up) {
    return parent.entry->ptr;
  }
  [[maybe_unused]] const std::size_t right = index_.NextNoDeeper(position + 1, up, &parent);
  assert(right != OrderIndex::kNone && parent.depth == up);
  return parent.entry->tl;
}

node* Tree::Find(const std::string& key) {
  BuildIndexIfWorthIt();
  if (!indexed_) {
    const Walked walk = WalkFromRoot<true>(key);
    Charge(walk.steps);
    return walk.link->get();
  }
  OrderIndex::Around found;
  return PositionOf(key, found) == OrderIndex::kNone ? nullptr : found.at.entry;
}

void Tree::Hang(Link entry) {
  BuildIndexIfWorthIt();
  Link& place = indexed_ ? PlaceByIndex(*entry) : PlaceByWalk(*entry);
  place = std::move(entry);
}

// The new word goes into the gap before the first word not less than it.
// Of the entries on either side of a gap, one is below the other, and the
// lower one has the empty link: the greater side of the one on the left, or
// the lesser side of the one on the right.
Link& Tree::PlaceByIndex(node& entry) {
  const OrderIndex::Around around = index_.LowerBound(entry.Word);
  const OrderIndex::Slot left = index_.Before(around);
  const OrderIndex::Slot& right = around.at;
  const bool on_left =
      left.entry != nullptr && (right.entry == nullptr || left.depth > right.depth);
  const OrderIndex::Slot& above = on_left ? left : right;
  Link& place = above.entry == nullptr ? root_ : on_left ? above.entry->ptr : above.entry->tl;
  try {
    index_.Insert(around.position, &entry, above.entry == nullptr ? 0 : above.depth + 1);
  } catch (const std::bad_alloc&) {
    IndexRanOutOfMemory();
  }
  return place;
}

// A word greater than every other hangs on the greatest entry's greater side.
Link& Tree::PlaceByWalk(node& entry) {
  node* greatest = Greatest();
  if (greatest != nullptr && KeyLess(greatest->Word, entry.Word)) {
    visits_.Add(1);
    greatest_ = &entry;
    return greatest->ptr;
  }
  if (greatest == nullptr) greatest_ = &entry;  // the first entry of an empty tree
  const Walked walk = WalkFromRoot<false>(entry.Word);
  Charge(walk.steps);
  return *walk.link;
}

// The walk is not counted towards building the index: it follows a removal
// of the greatest entry, whose own walk came as far, or a tree rebuilt or
// left without its index, which cost as much; so it at most doubles a cost
// already paid.
node* Tree::Greatest() {
  if (greatest_ == nullptr && root_) {
    node* entry = root_.get();
    std::size_t steps = 0;
    for (; entry->ptr; ++steps) entry = entry->ptr.get();
    visits_.Add(steps);
    greatest_ = entry;
  }
  return greatest_;
}

Tree::Removal Tree::Remove(const std::string& key) {
  BuildIndexIfWorthIt();
  const Found found = indexed_ ? RemovalByIndex(key) : RemovalByWalk(key);
  if (found.link == nullptr) return Removal::kNotFound;
  node& entry = **found.link;
  const bool leaf = !entry.tl && !entry.ptr;
  Link gone;
  if (found.successor != nullptr) {
    gone = std::move(*found.successor);
    *found.successor = std::move(gone->ptr);
    entry.Word = std::move(gone->Word);
    entry.Meaning = std::move(gone->Meaning);
  } else {
    gone = std::move(*found.link);
    *found.link = std::move(gone->tl ? gone->tl : gone->ptr);
  }
  if (gone.get() == greatest_) greatest_ = nullptr;
  slabs_.Free(std::move(gone));
  return leaf ? Removal::kLeaf : Removal::kInner;
}

// The walk and the steps to the successor are charged as one walk.
Tree::Found Tree::RemovalByWalk(const std::string& key) {
  auto [link, steps] = WalkFromRoot<true>(key);
  Link* successor = nullptr;
  if (*link && (*link)->tl && (*link)->ptr) {
    successor = &(*link)->ptr;
    for (; (*successor)->tl; ++steps) successor = &(*successor)->tl;
  }
  Charge(steps);
  return {*link ? link : nullptr, successor};
}

// A side that moves up into the removed entry's place is a stretch of the
// sequence next to it, which ends at the first entry on that side no deeper
// than the removed one; each of its entries comes a level nearer the root.
// With two sides the successor, next in the sequence, leaves instead, and
// the entry that stays keeps its slot with the successor's word.
Tree::Found Tree::RemovalByIndex(const std::string& key) {
  OrderIndex::Around around;
  const std::size_t position = PositionOf(key, around);
  if (position == OrderIndex::kNone) return {nullptr, nullptr};
  const OrderIndex::Slot found = around.at;
  const auto before = [&] { return index_.Before(around); };
  if (found.entry->tl && found.entry->ptr) {
    const OrderIndex::Slot next = index_.After(around);
    Link& link = LinkTo(position, found, before, [&] { return next; });
    Link& successor = LinkTo(
        position + 1, next, [&] { return found; }, [] { return OrderIndex::Slot{}; });
    index_.EraseAndLift(position + 1, true, next.depth, next.entry->ptr ? -1 : 0);
    index_.Rekey(position, next.entry->Word);
    return {&link, &successor};
  }
  Link& link = LinkTo(position, found, before, [&] { return index_.After(around); });
  const bool side = found.entry->tl || found.entry->ptr;
  index_.EraseAndLift(position, static_cast<bool>(found.entry->ptr), found.depth, side ? -1 : 0);
  return {&link, nullptr};
}
