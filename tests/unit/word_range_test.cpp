// The stored words that start with a prefix, which Tab completes from: the
// matches, and that only their range of the tree is walked.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support.h"
#include "word_range.h"

namespace {

TEST(WordsStartingWith, ListsEachMatchOnceInOrder) {
  // "car" is stored twice; "\xc3\xa9t\xc3\xa9" sorts after every ASCII word.
  const auto tree = TreeOf({"m",
                            "car",
                            "cat",
                            "card",
                            "ca",
                            "dog",
                            "car",
                            "care",
                            "zebra",
                            "Zoo",
                            "\xc3\xa9t\xc3\xa9",
                            "b"});
  const struct {
    std::string prefix;
    std::size_t cap;
    std::vector<std::string> words;
    std::size_t count;
    std::string common;
  } cases[] = {
      {"cb", 100, {}, 0, ""},                           // no match
      {"car", 100, {"car", "card", "care"}, 3, "car"},  // a stored word, twice
      {"card", 100, {"card"}, 1, "card"},               // one match
      {"do", 100, {"dog"}, 1, "dog"},
      {"c", 100, {"ca", "car", "card", "care", "cat"}, 5, "ca"},
      {"c", 2, {"ca", "car"}, 5, "ca"},  // more than the cap
      {"",
       100,
       {"Zoo", "b", "ca", "car", "card", "care", "cat", "dog", "m", "zebra", "\xc3\xa9t\xc3\xa9"},
       11,
       ""},  // the empty prefix
      {"\xc3", 100, {"\xc3\xa9t\xc3\xa9"}, 1, "\xc3\xa9t\xc3\xa9"},
      {"\xff", 100, {}, 0, ""},  // past every word
      {"zz", 100, {}, 0, ""},
      {"A", 100, {}, 0, ""},      // before every word
      {"cards", 100, {}, 0, ""},  // longer than a word
  };
  for (const auto& c : cases) {
    const Completions found = WordsStartingWith(tree.get(), c.prefix, c.cap);
    EXPECT_EQ(found.words, c.words) << '"' << c.prefix << '"';
    EXPECT_EQ(found.count, c.count) << '"' << c.prefix << '"';
    EXPECT_EQ(found.common, c.common) << '"' << c.prefix << '"';
  }
  EXPECT_EQ(WordsStartingWith(nullptr, "", 100).count, 0U);
}

// What the matches share ends on a whole character: a completion never
// leaves half a UTF-8 character on the line. Bytes that are not part of a
// valid character are bytes on their own, and what was typed stays.
TEST(WordsStartingWith, SharedPrefixIsWholeCharacters) {
  const auto tree = TreeOf({"caf\xc3\xa9",  // café
                            "caf\xc3\xa8",  // cafè
                            "\xe2\x82\xac"
                            "1",
                            "\xe2\x82\xad",
                            "\xf0\x9f\x98\x80",
                            "\xf0\x9f\x98\x81",
                            "q\x80\x80"
                            "a",
                            "q\x80\x80"
                            "b",
                            "x\xc3\xa9"
                            "a",
                            "x\xc3\xa9"
                            "b"});
  const struct {
    std::string prefix;
    std::string common;
  } cases[] = {
      {"ca", "caf"},           // two bytes, the first shared
      {"caf\xc3", "caf\xc3"},  // no shorter than the prefix typed
      {"\xe2", "\xe2"},        // three bytes, two shared
      {"\xf0", "\xf0"},        // four bytes, three shared
      {"q", "q\x80\x80"},      // stray continuation bytes
      {"x", "x\xc3\xa9"},      // a whole character shared
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WordsStartingWith(tree.get(), c.prefix, 100).common, c.common) << c.prefix;
  }
}

// The plain way, over the whole in-order sequence, is the oracle for random
// trees with many repeated words and random prefixes.
TEST(WordsStartingWith, AgreesWithFilteringEveryWord) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> words;
    const int size = static_cast<int>(random() % 60);
    for (int i = 0; i < size; ++i) {
      std::string word;
      for (std::size_t length = 1 + random() % 4; length > 0; --length) {
        word.push_back("abc"[random() % 3]);
      }
      words.push_back(word);
    }
    const auto tree = TreeOf(words);
    std::string prefix;
    for (std::size_t length = random() % 4; length > 0; --length)
      prefix.push_back("abcd"[random() % 4]);
    std::vector<std::string> expected;
    for (const std::string& word : InOrderWords(tree.get())) {
      if (word.compare(0, prefix.size(), prefix) == 0 &&
          (expected.empty() || expected.back() != word)) {
        expected.push_back(word);
      }
    }
    const Completions found = WordsStartingWith(tree.get(), prefix, 1000);
    ASSERT_EQ(found.words, expected) << '"' << prefix << '"';
    ASSERT_EQ(found.count, expected.size());
  }
}

// A tree of 4,096 words hung so that it is balanced: a prefix matching ten of
// them visits the path down to the first and the range, some dozens of
// entries, where a walk of the whole tree would visit all 4,096.
TEST(WordsStartingWith, VisitsOnlyTheRangeOfMatches) {
  std::vector<std::string> order;  // each range's middle word before its halves
  std::vector<std::pair<int, int>> ranges = {{0, 4096}};
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const auto [low, high] = ranges[i];
    if (low >= high) continue;
    const int middle = low + (high - low) / 2;
    const std::string number = std::to_string(middle);
    order.push_back("w" + std::string(4 - number.size(), '0') + number);
    ranges.push_back({low, middle});
    ranges.push_back({middle + 1, high});
  }
  const auto tree = TreeOf(order);
  const struct {
    std::string prefix;
    std::size_t count;
  } cases[] = {{"w123", 10}, {"w0000", 1}, {"w4095", 1}, {"w41", 0}, {"v", 0}, {"w12", 100}};
  for (const auto& c : cases) {
    std::size_t visited = 0;
    const Completions found = WordsStartingWith(tree.get(), c.prefix, 100, &visited);
    EXPECT_EQ(found.count, c.count) << c.prefix;
    EXPECT_LE(visited, 2 * 13 + 2 * c.count) << c.prefix;  // the tree is 13 levels deep
  }
}

}  // namespace

// Through the order index, the completions are those of the walk, for every
// prefix of the words of random trees with many repeated words.
TEST(WordsStartingWith, ThroughTheOrderIndexAsThroughTheTree) {
  std::mt19937 random(8);
  for (int round = 0; round < 100; ++round) {
    std::vector<std::string> words;
    for (int i = static_cast<int>(random() % 200); i > 0; --i) {
      std::string word;
      for (std::size_t length = 1 + random() % 4; length > 0; --length) {
        word.push_back("abc"[random() % 3]);
      }
      words.push_back(word);
    }
    const auto tree = TreeOf(words);
    OrderIndex index(3);
    index.Load(tree.get());
    for (const std::string prefix : {"", "a", "b", "ab", "cc", "abc", "abca", "d"}) {
      for (const std::size_t cap : {2u, 1000u}) {
        const Completions walked = WordsStartingWith(tree.get(), prefix, cap);
        const Completions indexed = WordsStartingWith(index, prefix, cap);
        ASSERT_EQ(indexed.words, walked.words) << '"' << prefix << '"';
        ASSERT_EQ(indexed.count, walked.count) << '"' << prefix << '"';
        ASSERT_EQ(indexed.common, walked.common) << '"' << prefix << '"';
      }
    }
  }
}
