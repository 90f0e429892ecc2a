// When memory runs out while Create builds its tree, or Add makes an entry,
// the allocation's exception leaves the operation with nothing leaked,
// wherever it strikes.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "allocations.h"
#include "dictionary.h"
#include "support.h"

namespace {

// Pairs enough for several batches, with sorted runs (hung at once below the
// entry before) between words in no order (which wait in a batch); every
// fifth meaning too long to sit inside its string, so that the words' own
// allocations come between those of the slab set and the builder.
std::string Session() {
  std::string typed;
  for (int i = 0; i < 150; ++i) {
    const int word = i % 3 == 0 ? (i * 7919) % 1000 : i;
    const std::string meaning = i % 5 == 0 ? "a-meaning-longer-than-a-short-string-holds" : "m";
    typed += "w" + std::to_string(1000 + word) + " " + meaning + std::to_string(i) + " y ";
  }
  return typed + "last M n";
}

TEST(OutOfMemory, CreateLeaksNothingWhereverAnAllocationFails) {
  const std::string typed = Session();
  CountingBuffer discarded;  // takes the output without allocating
  std::size_t needed = 0;
  {
    ScriptedConsole console(typed, &discarded);
    const std::size_t before = AllocationsSoFar();
    auto root = dictionary().Create();
    needed = AllocationsSoFar() - before;
  }
  ASSERT_GT(needed, 30u);  // the long meanings, the chunk, the builder's finger
  for (std::size_t nth = 1; nth <= needed; ++nth) {
    ScriptedConsole console(typed, &discarded);
    const std::size_t live = LiveAllocations();
    bool ran_out = false;
    {
      MemoryRunsOut out(nth);
      try {
        auto root = dictionary().Create();
      } catch (const std::bad_alloc&) {
        ran_out = true;
      }
    }
    EXPECT_TRUE(ran_out) << "allocation " << nth;
    EXPECT_EQ(LiveAllocations(), live) << "allocation " << nth;
  }
}

// Add on a dictionary with no chunk yet makes the first one: when that or a
// word's allocation fails, nothing leaks and the tree stays as it was.
TEST(OutOfMemory, AddLeaksNothingWhereverAnAllocationFails) {
  const std::string typed = "a-word-longer-than-a-short-string-holds a-meaning-as-long-as-that";
  CountingBuffer discarded;
  std::size_t needed = 0;
  {
    ScriptedConsole console(typed, &discarded);
    Tree tree;
    const std::size_t before = AllocationsSoFar();
    dictionary().Add(tree);
    needed = AllocationsSoFar() - before;
  }
  ASSERT_GE(needed, 3u);  // the word, the meaning, the chunk
  for (std::size_t nth = 1; nth <= needed; ++nth) {
    ScriptedConsole console(typed, &discarded);
    const std::size_t live = LiveAllocations();
    bool ran_out = false;
    {
      Tree tree;
      MemoryRunsOut out(nth);
      try {
        dictionary().Add(tree);
      } catch (const std::bad_alloc&) {
        ran_out = true;
      }
      EXPECT_EQ(tree.get(), nullptr) << "allocation " << nth;
    }
    EXPECT_TRUE(ran_out) << "allocation " << nth;
    EXPECT_EQ(LiveAllocations(), live) << "allocation " << nth;
  }
}

}  // namespace
