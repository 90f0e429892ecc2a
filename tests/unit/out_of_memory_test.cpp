// When memory runs out while Create builds its tree, the allocation's
// exception leaves Create with nothing leaked, wherever it strikes.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "allocations.h"
#include "dictionary.h"
#include "support.h"

namespace {

// Pairs enough for several batches, with sorted runs (hung at once below the
// entry before) between words in no order (which wait in a batch).
std::string Session() {
  std::string typed;
  for (int i = 0; i < 150; ++i) {
    const int word = i % 3 == 0 ? (i * 7919) % 1000 : i;
    typed += "w" + std::to_string(1000 + word) + " m" + std::to_string(i) + " y ";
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
  ASSERT_GT(needed, 150u);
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

}  // namespace
