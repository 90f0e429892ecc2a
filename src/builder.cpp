#include "builder.h"

#include <utility>

#include "prefetch.h"

inline bool TreeBuilder::Holds(const Step& step, const std::string& key) {
  return (step.lo == nullptr || KeyLess(*step.lo, key)) &&
         (step.hi == nullptr || !KeyLess(*step.hi, key));
}

void TreeBuilder::Take(std::unique_ptr<node> entry) {
  if (waiting_count_ == 0 && HangAtFinger(entry)) return;
  waiting_[waiting_count_++] = std::move(entry);
  if (waiting_count_ == kBatch) HangBatch();
}

std::unique_ptr<node> TreeBuilder::Finish() {
  HangBatch();
  finger_.clear();
  return std::move(root_);
}

bool TreeBuilder::HangAtFinger(std::unique_ptr<node>& entry) {
  if (!root_) {
    root_ = std::move(entry);
    finger_.push_back({root_.get(), nullptr, nullptr});
    return true;
  }
  if (finger_.empty()) return false;
  const Step last = finger_.back();
  node& parent = *last.entry;
  const std::string& key = entry->Word;
  const bool greater = KeyLess(parent.Word, key);
  // The last entry's word lies in its range (lo, hi], so the key, on one
  // side of that word, is in the range when it passes the bound on the
  // other side.
  const bool inside = greater ? last.hi == nullptr || !KeyLess(*last.hi, key)
                              : last.lo == nullptr || KeyLess(*last.lo, key);
  if (!inside) return false;
  Link& place = greater ? parent.ptr : parent.tl;
  if (place) return false;
  place = std::move(entry);
  finger_.push_back(greater ? Step{place.get(), &parent.Word, last.hi}
                            : Step{place.get(), last.lo, &parent.Word});
  return true;
}

std::size_t TreeBuilder::DeepestHolding(const std::string& key) const {
  const std::size_t deepest = finger_.size() - 1;
  if (Holds(finger_[deepest], key)) return deepest;
  // The root's step holds every key and the last step does not: keep a step
  // that holds and one below it that does not, and close in.
  std::size_t holding = 0;
  std::size_t not_holding = deepest;
  while (not_holding - holding > 1) {
    const std::size_t middle = holding + (not_holding - holding) / 2;
    if (Holds(finger_[middle], key)) {
      holding = middle;
    } else {
      not_holding = middle;
    }
  }
  return holding;
}

void TreeBuilder::HangBatch() {
  const std::size_t count = waiting_count_;
  if (count == 0) return;

  // Where each key's walk starts: below the deepest step of the finger that
  // holds it, or at the root when there is no finger.
  std::array<Link*, kBatch> link;
  std::size_t start_of_last = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& key = waiting_[i]->Word;
    if (finger_.empty()) {
      link[i] = &root_;
    } else {
      const std::size_t start = DeepestHolding(key);
      link[i] = &SideFor(*finger_[start].entry, key);
      start_of_last = start;
    }
  }

  // The walks, one level of each in turn, through the tree as it stood
  // before this batch. Each walk asks for its next entry as it takes a
  // step, so that while one walk waits for its entry to arrive from memory,
  // the others go on and their entries arrive meanwhile.
  std::array<std::size_t, kBatch> walking;  // the keys still walking
  std::size_t walking_count = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (*link[i]) {
      PrefetchEntry(link[i]->get());
      walking[walking_count++] = i;
    }
  }
  while (walking_count > 0) {
    for (std::size_t w = 0; w < walking_count;) {
      const std::size_t i = walking[w];
      link[i] = &SideFor(**link[i], waiting_[i]->Word);
      if (*link[i]) {
        PrefetchEntry(link[i]->get());
        ++w;
      } else {
        walking[w] = walking[--walking_count];
      }
    }
  }

  // Hang in the order taken. A link that an earlier key of this batch has
  // filled is walked on from, through the entries this batch has hung.
  const node* last = waiting_[count - 1].get();
  for (std::size_t i = 0; i < count; ++i) {
    Link* place = link[i];
    while (*place) place = &SideFor(**place, waiting_[i]->Word);
    *place = std::move(waiting_[i]);
  }
  waiting_count_ = 0;

  MoveFinger(start_of_last, last);
}

void TreeBuilder::MoveFinger(std::size_t from, const node* last) {
  if (finger_.empty()) {
    finger_.push_back({root_.get(), nullptr, nullptr});
  } else {
    finger_.resize(from + 1);
  }
  const std::string& key = last->Word;
  while (finger_.back().entry != last) {
    const Step at = finger_.back();
    node& entry = *at.entry;
    if (KeyLess(entry.Word, key)) {
      finger_.push_back({entry.ptr.get(), &entry.Word, at.hi});
    } else {
      finger_.push_back({entry.tl.get(), at.lo, &entry.Word});
    }
  }
}
