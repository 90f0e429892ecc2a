// When walks from the root have cost enough that the tree's order index
// pays for itself: the one policy for it. Create walks nothing (see
// sorted_build.h), so only the tree's own walks are charged.
#pragma once

#include <cstddef>

// The steps a walk from the root in a tree of `entries` may take before the
// rest count as costly: twice the depth of a balanced tree, and some.
inline std::size_t WalkAllowance(std::size_t entries) {
  std::size_t log2 = 0;
  while (entries >>= 1) ++log2;
  return 2 * log2 + 16;
}

// Adds to `costly_steps` the part of `steps`, taken by one walk in a tree of
// `entries`, that lies past its allowance.
inline void ChargeWalk(std::size_t steps, std::size_t entries, std::size_t& costly_steps) {
  const std::size_t allowance = WalkAllowance(entries);
  if (steps > allowance) costly_steps += steps - allowance;
}

// Whether walks whose costly steps add up to `costly_steps` have cost
// enough to pay for building the index of a tree of `entries`, which takes
// about one step an entry: a quarter of that keeps a tree whose walks are
// short, as words typed in no order make, from ever paying.
inline bool WorthBuilding(std::size_t costly_steps, std::size_t entries) {
  return costly_steps > 0 && costly_steps >= entries / 4;
}

// After memory ran out for the index with walks charged `costly_steps`,
// the charge it waits for before it is tried again: twice as much. A try
// costs at most a step an entry, as much as the walks that paid for it, so
// the tries that fail cost at most as much again as the walks between them,
// where trying at every costly walk would make each walk cost double.
inline std::size_t RetryCharge(std::size_t costly_steps) { return 2 * costly_steps + 1; }
