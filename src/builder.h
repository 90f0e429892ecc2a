// Building a tree from a run of entries: each hangs exactly where a plain
// walk from the root would hang it, but without walking from the root, so
// that words typed in sorted order, or nearly, build in time proportional
// to their number, and words typed in no order walk down the tree in
// batches whose waits on memory overlap. Why that is the same tree is told
// in builder.cpp, next to the code it is about.
#pragma once

#include <cstddef>
#include <memory>

#include "node.h"

// Takes complete entries one by one and builds from them the tree that
// hanging each, in turn, at the end of a walk from the root gives. Finish
// hangs whatever still waits and hands the tree over.
//
// It owns nothing: the entries belong to the slab set they were made from.
// It allocates its working state when it is made, and then only for the
// finger it keeps on the path to the entry hung last, as that grows in
// Take, once the entry is in the tree. When that fails, the finger is left
// a shorter path from the root, which serves as well: the tree stays sound,
// and the builder can go on.
class TreeBuilder {
 public:
  // The most entries that wait to be hung in one batch.
  static constexpr std::size_t kBatch = 32;

  TreeBuilder();
  ~TreeBuilder();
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
  std::size_t visits() const;
  // Whether the walks in batches have grown long enough, as in a tree of
  // two long branches typed in turn, that the entries still to come are
  // better hung through the tree's order index (see tree.h).
  bool WalksCostly() const;

 private:
  struct State;  // the tree, the finger and the batch; see builder.cpp
  std::unique_ptr<State> state_;
};
