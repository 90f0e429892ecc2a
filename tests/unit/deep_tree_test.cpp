// Very deep chains: listed, drawn and released without deep recursion. This
// binary runs with a stack of 256 KiB, far less than a walk that recursed once
// per entry would need for these chains.
#include <gtest/gtest.h>

#include <cerrno>

#include "console.h"
#include "dictionary.h"
#include "support.h"

namespace {

constexpr std::size_t kLongChain = 1000000;
constexpr std::size_t kEntryText = 9 + 2 + 1;  // "w00000123" "->" "m"

// Runs `list` with standard output counted rather than kept; the output may
// take `bound` bytes.
template <class List>
CountingBuffer Counted(std::size_t bound, List list) {
  CountingBuffer counter(64);
  {
    ScriptedConsole console("", &counter);
    console.OutputLimit(bound);
    list();
  }
  return counter;
}

TEST(DeepChain, ListsAMillionEntriesInEveryOrderAndReleasesThem) {
  for (auto side : {&node::ptr, &node::tl}) {
    auto chain = Chain(kLongChain, side);
    dictionary Obj;
    const bool ascending = side == &node::ptr;
    constexpr std::size_t kListing = kLongChain * (kEntryText + 1);
    CountingBuffer in = Counted(kListing, [&] { Obj.DisplayIna(chain.get()); });
    CountingBuffer pre = Counted(kListing, [&] { Obj.DisplayPre(chain.get()); });
    CountingBuffer post = Counted(kListing, [&] { Obj.DisplayPos(chain.get()); });
    CountingBuffer lev = Counted(kListing, [&] { Obj.DisplayLev(chain.get()); });
    for (const CountingBuffer* listing : {&in, &pre, &post, &lev})
      EXPECT_EQ(listing->count(), kListing);
    EXPECT_EQ(in.head().substr(0, 24), "w00000000->m w00000001->");
    EXPECT_EQ(pre.head().substr(0, 12), ascending ? "w00000000->m" : "w00999999->m");
    EXPECT_EQ(post.head().substr(0, 12), ascending ? "w00999999->m" : "w00000000->m");
    chain = Tree();  // must not recurse once per entry
  }
}

TEST(DeepChain, DrawsTenThousandEntries) {
  constexpr std::size_t kLength = 10000;
  for (auto side : {&node::ptr, &node::tl}) {
    auto chain = Chain(kLength, side);
    // Each entry is a line break, its label or indent, and its text; the
    // entry at depth d (d >= 1) is indented by 7 * (d + 1) blanks.
    std::size_t expected = kLength * (1 + kEntryText) + 9;
    for (std::size_t depth = 1; depth < kLength; ++depth) expected += 7 * (depth + 1);
    CountingBuffer drawing =
        Counted(expected, [&] { dictionary().Display(chain.get(), chain.get(), 1); });
    EXPECT_EQ(drawing.count(), expected);
    // The greater side is on top: an ascending chain starts with its last
    // entry, most indented; a descending one with the root.
    std::string first_line = side == &node::ptr
                                 ? "\n" + std::string(7 * kLength, ' ').substr(0, 63)
                                 : "\nROOT->:  w00009999->m\n              w00009998->m";
    EXPECT_EQ(drawing.head().substr(0, first_line.size()), first_line);
  }
}

TEST(DeepChain, ADrawingStopsAtTheFirstFailedWrite) {
  // Drawn in full, this chain would be some 3.5 TB of blanks, so only a
  // drawing that stops once its output is lost ends in time; the writes
  // after the failed one would work.
  auto chain = Chain(kLongChain, &node::ptr);
  ScriptedConsole console;
  console.FailWrite(0, -1, EIO);
  dictionary().Display(chain.get(), chain.get(), 1);
  EXPECT_TRUE(console::OutputLost());
  EXPECT_EQ(console.writes(), 1u);
}

}  // namespace
