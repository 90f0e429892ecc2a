// The compact text behind an entry's meaning, against std::string, the plain
// way it replaces: every length on both sides of the 15 bytes kept inside,
// every byte value, moves, replacement and memory running out.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <utility>

#include "allocations.h"
#include "compact_string.h"
#include "node.h"

namespace {

// A text of `length` bytes running through every byte value, NUL and 0xff
// included, starting at `first`.
std::string Bytes(std::size_t length, std::size_t first = 0) {
  std::string bytes;
  for (std::size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>((first + i) % 256));
  return bytes;
}

const std::size_t kLengths[] = {0, 1, 7, 8, 14, 15, 16, 17, 255, 256, 70000};

TEST(CompactString, HoldsWhatAStdStringHoldsAtEveryLength) {
  for (std::size_t length : kLengths) {
    for (std::size_t first : {0u, 0xf0u}) {
      const std::string plain = Bytes(length, first);
      const std::size_t live = LiveAllocations();
      {
        CompactString text(plain);
        EXPECT_EQ(text.view(), plain) << length;
        EXPECT_EQ(LiveAllocations() - live, length > 15 ? 1u : 0u) << length;
      }
      EXPECT_EQ(LiveAllocations(), live) << length;
    }
  }
}

TEST(CompactString, MovesAndReplacementsKeepTheTextAndFreeWhatTheyDrop) {
  const std::size_t live = LiveAllocations();
  for (std::size_t from : kLengths) {
    for (std::size_t to : kLengths) {
      CompactString text(Bytes(from));
      CompactString moved(std::move(text));
      EXPECT_EQ(moved.view(), Bytes(from));
      EXPECT_EQ(text.view(), "");  // a moved-from text is left empty
      moved = Bytes(to, 3);
      EXPECT_EQ(moved.view(), Bytes(to, 3)) << from << " then " << to;
      text = std::move(moved);
      EXPECT_EQ(text.view(), Bytes(to, 3)) << from << " then " << to;
      CompactString& same = text;
      text = std::move(same);
      EXPECT_EQ(text.view(), Bytes(to, 3)) << from << " then " << to;
    }
  }
  EXPECT_EQ(LiveAllocations(), live);
}

TEST(CompactString, WhenALongTextCannotHaveItsBlockTheOldOneStays) {
  CompactString text(Bytes(40));
  {
    MemoryRunsOut out(1);
    EXPECT_THROW(text = Bytes(41, 1), std::bad_alloc);
    text = Bytes(15, 2);  // kept inside: needs no memory
  }
  EXPECT_EQ(text.view(), Bytes(15, 2));
}

// What the compact meaning is for: an entry in one cache line.
TEST(CompactString, AnEntryFillsOneCacheLine) {
  EXPECT_EQ(sizeof(node), 64u);
  EXPECT_EQ(alignof(node), 64u);
}

}  // namespace
