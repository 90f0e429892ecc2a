#include "builder.h"

#include <utility>

#include "prefetch.h"

inline bool TreeBuilder::Holds(const Walk& at, const std::string& key) {
  return (at.lo == nullptr || KeyLess(*at.lo, key)) && (at.hi == nullptr || !KeyLess(*at.hi, key));
}

// The side and the bound that the entry's word replaces are both picked by
// index rather than by branches, as in SideFor: in a tree of words typed in
// no particular order the side is a coin toss, and conditional choices of
// the bounds compiled to branches that mispredicted as often (measured on a
// million random words: the build 0.53 s with them, 0.455 s by index).
inline void TreeBuilder::StepDown(Walk& walk, const std::string& key) {
  node& entry = **walk.link;
  const bool greater = KeyLess(entry.Word, key);
  Link* const sides[2] = {&entry.tl, &entry.ptr};
  const std::string* bounds[2] = {walk.lo, walk.hi};
  bounds[!greater] = &entry.Word;  // the greater side: a new lower bound; else a new upper one
  walk.lo = bounds[0];
  walk.hi = bounds[1];
  walk.link = sides[greater];
}

inline bool TreeBuilder::HangsJustBelow(const Walk& at, const std::string& key, Walk& below) {
  node& entry = **at.link;
  const bool greater = KeyLess(entry.Word, key);
  below = greater ? Walk{&entry.ptr, &entry.Word, at.hi} : Walk{&entry.tl, at.lo, &entry.Word};
  // The entry's word lies in its range (lo, hi], so the key, on one side of
  // that word, is in the range when it passes the bound on the other side.
  const bool inside = greater ? at.hi == nullptr || !KeyLess(*at.hi, key)
                              : at.lo == nullptr || KeyLess(*at.lo, key);
  return inside && !*below.link;
}

inline TreeBuilder::Walk TreeBuilder::At(std::size_t index) {
  if (index == 0) return {&root_, nullptr, nullptr};
  const Step& step = finger_[index];
  node& parent = *finger_[index - 1].entry;
  return parent.ptr.get() == step.entry ? Walk{&parent.ptr, &parent.Word, step.inherited}
                                        : Walk{&parent.tl, step.inherited, &parent.Word};
}

inline void TreeBuilder::Extend(const Walk& below) {
  const bool greater = below.link == &finger_.back().entry->ptr;
  finger_.push_back({below.link->get(), greater ? below.hi : below.lo});
}

void TreeBuilder::Take(Link entry) {
  if (waiting_count_ == 0 && HangAtFinger(entry)) return;
  waiting_[waiting_count_++] = std::move(entry);
  if (waiting_count_ == kBatch) {
    const node* last = waiting_[kBatch - 1].get();
    MoveFinger(HangBatch(), last);
  }
}

Link TreeBuilder::Finish() {
  HangBatch();
  finger_.clear();
  return std::move(root_);
}

bool TreeBuilder::HangAtFinger(Link& entry) {
  if (!root_) {
    root_ = std::move(entry);
    finger_.push_back({root_.get(), nullptr});
    return true;
  }
  Walk below;
  if (finger_.empty() || !HangsJustBelow(At(finger_.size() - 1), entry->Word, below)) return false;
  *below.link = std::move(entry);
  Extend(below);
  return true;
}

std::size_t TreeBuilder::DeepestHolding(const std::string& key) {
  const std::size_t deepest = finger_.size() - 1;
  if (Holds(At(deepest), key)) return deepest;
  // The root's step holds every key and the last step does not. Keep a step
  // that holds and one below it that does not, and halve the gap between
  // them. On a long path, which sorted runs make, a word out of order
  // mostly leaves it a few steps above the end: there the gap is first
  // found by looking 1, 2, 4, ... steps up from the end, so that the cost
  // grows with the distance from the end, not with the path's length.
  constexpr std::size_t kShortPath = 64;
  std::size_t holding = 0;
  std::size_t not_holding = deepest;
  if (deepest > kShortPath) {
    for (std::size_t up = 1; up < deepest; up *= 2) {
      if (Holds(At(deepest - up), key)) {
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
      if (!Holds(At(step), key)) {
        not_holding = step;
        break;
      }
      holding = step;
    }
  }
  while (not_holding - holding > 1) {
    const std::size_t middle = holding + (not_holding - holding) / 2;
    if (Holds(At(middle), key)) {
      holding = middle;
    } else {
      not_holding = middle;
    }
  }
  return holding;
}

std::size_t TreeBuilder::HangBatch() {
  const std::size_t count = waiting_count_;
  if (count == 0) return 0;

  // Where each key's walk starts: below the deepest step of the finger that
  // holds it, or at the root when there is no finger.
  std::array<Walk, kBatch> walk;
  std::size_t start_of_last = 0;
  for (std::size_t i = 0; i < count; ++i) {
    walk[i] = {&root_, nullptr, nullptr};
    if (!finger_.empty()) {
      const std::string& key = waiting_[i]->Word;
      start_of_last = DeepestHolding(key);
      walk[i] = At(start_of_last);
      StepDown(walk[i], key);
    }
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
      StepDown(walk[i], waiting_[i]->Word);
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
  Walk previous{nullptr, nullptr, nullptr};  // the link of the entry hung last
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& key = waiting_[i]->Word;
    Walk place;
    if (previous.link == nullptr || !HangsJustBelow(previous, key, place)) {
      place = walk[i];
      while (*place.link) StepDown(place, key);
    }
    *place.link = std::move(waiting_[i]);
    previous = place;
  }
  waiting_count_ = 0;
  return start_of_last;
}

void TreeBuilder::MoveFinger(std::size_t from, const node* last) {
  if (finger_.empty()) {
    finger_.push_back({root_.get(), nullptr});
  } else {
    finger_.resize(from + 1);
  }
  Walk at = At(finger_.size() - 1);
  while (at.link->get() != last) {
    StepDown(at, last->Word);
    Extend(at);
  }
}
