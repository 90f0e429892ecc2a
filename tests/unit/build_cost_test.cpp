// What building costs, counted rather than timed: the records and words
// Create's sorted build visits, and the entries the tree's walks visit,
// for 100,000 words in each order that matters. A build that walks from the
// root for every entry gives the same tree, so only these counts tell it
// apart: on random words such walks look at about 1.4 n log2 n entries, on
// sorted ones n * n / 2. This binary is built with the counting on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "allocations.h"
#include "invariants.h"
#include "sorted_build.h"
#include "tree.h"

namespace {

constexpr std::size_t kWords = 100000;

std::vector<std::string> Ascending() {
  std::vector<std::string> words;
  for (std::size_t n = 0; n < kWords; ++n) {
    char word[16];
    std::snprintf(word, sizeof word, "w%07zu", n);
    words.emplace_back(word);
  }
  return words;
}

std::vector<std::string> Descending() {
  std::vector<std::string> words = Ascending();
  std::reverse(words.begin(), words.end());
  return words;
}

std::vector<std::string> Shuffled() {
  std::vector<std::string> words = Ascending();
  std::shuffle(words.begin(), words.end(), std::mt19937(12));
  return words;
}

// Random words of 4 to 12 letters, as the benchmark types.
std::vector<std::string> RandomLetters() {
  std::mt19937 rng(13);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::uniform_int_distribution<std::size_t> length(4, 12);
  std::vector<std::string> words(kWords);
  for (std::string& word : words) {
    for (std::size_t i = length(rng); i > 0; --i) word.push_back(static_cast<char>(letter(rng)));
  }
  return words;
}

// The same 200-byte prefix before every word, in no order.
std::vector<std::string> SharedPrefix() {
  std::vector<std::string> words = Shuffled();
  for (std::string& word : words) word.insert(0, std::string(200, 'p'));
  return words;
}

TEST(BuildCost, SortsWithoutAWalkPerWordInAnyOrder) {
  const struct {
    const char* order;
    std::vector<std::string> words;
    std::size_t visits_per_word;  // the build's budget
  } cases[] = {
      {"ascending", Ascending(), 3},
      {"descending", Descending(), 3},
      {"shuffled", Shuffled(), 16},
      {"random letters", RandomLetters(), 16},
      {"a 200-byte prefix shared", SharedPrefix(), 80},
  };
  for (const auto& c : cases) {
    Tree tree;
    EntryChain typed;
    for (const std::string& word : c.words) typed.Append(tree.slabs().Make(std::string(word), "m"));
    typed.BuildInto(tree);
    EXPECT_EQ(tree.visits(), 0u) << c.order << ": the build walked the tree";
    EXPECT_LE(typed.visits(), c.visits_per_word * kWords) << c.order;
    EXPECT_GT(typed.visits(), 0u) << c.order << ": the count is not on in this build";
    std::printf("%-26s %9zu visits, %.2f a word\n",
                c.order,
                typed.visits(),
                static_cast<double>(typed.visits()) / kWords);
  }
}

// The entries and records visited in building `words` with every
// allocation failing from the sort's scratch on, the tree's walks included;
// checks that the count is on and that the tree is sound.
std::size_t VisitsWithoutTheScratch(const std::vector<std::string>& words, const char* order) {
  Tree tree;
  EntryChain typed;
  for (const std::string& word : words) typed.Append(tree.slabs().Make(std::string(word), "m"));
  {
    MemoryRunsOut out(1);
    typed.BuildInto(tree);
  }
  EXPECT_GT(typed.visits(), 0u) << order << ": the count is not on in this build";
  EXPECT_TRUE(InspectTree(tree).sound()) << order;
  return tree.visits() + typed.visits();
}

// Without memory for the sort's scratch, words typed in order, in reverse or
// as runs of copies are still linked with one step a word: hung one by one,
// each would walk the whole chain built before it.
TEST(BuildCost, WordsTypedInOrderTakeOneStepEachWithoutTheScratch) {
  const std::vector<std::string> ascending = Ascending();
  std::vector<std::string> copies(kWords);
  for (std::size_t n = 0; n < kWords; ++n) copies[n] = ascending[n / 10];
  const struct {
    const char* order;
    std::vector<std::string> words;
  } cases[] = {
      {"ascending", Ascending()},
      {"descending", Descending()},
      {"ascending runs of copies", copies},
      {"one word only", std::vector<std::string>(kWords, "same")},
  };
  for (const auto& c : cases) {
    EXPECT_LE(VisitsWithoutTheScratch(c.words, c.order), 2 * kWords) << c.order;
  }
}

// n times the bits of n: the budget of a build that sorts.
std::size_t NLogN(std::size_t n) {
  return n * static_cast<std::size_t>(std::ceil(std::log2(static_cast<double>(n))));
}

// Without the scratch, words nearly in order, that one-by-one hanging or a
// check for an order typed exactly would each walk the chain for, are sorted
// in the chain itself: n log n steps.
TEST(BuildCost, NearlySortedWordsTakeNLogNStepsWithoutTheScratch) {
  const std::vector<std::string> ascending = Ascending();
  std::vector<std::string> copies(kWords);
  for (std::size_t n = 0; n < kWords; ++n) copies[n] = ascending[n / 7 + 1];
  std::vector<std::string> smallest_last = copies;
  smallest_last.back() = "a";
  std::vector<std::string> middle_first = Ascending();
  std::rotate(middle_first.begin(),
              middle_first.begin() + kWords / 2,
              middle_first.begin() + kWords / 2 + 1);
  std::vector<std::string> reversed_copies(copies.rbegin(), copies.rend());
  reversed_copies.back() = "x";
  const struct {
    const char* order;
    std::vector<std::string> words;
  } cases[] = {
      {"runs of 7 copies, the smallest typed last", smallest_last},
      {"ascending, the middle word typed first", middle_first},
      {"descending runs of copies, the greatest typed last", reversed_copies},
  };
  for (const auto& c : cases) {
    const std::size_t visits = VisitsWithoutTheScratch(c.words, c.order);
    EXPECT_LE(visits, 2 * NLogN(kWords)) << c.order;
    std::printf(
        "%-52s %9zu visits, %.2f a word\n", c.order, visits, static_cast<double>(visits) / kWords);
  }
}

// Words each the prefix of the next, a, aa, aaa, ..., typed in no order:
// the sort parts them all at the longest, not one a pass, so its visits stay
// within n log n although the words hold n * n / 2 bytes.
TEST(BuildCost, APrefixLadderSortsInNLogNSteps) {
  constexpr std::size_t kRungs = 3000;
  std::vector<std::string> ladder;
  for (std::size_t n = 1; n <= kRungs; ++n) ladder.emplace_back(n, 'a');
  std::shuffle(ladder.begin(), ladder.end(), std::mt19937(14));
  Tree tree;
  EntryChain typed;
  for (const std::string& word : ladder) typed.Append(tree.slabs().Make(std::string(word), "m"));
  typed.BuildInto(tree);
  EXPECT_LE(typed.visits(), 2 * NLogN(kRungs));
  EXPECT_GT(typed.visits(), 0u) << "the count is not on in this build";
  EXPECT_TRUE(InspectTree(tree).sound());
  std::printf("a ladder of %zu rungs: %zu visits, %.2f a word\n",
              kRungs,
              typed.visits(),
              static_cast<double>(typed.visits()) / kRungs);
}

}  // namespace
