// The replay relies on the tree being checked after every menu choice, which
// only a copy built with DICTIONARY_CHECK_TREE (or assertions on) does. This
// test is built against the same copy of the program as the replay and hands
// the check a broken tree: if that copy lost its check, the tree passes and
// this test fails, rather than the replay passing while it checks nothing.
#include <gtest/gtest.h>

#include "invariants.h"
#include "node.h"
#include "tree.h"

namespace {

TEST(ReplayChecks, ABrokenTreeStopsTheProgram) {
  // "z" on the lesser-or-equal side of "m": the in-order words are out of order.
  Tree tree;
  Link root = tree.slabs().Make("m", "");
  root->tl = tree.slabs().Make("z", "");
  tree.ReplaceRoot(std::move(root));
  EXPECT_DEATH(AssertTreeIsSound(tree), "broken tree: in-order words out of order");
}

}  // namespace
