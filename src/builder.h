// Building a tree from a run of entries: each hangs exactly where a plain
// walk from the root would hang it, but without walking from the root, so
// that words typed in sorted order, or nearly, build in time proportional
// to their number, and words typed in no order walk down the tree in
// batches whose waits on memory overlap. Why that is the same tree is told
// in builder.cpp, next to the code it is about.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <string>

#include "node.h"
#include "visit_count.h"

// A walk from the root on its way down: the link it has reached, and the
// range of keys (lo, hi] whose walk from the root reaches that link.
struct RangeWalk {
  Link* link;
  const std::string* lo;  // keys here are greater than *lo; null: no lower bound
  const std::string* hi;  // keys here are at most *hi; null: no upper bound
};

// The finger: a path from the root of a growing tree to an entry hung
// earlier, each step with its range, so that a walk for a new key can start
// at the deepest step whose range holds the key instead of at the root.
class Finger {
 public:
  // A finger into the tree whose root `root` holds; empty until Start.
  explicit Finger(Link& root) : root_(&root) {}

  std::size_t size() const { return steps_.size(); }
  // Makes the path the root alone; the root must be filled.
  void Start();
  void Clear() { steps_.clear(); }

  // The step at `index`, as the walk that has reached its entry.
  RangeWalk At(std::size_t index) const;
  // Adds the entry at `below`, a filled link of the path's last entry.
  void Extend(const RangeWalk& below);
  // The index of the deepest step whose range holds `key`; only while the
  // path is not empty. Adds the entries it looks at to `looks`.
  std::size_t DeepestHolding(const std::string& key, VisitCount& looks) const;
  // Makes the path the one to `last`, which hangs in the subtree of the
  // step at `from`.
  void MoveTo(std::size_t from, const node* last, VisitCount& looks);

 private:
  // An entry on the path, and the bound of its range that it takes over
  // from its parent's range; the other bound is the parent's word. Two
  // words, since a chain's finger has a step per entry.
  struct Step {
    node* entry;
    const std::string* inherited;  // unused at the root, whose range is unbounded
  };

  Link* root_;
  std::deque<Step> steps_;
};

// Takes complete entries one by one and builds from them the tree that
// hanging each, in turn, at the end of a walk from the root gives. Finish
// hangs whatever still waits and hands the tree over.
//
// It owns nothing: the entries belong to the slab set they were made from.
// It allocates only for its finger, as that grows, once the entry that
// makes it grow is in the tree. When that fails, the exception leaves the
// entry hung and the tree sound, to be released with its slab set.
class TreeBuilder {
 public:
  // The most entries that wait to be hung in one batch. A walk down a large
  // tree waits on memory at every level; this many walks at once keep the
  // memory system busy while their entries stay in the fastest cache (32
  // builds a tree of a million random words about a tenth faster than 16,
  // and 64 no faster).
  static constexpr std::size_t kBatch = 32;

  TreeBuilder() = default;
  TreeBuilder(const TreeBuilder&) = delete;
  TreeBuilder& operator=(const TreeBuilder&) = delete;

  // Takes an entry with both links empty.
  void Take(Link entry);
  // Hangs whatever waits and hands over the root, empty when no entry was
  // taken; the builder is left empty. Allocates nothing.
  Link Finish();

  // How many times this builder has looked at an entry of the tree so far:
  // the measure of its cost that tests hold to a bound. Counted only where
  // the builder is compiled with DICTIONARY_COUNT_VISITS (a test build);
  // elsewhere it is always 0 and counting costs nothing.
  std::size_t visits() const { return looks_.value(); }
  // Whether the walks in batches have grown long enough, as in a tree of
  // two long branches typed in turn, that the entries still to come are
  // better hung through the tree's order index (see tree.h): past 16 steps
  // an entry beyond the walks' allowance. A step of the batched walks costs
  // far less than hanging an entry through the index, so a word list in
  // its file order, whose walks are a little long, stays with the builder.
  bool WalksCostly() const { return costly_steps_ > 16 * taken_; }

 private:
  // Hangs `entry` at once when its place is the root of an empty tree or an
  // empty link of the entry at the finger's end, and says so; otherwise
  // leaves it where it is.
  bool HangAtFinger(Link& entry);
  // Hangs the waiting entries and empties the batch. Returns the index of
  // the finger's step below which the last one's walk started.
  std::size_t HangWaiting();

  Link root_;
  Finger finger_{root_};
  std::array<Link, kBatch> waiting_;
  std::size_t waiting_count_ = 0;
  std::size_t taken_ = 0;         // entries taken so far
  std::size_t costly_steps_ = 0;  // batch walk steps past the walks' allowance
  VisitCount looks_;              // see visits()
};
