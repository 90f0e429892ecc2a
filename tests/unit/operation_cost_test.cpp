// What Add, Update and Delete cost, counted rather than timed: the entries
// and index slots they visit, on trees whose walks from the root are as
// long as walks get. The walk from the root finds the same places, so only
// this count tells it apart: on a chain of 100,000 entries it visits tens
// of thousands of entries an operation, where the index visits a few
// dozen. The count is checked as the operations go, so an operation that
// walks the chain fails in a fraction of a second. This binary is built with
// the tree's and the index's counting on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support.h"
#include "tree.h"
#include "word_range.h"

namespace {

std::string Numbered(std::size_t n) {
  char word[24];  // "w" and the up to 20 digits of any 64-bit size
  std::snprintf(word, sizeof word, "w%08zu", n);
  return word;
}

// A chain of ascending words, each on the greater side of the one before.
Tree AscendingChain(std::size_t count) { return Chain(count, &node::ptr); }

// A middle word at the root, the words below it a chain of lesser sides and
// those above it a chain of greater sides: the two longest branches a tree
// of `count` words can have.
Tree TwoBranches(std::size_t count) {
  Tree tree;
  const std::size_t middle = count / 2;
  Link root = tree.slabs().Make(Numbered(middle), "m");
  Link* lesser = &root->tl;
  Link* greater = &root->ptr;
  for (std::size_t step = 1; step <= middle; ++step) {
    *lesser = tree.slabs().Make(Numbered(middle - step), "m");
    lesser = &(*lesser)->tl;
    if (middle + step < count) {
      *greater = tree.slabs().Make(Numbered(middle + step), "m");
      greater = &(*greater)->ptr;
    }
  }
  tree.ReplaceRoot(std::move(root));
  return tree;
}

// `count` copies of one word, each on the lesser side of the one before, as
// adding them one by one makes them.
Tree Copies(std::size_t count) {
  Tree tree;
  Link root;
  Link* link = &root;
  for (std::size_t i = 0; i < count; ++i) {
    *link = tree.slabs().Make(Numbered(7), "m" + std::to_string(i));
    link = &(*link)->tl;
  }
  tree.ReplaceRoot(std::move(root));
  return tree;
}

struct Shape {
  const char* name;
  Tree (*make)(std::size_t);
  std::size_t entries;
  // The word the n-th update or removal asks for.
  std::string (*word)(std::size_t n, std::mt19937& rng, std::size_t entries);
  // The word the n-th addition adds.
  std::string (*added)(std::size_t n);
};

std::string RandomStored(std::size_t, std::mt19937& rng, std::size_t entries) {
  return Numbered(std::uniform_int_distribution<std::size_t>(0, entries - 1)(rng));
}
std::string TheCopied(std::size_t, std::mt19937&, std::size_t) { return Numbered(7); }
// Each greater than every word before it.
std::string Ascending(std::size_t n) { return "x" + Numbered(n); }
// One more copy, which the walk takes to the end of the run of copies.
std::string Copy(std::size_t) { return Numbered(7); }

const Shape kShapes[] = {
    {"chain", AscendingChain, 100000, RandomStored, Ascending},
    {"two branches", TwoBranches, 100000, RandomStored, Ascending},
    {"copies of one word", Copies, 10000, TheCopied, Copy},
};

constexpr std::size_t kOperations = 10000;

enum class Operation { kUpdate, kDelete, kAdd };
const char* Name(Operation operation) {
  switch (operation) {
    case Operation::kUpdate: return "updates";
    case Operation::kDelete: return "deletions";
    case Operation::kAdd: return "additions";
  }
  return "";
}

// Runs the operations on a fresh tree of the shape, which uses the index as
// `use` says, stopping once they have cost more than `budget` an operation;
// returns the visits an operation took, on average over those run.
double VisitsPerOperation(const Shape& shape, Operation operation, double budget,
                          const IndexUse& use = IndexUse()) {
  Tree tree = shape.make(shape.entries);
  tree.UseIndex(use);
  std::mt19937 rng(5);
  const std::size_t before = tree.visits();
  std::size_t done = 0;
  while (done < kOperations) {
    const std::string word = shape.word(done, rng, shape.entries);
    switch (operation) {
      case Operation::kUpdate: tree.Find(word); break;
      case Operation::kDelete: tree.Remove(word); break;
      case Operation::kAdd: tree.Hang(tree.slabs().Make(shape.added(done), "m")); break;
    }
    ++done;
    if (static_cast<double>(tree.visits() - before) > budget * kOperations) break;
  }
  return static_cast<double>(tree.visits() - before) / static_cast<double>(done);
}

// The budget: a small multiple of log2 n visits an operation, the building
// of the index, spread over the operations, included.
double Budget(const Shape& shape) { return 6 * std::log2(static_cast<double>(shape.entries)); }

TEST(OperationCost, VisitsAFewTimesLog2NEntriesAnOperationOnTheLongestWalks) {
  for (const Shape& shape : kShapes) {
    for (Operation operation : {Operation::kUpdate, Operation::kDelete, Operation::kAdd}) {
      const double budget = Budget(shape);
      const double visits = VisitsPerOperation(shape, operation, budget);
      EXPECT_LE(visits, budget) << shape.name << ", " << Name(operation);
      std::printf("%-20s %-15s %7.1f visits an operation, %.2f log2 n\n",
                  shape.name,
                  Name(operation),
                  visits,
                  visits / std::log2(static_cast<double>(shape.entries)));
    }
  }
}

// The guard is live: walking from the root, as without the index, breaks
// the budget, so the count above is of what the operations really do.
TEST(OperationCost, WalkingFromTheRootBreaksTheBudget) {
  const IndexUse walk_only{IndexUse::When::kNever, OrderIndex::kMaxSlots};
  const Shape& chain = kShapes[0];
  const double budget = Budget(chain);
  EXPECT_GT(VisitsPerOperation(chain, Operation::kUpdate, budget, walk_only), budget);
  EXPECT_GT(VisitsPerOperation(chain, Operation::kDelete, budget, walk_only), budget);
  // Ascending additions need no walk at all (below); another copy of a
  // word goes to the end of its run of copies, which only the index finds
  // without walking the run.
  const Shape& copies = kShapes[2];
  EXPECT_GT(VisitsPerOperation(copies, Operation::kAdd, Budget(copies), walk_only), Budget(copies));
}

// A word greater than every other hangs on the greater side of the last
// entry, which the tree keeps: on the chain, after one walk along the
// greater sides to find it, each such addition visits that entry alone,
// and the index is never built, so its memory is never spent.
TEST(OperationCost, AscendingAdditionsVisitOneEntryEachWithoutTheIndex) {
  const Shape& chain = kShapes[0];
  Tree tree = chain.make(chain.entries);
  const std::size_t before = tree.visits();
  for (std::size_t n = 0; n < kOperations; ++n) {
    tree.Hang(tree.slabs().Make(chain.added(n), "m"));
  }
  EXPECT_LE(tree.visits() - before, chain.entries + 2 * kOperations);
  EXPECT_EQ(tree.index(), nullptr);
}

// Only for the B+tree: Tab completion through the index's cursor steps
// along the sequence a block at a time: a prefix that every one of 100,000
// words starts with costs one descent for each block of the index, about a
// tenth of a visit a word, where a lookup from the root for each match
// would visit a block on every level, three or more a word.
TEST(BPlusTreeOnlyCost, CompletionThroughTheIndexVisitsEachBlockOnce) {
  constexpr std::size_t kWords = 100000;
  const Tree tree = AscendingChain(kWords);
  OrderIndex index;
  index.Load(tree.get());
  const std::size_t before = index.visits();
  const Completions found = WordsStartingWith(index, "w", 10);
  const std::size_t visited = index.visits() - before;
  EXPECT_EQ(found.count, kWords);
  EXPECT_EQ(found.words.size(), 10u);
  EXPECT_GT(visited, 0u) << "the count is not on in this build";
  EXPECT_LE(visited, kWords / 4);
  std::printf("completion of all %zu words: %.3f visits a word\n",
              kWords,
              static_cast<double>(visited) / kWords);
}

}  // namespace
