// How the builder hangs each entry where a walk from the root would.
//
// Why the result is the same tree. While a tree only grows, no entry moves
// and a filled link never changes, so the walk from the root for a key
// passes through an entry exactly when the key lies in that entry's range
// (lo, hi]: the keys that every entry above it sends its way by the
// placement rule (the lesser-or-equal side of x takes keys <= x's word, the
// greater side keys > it). The finger is the path to an entry hung earlier,
// each step with its range; ranges shrink down a path, so the deepest step
// whose range holds a key is found by one look or a binary search, and the
// walk from the root passes through it: starting there reaches the same
// link. A batch walks its keys through the tree as it stood before the
// batch. Each walk ends at a link that was then empty; in the tree that the
// batch's earlier keys have grown, the walk from the root makes the same
// turns up to that link, since those keys only filled links that were
// empty, and then goes on through the entries they hung there, which is
// where hanging continues. Keys are hung in the order they came, so every
// entry hangs where one-by-one insertion from the root would hang it.
//
// How the two combine. A key whose place is an empty link of the entry hung
// last, the next word of a sorted run, is hung at once when no batch waits:
// one or two comparisons. Any other key waits in the batch, so that walks
// down a tree of words typed in no particular order, which wait on memory
// at nearly every entry, overlap. Each walk starts below the deepest step of
// the finger that holds its key, which spares a sorted list with words out
// of place the walk down the whole chain; within the batch, a key whose
// place is just below the entry hung before it goes there at once, so a
// sorted run inside a batch costs no more than outside one; after the batch
// the finger is moved to the batch's last entry.
#include "builder.h"

#include <utility>

#include "walk_cost.h"

namespace {

// The steps of a range walk. They run at every level of every walk, so they
// are inline: left as calls, the build of a million random words takes a
// fourteenth longer.

// Whether the walk from the root for `key` reaches the link `at`.
inline bool Holds(const RangeWalk& at, const std::string& key, VisitCount& looks) {
  looks.Add();
  return (at.lo == nullptr || KeyLess(*at.lo, key)) && (at.hi == nullptr || !KeyLess(*at.hi, key));
}

// Takes `walk` one entry further towards `key`; its link must be filled.
// The side and its bounds are picked without a branch (see Pick).
inline void StepDown(RangeWalk& walk, const std::string& key, VisitCount& looks) {
  looks.Add();
  node& entry = **walk.link;
  const bool greater = KeyLess(entry.Word, key);
  const std::string* const word = &entry.Word;
  // The greater side: the entry's word is the new lower bound; else the new upper one.
  walk.lo = Pick(greater, word, walk.lo);
  walk.hi = Pick(greater, walk.hi, word);
  walk.link = Pick(greater, &entry.ptr, &entry.tl);
}

// Whether the walk from the root for `key` ends at an empty link of the
// entry at `at`; if so, `below` is that link with its range. For the entry
// hung last, true for the next key of a sorted run.
inline bool HangsJustBelow(const RangeWalk& at, const std::string& key, RangeWalk& below,
                           VisitCount& looks) {
  looks.Add();
  node& entry = **at.link;
  const bool greater = KeyLess(entry.Word, key);
  below = greater ? RangeWalk{&entry.ptr, &entry.Word, at.hi}
                  : RangeWalk{&entry.tl, at.lo, &entry.Word};
  // The entry's word lies in its range (lo, hi], so the key, on one side of
  // that word, is in the range when it passes the bound on the other side.
  const bool inside = greater ? at.hi == nullptr || !KeyLess(*at.hi, key)
                              : at.lo == nullptr || KeyLess(*at.lo, key);
  return inside && !*below.link;
}

constexpr std::size_t kBatch = TreeBuilder::kBatch;

// Hangs the first `count` of `waiting`, in the order they came, in the tree
// that `finger` leads into, which is not empty. Returns the index of the
// finger's step below which the last one's walk started, and adds the steps
// of the walks to `steps`.
std::size_t HangBatch(const Finger& finger, std::array<Link, kBatch>& waiting, std::size_t count,
                      std::size_t& steps, VisitCount& looks) {
  // Where each key's walk starts: below the deepest step of the finger that
  // holds it.
  std::array<RangeWalk, kBatch> walk;
  std::size_t start_of_last = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& key = waiting[i]->Word;
    start_of_last = finger.DeepestHolding(key, looks);
    walk[i] = finger.At(start_of_last);
    StepDown(walk[i], key, looks);
  }

  // The walks, one level of each in turn, through the tree as it stood
  // before this batch. Each walk asks for its next entry as it takes a
  // step, so that while one walk waits for its entry to arrive from memory,
  // the others go on and their entries arrive meanwhile.
  std::array<std::size_t, kBatch> walking;  // the keys still walking
  std::size_t walking_count = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (*walk[i].link) {
      PrefetchEntry(walk[i].link->get());
      walking[walking_count++] = i;
    }
  }
  while (walking_count > 0) {
    for (std::size_t w = 0; w < walking_count;) {
      const std::size_t i = walking[w];
      StepDown(walk[i], waiting[i]->Word, looks);
      ++steps;
      if (*walk[i].link) {
        PrefetchEntry(walk[i].link->get());
        ++w;
      } else {
        walking[w] = walking[--walking_count];
      }
    }
  }

  // Hang in the order taken. A key whose place is just below the entry hung
  // before it (a sorted run within the batch) goes there at once; any other
  // key whose link an earlier key of this batch has filled walks on from
  // there, through the entries this batch has hung.
  RangeWalk previous{nullptr, nullptr, nullptr};  // the link of the entry hung last
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& key = waiting[i]->Word;
    RangeWalk place;
    if (previous.link == nullptr || !HangsJustBelow(previous, key, place, looks)) {
      place = walk[i];
      for (; *place.link; ++steps) StepDown(place, key, looks);
    }
    *place.link = std::move(waiting[i]);
    previous = place;
  }
  return start_of_last;
}

}  // namespace

void Finger::Start() { steps_.assign(1, {root_->get(), nullptr}); }

inline RangeWalk Finger::At(std::size_t index) const {
  if (index == 0) return {root_, nullptr, nullptr};
  const Step& step = steps_[index];
  node& parent = *steps_[index - 1].entry;
  return parent.ptr.get() == step.entry ? RangeWalk{&parent.ptr, &parent.Word, step.inherited}
                                        : RangeWalk{&parent.tl, step.inherited, &parent.Word};
}

inline void Finger::Extend(const RangeWalk& below) {
  const bool greater = below.link == &steps_.back().entry->ptr;
  steps_.push_back({below.link->get(), greater ? below.hi : below.lo});
}

std::size_t Finger::DeepestHolding(const std::string& key, VisitCount& looks) const {
  const std::size_t deepest = steps_.size() - 1;
  if (Holds(At(deepest), key, looks)) return deepest;
  // The root's step holds every key and the last step does not. Keep a step
  // that holds and one below it that does not, and halve the gap between
  // them. On a long path, which sorted runs make, a word out of order
  // mostly leaves it a few steps above the end: there the gap is first
  // found by looking 1, 2, 4, ... steps up from the end, so that the cost
  // grows with the distance from the end, not with the path's length.
  constexpr std::size_t kLongPath = 64;  // the steps past which a path counts as long
  std::size_t holding = 0;
  std::size_t not_holding = deepest;
  if (deepest > kLongPath) {
    for (std::size_t up = 1; up < deepest; up *= 2) {
      if (Holds(At(deepest - up), key, looks)) {
        holding = deepest - up;
        break;
      }
      not_holding = deepest - up;
    }
  } else {
    // A short path is what words typed in no order make, and such a word
    // leaves it at each step with even odds: mostly within a few steps of
    // the root, found by looking down from there before halving the rest.
    constexpr std::size_t kFromTheRoot = 4;
    for (std::size_t step = 1; step <= kFromTheRoot && step < deepest; ++step) {
      if (!Holds(At(step), key, looks)) {
        not_holding = step;
        break;
      }
      holding = step;
    }
  }
  while (not_holding - holding > 1) {
    const std::size_t middle = holding + (not_holding - holding) / 2;
    if (Holds(At(middle), key, looks)) {
      holding = middle;
    } else {
      not_holding = middle;
    }
  }
  return holding;
}

void Finger::MoveTo(std::size_t from, const node* last, VisitCount& looks) {
  steps_.resize(from + 1);
  RangeWalk at = At(from);
  while (at.link->get() != last) {
    StepDown(at, last->Word, looks);
    Extend(at);
  }
}

void TreeBuilder::Take(Link entry) {
  ++taken_;
  if (waiting_count_ == 0 && HangAtFinger(entry)) return;
  waiting_[waiting_count_++] = std::move(entry);
  if (waiting_count_ == kBatch) {
    const node* last = waiting_[kBatch - 1].get();
    finger_.MoveTo(HangWaiting(), last, looks_);
  }
}

Link TreeBuilder::Finish() {
  HangWaiting();
  finger_.Clear();
  return std::move(root_);
}

bool TreeBuilder::HangAtFinger(Link& entry) {
  if (!root_) {
    root_ = std::move(entry);
    finger_.Start();
    return true;
  }
  RangeWalk below;
  if (!HangsJustBelow(finger_.At(finger_.size() - 1), entry->Word, below, looks_)) return false;
  *below.link = std::move(entry);
  finger_.Extend(below);
  return true;
}

std::size_t TreeBuilder::HangWaiting() {
  const std::size_t count = std::exchange(waiting_count_, 0);
  if (count == 0) return 0;
  std::size_t steps = 0;
  const std::size_t start_of_last = HangBatch(finger_, waiting_, count, steps, looks_);
  ChargeWalks(steps, count, taken_, costly_steps_);
  return start_of_last;
}
