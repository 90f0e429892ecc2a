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
  visits_ = std::exchange(other.visits_, VisitCount());
  use_ = other.use_;
}

void Tree::DropIndex(std::size_t slots_per_block) noexcept {
  visits_.Add(index_.visits());
  index_ = OrderIndex(slots_per_block);
  indexed_ = false;
  greatest_ = nullptr;
  costly_steps_ = 0;
}

void Tree::Charge(std::size_t steps) {
  visits_.Add(steps);
  ChargeWalk(steps, slabs_.Live(), costly_steps_);
}

// Every word below a step lies between the step's two bounds, the nearest
// entries above it on either side, so it shares with the key at least the
// shorter of the key's common prefixes with those bounds: the comparison
// starts after them.
template <bool kStopAtCopy>
Tree::Walked Tree::WalkFromRoot(const std::string& key) {
  Walked walk{&root_, 0};
  std::size_t shared_below = 0;  // the key's common prefix with the lower bound
  std::size_t shared_above = 0;  // and with the upper one
  for (; *walk.link; ++walk.steps) {
    node& entry = **walk.link;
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
    walk.link = Pick(greater, &entry.ptr, &entry.tl);
  }
  return walk;
}

void Tree::BuildIndexIfWorthIt() {
  if (indexed_ || use_.when == IndexUse::When::kNever) return;
  const bool costly = WorthBuilding(costly_steps_, slabs_.Live());
  if (!costly && use_.when != IndexUse::When::kAlways) return;
  DropIndex(use_.slots_per_block);
  try {
    index_.Load(root_.get());
    indexed_ = true;
  } catch (const std::bad_alloc&) {
    DropIndex();
  }
}

std::size_t Tree::PositionOf(const std::string& key, OrderIndex::Around& found) const {
  found = index_.LowerBoundAround(key);
  const std::size_t first = found.position;
  if (first == index_.size() || !SameKey(found.at.entry->Word, key)) return OrderIndex::kNone;
  // The copies are a run of the sequence, their subtree's root the
  // shallowest; it is the first that the search from the root meets.
  if (found.after.entry == nullptr && first + 1 < index_.size()) found.after = index_.At(first + 1);
  if (found.after.entry == nullptr || !SameKey(found.after.entry->Word, key)) return first;
  const std::size_t end = index_.UpperBound(key);
  found.position = index_.NextNoDeeper(first, index_.LeastDepth(first, end), &found.at);
  found.before = found.after = OrderIndex::Slot{};  // not known there
  return found.position;
}

// The parent is the deeper of the nearest entries shallower than the entry
// on either side: the entry is on the greater side of one to its left, the
// lesser side of one to its right.
Link& Tree::LinkTo(std::size_t position, const OrderIndex::Slot& slot,
                   const OrderIndex::Slot& before, const OrderIndex::Slot& after) {
  if (slot.depth == 0) return root_;
  // A neighbour one level up is the nearest shallower entry on its side,
  // and so the parent: mostly the case, which spares the searches.
  if (before.entry != nullptr && before.depth == slot.depth - 1) return before.entry->ptr;
  if (after.entry != nullptr && after.depth == slot.depth - 1) return after.entry->tl;
  OrderIndex::Slot parent;
  if (index_.PreviousNoDeeper(position, slot.depth - 1, &parent) != OrderIndex::kNone &&
      parent.depth == slot.depth - 1) {
    return parent.entry->ptr;
  }
  [[maybe_unused]] const std::size_t right =
      index_.NextNoDeeper(position + 1, slot.depth - 1, &parent);
  assert(right != OrderIndex::kNone && parent.depth == slot.depth - 1);
  return parent.entry->tl;
}

node* Tree::Find(const std::string& key) {
  BuildIndexIfWorthIt();
  if (indexed_) {
    OrderIndex::Around found;
    return PositionOf(key, found) == OrderIndex::kNone ? nullptr : found.at.entry;
  }
  const Walked walk = WalkFromRoot<true>(key);
  Charge(walk.steps);
  return walk.link->get();
}

// The new word goes into the gap before the first word not less than it.
// Of the entries on either side of a gap, one is below the other, and the
// lower one has the empty link: the greater side of the one on the left, or
// the lesser side of the one on the right.
void Tree::Hang(Link entry) {
  BuildIndexIfWorthIt();
  const std::string& key = entry->Word;
  if (indexed_) {
    const OrderIndex::Around around = index_.LowerBoundAround(key);
    const std::size_t position = around.position;
    Link* link = &root_;
    OrderIndex::Depth depth = 0;
    if (index_.size() > 0) {
      const bool has_left = position > 0;
      const bool has_right = position < index_.size();
      OrderIndex::Slot left = around.before;
      if (has_left && left.entry == nullptr) left = index_.At(position - 1);
      const OrderIndex::Slot right = around.at;
      if (has_left && (!has_right || left.depth > right.depth)) {
        link = &left.entry->ptr;
        depth = left.depth + 1;
      } else {
        link = &right.entry->tl;
        depth = right.depth + 1;
      }
    }
    assert(!*link);
    try {
      index_.Insert(position, entry.get(), depth);
    } catch (const std::bad_alloc&) {
      DropIndex();
    }
    *link = std::move(entry);
    return;
  }
  node* greatest = Greatest();
  if (greatest != nullptr && KeyLess(greatest->Word, key)) {
    visits_.Add(1);
    greatest_ = entry.get();
    greatest->ptr = std::move(entry);
    return;
  }
  const Walked walk = WalkFromRoot<false>(key);
  Charge(walk.steps);
  if (greatest == nullptr) greatest_ = entry.get();  // the first entry of an empty tree
  *walk.link = std::move(entry);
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

Tree::Removal Tree::TakeOut(node& entry, Link* link, Link* successor) noexcept {
  const bool leaf = !entry.tl && !entry.ptr;
  Link gone;
  if (successor != nullptr) {
    gone = std::move(*successor);
    *successor = std::move(gone->ptr);
    entry.Word = std::move(gone->Word);
    entry.Meaning = std::move(gone->Meaning);
  } else {
    gone = std::move(*link);
    *link = std::move(gone->tl ? gone->tl : gone->ptr);
  }
  if (gone.get() == greatest_) greatest_ = nullptr;
  slabs_.Free(std::move(gone));
  return leaf ? Removal::kLeaf : Removal::kInner;
}

Tree::Removal Tree::RemoveByWalk(const std::string& key) {
  auto [found, steps] = WalkFromRoot<true>(key);
  Link* successor = nullptr;
  if (*found && (*found)->tl && (*found)->ptr) {
    successor = &(*found)->ptr;
    for (; (*successor)->tl; ++steps) successor = &(*successor)->tl;
  }
  Charge(steps);
  if (!*found) return Removal::kNotFound;
  return TakeOut(**found, found, successor);
}

// A side that moves up into the removed entry's place is a stretch of the
// sequence next to it, which ends at the first entry on that side no deeper
// than the removed one; each of its entries comes a level nearer the root.
Tree::Removal Tree::Remove(const std::string& key) {
  BuildIndexIfWorthIt();
  if (!indexed_) return RemoveByWalk(key);
  OrderIndex::Around around;
  const std::size_t position = PositionOf(key, around);
  if (position == OrderIndex::kNone) return Removal::kNotFound;
  const OrderIndex::Slot found = around.at;
  node& entry = *found.entry;
  Removal removal;
  if (entry.tl && entry.ptr) {
    // The successor is next in the sequence; the entry that stays keeps its
    // slot, and the successor's goes.
    const OrderIndex::Slot next =
        around.after.entry != nullptr ? around.after : index_.At(position + 1);
    Link& successor = LinkTo(position + 1, next, found, OrderIndex::Slot{});
    if (next.entry->ptr) {
      index_.EraseAndLift(position + 1, next.depth, -1);
    } else {
      index_.Erase(position + 1);
    }
    removal = TakeOut(entry, nullptr, &successor);
    index_.Rekey(position);
  } else {
    Link& link = LinkTo(position, found, around.before, around.after);
    if (entry.ptr) {
      index_.EraseAndLift(position, found.depth, -1);
    } else {
      if (entry.tl) {
        const std::size_t before = index_.PreviousNoDeeper(position, found.depth);
        index_.AddToDepths(before == OrderIndex::kNone ? 0 : before + 1, position, -1);
      }
      index_.Erase(position);
    }
    removal = TakeOut(entry, &link, nullptr);
  }
  // Once fewer than half the slots are in use, and packing them would free
  // a block, the index is packed, so its memory follows the tree's size.
  const std::size_t block = index_.slots_per_leaf();
  if (2 * index_.size() + 2 * block < index_.slots()) {
    try {
      index_.Compact();
    } catch (const std::bad_alloc&) {
      DropIndex();
    }
  }
  return removal;
}
