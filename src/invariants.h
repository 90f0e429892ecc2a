// The tree's invariants, as code: used by the tests, and after every menu
// choice in builds with assertions on or DICTIONARY_CHECK_TREE defined.
#pragma once

#include <cstddef>
#include <string>

#include "node.h"
#include "tree.h"

struct TreeReport {
  std::size_t entries = 0;  // entries reached from the root, each time it is reached
  std::string fault;        // empty when the tree is sound, else what is wrong
  bool sound() const { return fault.empty(); }
};

// Counts the entries reached from `root`, checks that none is reached
// twice and that the in-order sequence of their words is sorted under the
// key order.
TreeReport InspectTree(const NODE* root);
// Checks the tree as above, and its entries against its slab set: the
// entries reached are as many as those made and not freed, so none is lost
// from the tree and none that was freed is still in it; and the tree's
// order index, when it has one, against the tree.
TreeReport InspectTree(const Tree& tree);

// Stops the program with a message when InspectTree finds a fault in the
// tree; does nothing in builds with assertions off, unless built with
// DICTIONARY_CHECK_TREE.
void AssertTreeIsSound(const Tree& tree);
