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

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "order_index.h"

struct TreeBuilder::State {
  // A walk from the root on its way down: the link it has reached, and the
  // range of keys whose walk from the root reaches that link.
  struct Walk {
    Link* link;
    const std::string* lo;  // keys here are greater than *lo; null: no lower bound
    const std::string* hi;  // keys here are at most *hi; null: no upper bound
  };
  // One step of the finger: an entry on the path, and the bound of its range
  // that it takes over from its parent's range; the other bound is the
  // parent's word. Two words, since a chain's finger has a step per entry.
  struct Step {
    node* entry;
    const std::string* inherited;  // unused at the root, whose range is unbounded
  };

  // The batch's size. A walk down a large tree waits on memory at every
  // level; this many walks at once keep the memory system busy while their
  // entries stay in the fastest cache. Measured: 32 builds a tree of a
  // million random words about a tenth faster than 16, and 64 no faster.
  static constexpr std::size_t kBatch = TreeBuilder::kBatch;

  Link root;
  std::deque<Step> finger;  // a path from the root; empty while the tree is empty
  std::array<Link, kBatch> waiting;
  std::size_t waiting_count = 0;
  std::size_t visits = 0;        // see TreeBuilder::visits
  std::size_t taken = 0;         // entries taken so far
  std::size_t costly_steps = 0;  // see TreeBuilder::WalksCostly

  void Take(Link entry);
  Link Finish();

  // Counts one look at an entry, where the builder is compiled to count.
  void Visit() {
#ifdef DICTIONARY_COUNT_VISITS
    ++visits;
#endif
  }

  // Whether the walk from the root for `key` reaches the link `at`.
  bool Holds(const Walk& at, const std::string& key);
  // Takes `walk` one entry further towards `key`; its link must be filled.
  void StepDown(Walk& walk, const std::string& key);
  // Whether the walk from the root for `key` ends at an empty link of the
  // entry at `at`; if so, `below` is that link with its range. For the entry
  // hung last, true for the next key of a sorted run.
  bool HangsJustBelow(const Walk& at, const std::string& key, Walk& below);

  // The finger's step at `index`, as the walk that has reached its entry.
  Walk At(std::size_t index);
  // Adds the entry at `below`, a link of the finger's last entry, to the
  // finger.
  void Extend(const Walk& below);
  // Hangs `entry` at once when its place is the root of an empty tree or an
  // empty link of the entry at the finger's end, and says so; otherwise
  // leaves it where it is.
  bool HangAtFinger(Link& entry);
  // Hangs the waiting entries, in the order they were taken. Returns the
  // index of the finger's step below which the last one's walk started.
  std::size_t HangBatch();
  // The index of the deepest step of the finger whose range holds `key`;
  // only while the finger is not empty.
  std::size_t DeepestHolding(const std::string& key);
  // Makes the finger the path to `last`, which hangs in the subtree of the
  // step at `from`.
  void MoveFinger(std::size_t from, const node* last);
};

TreeBuilder::TreeBuilder() : state_(std::make_unique<State>()) {}
TreeBuilder::~TreeBuilder() = default;

void TreeBuilder::Take(Link entry) { state_->Take(std::move(entry)); }
Link TreeBuilder::Finish() { return state_->Finish(); }
std::size_t TreeBuilder::visits() const { return state_->visits; }
bool TreeBuilder::WalksCostly() const {
  return OrderIndex::WorthBuilding(state_->costly_steps, state_->taken);
}

// The steps below run at every level of every walk, so they are marked
// inline: left as calls, the build of a million random words takes a
// fourteenth longer.
inline bool TreeBuilder::State::Holds(const Walk& at, const std::string& key) {
  Visit();
  return (at.lo == nullptr || KeyLess(*at.lo, key)) && (at.hi == nullptr || !KeyLess(*at.hi, key));
}

namespace {

// `if_true` when `condition` holds, else `if_false`, picked with bit masks:
// no branch to mispredict, and no trip through memory, as picking from a
// two-element array takes.
inline const std::string* Pick(bool condition, const std::string* if_true,
                               const std::string* if_false) {
  const std::uintptr_t mask = 0 - static_cast<std::uintptr_t>(condition);  // all ones or none
  return reinterpret_cast<const std::string*>((reinterpret_cast<std::uintptr_t>(if_true) & mask) |
                                              (reinterpret_cast<std::uintptr_t>(if_false) & ~mask));
}

}  // namespace

// The side is picked by index and the bounds by masks rather than by
// branches: in a tree of words typed in no particular order the side is a
// coin toss, and conditional choices compiled to branches that mispredicted
// as often. Measured on a million random words, the build took 0.53 s with
// branches, 0.52 s with the bounds picked from an array (stored, then read
// back by index) and 0.48 s with them picked by masks.
inline void TreeBuilder::State::StepDown(Walk& walk, const std::string& key) {
  Visit();
  node& entry = **walk.link;
  const bool greater = KeyLess(entry.Word, key);
  // The greater side: the entry's word is the new lower bound; else the new upper one.
  walk.lo = Pick(greater, &entry.Word, walk.lo);
  walk.hi = Pick(greater, walk.hi, &entry.Word);
  Link* const sides[2] = {&entry.tl, &entry.ptr};
  walk.link = sides[greater];
}

inline bool TreeBuilder::State::HangsJustBelow(const Walk& at, const std::string& key,
                                               Walk& below) {
  Visit();
  node& entry = **at.link;
  const bool greater = KeyLess(entry.Word, key);
  below = greater ? Walk{&entry.ptr, &entry.Word, at.hi} : Walk{&entry.tl, at.lo, &entry.Word};
  // The entry's word lies in its range (lo, hi], so the key, on one side of
  // that word, is in the range when it passes the bound on the other side.
  const bool inside = greater ? at.hi == nullptr || !KeyLess(*at.hi, key)
                              : at.lo == nullptr || KeyLess(*at.lo, key);
  return inside && !*below.link;
}

inline TreeBuilder::State::Walk TreeBuilder::State::At(std::size_t index) {
  if (index == 0) return {&root, nullptr, nullptr};
  const Step& step = finger[index];
  node& parent = *finger[index - 1].entry;
  return parent.ptr.get() == step.entry ? Walk{&parent.ptr, &parent.Word, step.inherited}
                                        : Walk{&parent.tl, step.inherited, &parent.Word};
}

inline void TreeBuilder::State::Extend(const Walk& below) {
  const bool greater = below.link == &finger.back().entry->ptr;
  finger.push_back({below.link->get(), greater ? below.hi : below.lo});
}

void TreeBuilder::State::Take(Link entry) {
  ++taken;
  if (waiting_count == 0 && HangAtFinger(entry)) return;
  waiting[waiting_count++] = std::move(entry);
  if (waiting_count == kBatch) {
    const node* last = waiting[kBatch - 1].get();
    MoveFinger(HangBatch(), last);
  }
}

Link TreeBuilder::State::Finish() {
  HangBatch();
  finger.clear();
  return std::move(root);
}

bool TreeBuilder::State::HangAtFinger(Link& entry) {
  if (!root) {
    root = std::move(entry);
    finger.push_back({root.get(), nullptr});
    return true;
  }
  Walk below;
  if (finger.empty() || !HangsJustBelow(At(finger.size() - 1), entry->Word, below)) return false;
  *below.link = std::move(entry);
  Extend(below);
  return true;
}

std::size_t TreeBuilder::State::DeepestHolding(const std::string& key) {
  const std::size_t deepest = finger.size() - 1;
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

std::size_t TreeBuilder::State::HangBatch() {
  const std::size_t count = waiting_count;
  if (count == 0) return 0;

  // Where each key's walk starts: below the deepest step of the finger that
  // holds it, or at the root when there is no finger.
  std::array<Walk, kBatch> walk;
  std::size_t start_of_last = 0;
  for (std::size_t i = 0; i < count; ++i) {
    walk[i] = {&root, nullptr, nullptr};
    if (!finger.empty()) {
      const std::string& key = waiting[i]->Word;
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
  std::size_t steps = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (*walk[i].link) {
      PrefetchEntry(walk[i].link->get());
      walking[walking_count++] = i;
    }
  }
  while (walking_count > 0) {
    for (std::size_t w = 0; w < walking_count;) {
      const std::size_t i = walking[w];
      StepDown(walk[i], waiting[i]->Word);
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
  Walk previous{nullptr, nullptr, nullptr};  // the link of the entry hung last
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& key = waiting[i]->Word;
    Walk place;
    if (previous.link == nullptr || !HangsJustBelow(previous, key, place)) {
      place = walk[i];
      for (; *place.link; ++steps) StepDown(place, key);
    }
    *place.link = std::move(waiting[i]);
    previous = place;
  }
  waiting_count = 0;
  const std::size_t allowance = count * OrderIndex::WalkAllowance(taken);
  if (steps > allowance) costly_steps += steps - allowance;
  return start_of_last;
}

void TreeBuilder::State::MoveFinger(std::size_t from, const node* last) {
  if (finger.empty()) {
    finger.push_back({root.get(), nullptr});
  } else {
    finger.resize(from + 1);
  }
  Walk at = At(finger.size() - 1);
  while (at.link->get() != last) {
    StepDown(at, last->Word);
    Extend(at);
  }
}
