// Every fast form of the key order against the plain one, KeyLess, on pairs
// chosen where the fast forms could go wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_order.h"

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

int PlainCompare(const std::string& a, const std::string& b) {
  return KeyLess(a, b) ? -1 : KeyLess(b, a) ? 1 : 0;
}

std::vector<std::string> TrickyWords() {
  std::vector<std::string> words = {"",
                                    "a",
                                    "b",
                                    "Z",
                                    "\x7f",
                                    "\x80",
                                    "\xff",
                                    "\xff\xff",
                                    std::string("a\0", 2),
                                    std::string(1, '\0')};
  for (std::size_t length : {1u, 6u, 7u, 8u, 9u, 15u, 16u, 17u}) {
    words.push_back(std::string(length, 'a'));
    words.push_back(std::string(length, '\xc3'));
    words.push_back(std::string(length - 1, 'a') + "\x80");  // differs in its last byte only
    words.push_back(std::string(length - 1, 'a') + "b");
  }
  const std::string shared = "a long shared prefix, longer than eight bytes ";
  for (const char* tail : {"", "x", "\xe9", "xy", "x\x01"}) words.push_back(shared + tail);
  for (std::size_t same : {7u, 8u}) {  // equal in their first 7 or 8 bytes
    words.push_back(std::string(same, 'q') + "\x01");
    words.push_back(std::string(same, 'q') + "\xf0");
    words.push_back(std::string(same, 'q') + "\xf0z");
  }
  return words;
}

TEST(KeyOrder, EveryFastFormAgreesWithKeyLess) {
  const std::vector<std::string> words = TrickyWords();
  for (const std::string& a : words) {
    for (const std::string& b : words) {
      const int plain = PlainCompare(a, b);
      SCOPED_TRACE(::testing::PrintToString(a) + " against " + ::testing::PrintToString(b));
      EXPECT_EQ(SameKey(a, b), plain == 0);
      const std::size_t at = CommonPrefix(a, b);
      EXPECT_EQ(Sign(CompareAt(a, b, at)), plain);
      EXPECT_EQ(LessAt(a, b, at), plain < 0);
      // From any known shared prefix, the same answer.
      for (std::size_t from = 0; from <= at; ++from) ASSERT_EQ(CommonPrefix(a, b, from), at);
      // A number that differs decides; an equal one leaves the order open.
      const std::uint64_t pa = KeyPrefix8(a);
      const std::uint64_t pb = KeyPrefix8(b);
      if (pa != pb) {
        EXPECT_EQ(pa < pb ? -1 : 1, plain);
      }
      if (plain == 0) {
        EXPECT_EQ(pa, pb);
      }
      // Heads at every depth the two words share.
      for (std::size_t depth = 0; depth <= at; ++depth) {
        const std::uint64_t ha = KeyHead7(a, depth);
        const std::uint64_t hb = KeyHead7(b, depth);
        if (ha != hb) {
          EXPECT_EQ(ha < hb ? -1 : 1, plain) << "depth " << depth;
        }
        if (ha == hb && HeadComplete(ha)) {
          EXPECT_EQ(plain, 0) << "depth " << depth;
        }
      }
    }
  }
}

TEST(KeyOrder, NumbersReadBytesFirstHighest) {
  EXPECT_EQ(KeyPrefix8("ab"), 0x6162000000000000u);
  EXPECT_EQ(KeyPrefix8("\x80\x01\x02\x03\x04\x05\x06\x07\x08"), 0x8001020304050607u);
  EXPECT_EQ(KeyHead7("xab", 1), 0x6162000000000002u);
  EXPECT_EQ(KeyHead7("abcdefghij", 0), 0x6162636465666707u);
}

}  // namespace
