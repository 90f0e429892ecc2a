// Building a tree from a run of entries: each hangs exactly where a plain
// walk from the root would hang it, but without walking from the root.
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
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <string>

#include "node.h"

// Takes complete entries one by one and builds from them the tree that
// hanging each, in turn, at the end of a walk from the root gives. Finish
// hangs whatever still waits and hands the tree over.
//
// It owns nothing: the entries belong to the slab set they were made from.
// It allocates only for the finger: when it is made, and as the finger grows
// in Take, once the entry is in the tree. When that fails, the finger is
// left a shorter path from the root, which serves as well: the tree stays
// sound, and the builder can go on.
class TreeBuilder {
 public:
  // The most entries that wait. A walk down a large tree waits on memory at
  // every level; this many walks at once keep the memory system busy while
  // their entries stay in the fastest cache. Measured: 32 builds a tree of a
  // million random words about a tenth faster than 16, and 64 no faster.
  static constexpr std::size_t kBatch = 32;

  TreeBuilder() = default;
  TreeBuilder(const TreeBuilder&) = delete;
  TreeBuilder& operator=(const TreeBuilder&) = delete;

  // Takes an entry with both links empty.
  void Take(Link entry);
  // Hangs whatever waits and hands over the root, empty when no entry was
  // taken; the builder is left empty. Allocates nothing.
  Link Finish();

 private:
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

  // Whether the walk from the root for `key` reaches the link `at`.
  static bool Holds(const Walk& at, const std::string& key);
  // Takes `walk` one entry further towards `key`; its link must be filled.
  static void StepDown(Walk& walk, const std::string& key);
  // Whether the walk from the root for `key` ends at an empty link of the
  // entry at `at`; if so, `below` is that link with its range. For the entry
  // hung last, true for the next key of a sorted run.
  static bool HangsJustBelow(const Walk& at, const std::string& key, Walk& below);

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

  Link root_;
  std::deque<Step> finger_;  // a path from the root; empty while the tree is
  std::array<Link, kBatch> waiting_;
  std::size_t waiting_count_ = 0;
};
