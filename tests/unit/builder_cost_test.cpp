// What building costs, counted rather than timed: the entries the builder
// visits, for 100,000 words in each order that matters. A builder that
// walks from the root for every entry gives the same tree, so only this
// count tells it apart: on sorted words it visits n * n / 2 entries,
// billions, where the finger visits a few per word. The count is checked
// as the words go in, so such a builder fails after a few thousand words,
// in milliseconds. This binary is built with the builder's counting on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "builder.h"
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

// Sorted, then 3% of the words each moved to a random place, near or far.
std::vector<std::string> NearlySorted() {
  std::vector<std::string> words = Ascending();
  std::mt19937 rng(11);
  std::uniform_int_distribution<std::size_t> place(0, kWords - 1);
  for (std::size_t moved = 0; moved < kWords * 3 / 100; ++moved) {
    const std::size_t from = place(rng);
    const std::size_t to = place(rng);
    std::string word = std::move(words[from]);
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(from));
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(to), std::move(word));
  }
  return words;
}

std::vector<std::string> Shuffled() {
  std::vector<std::string> words = Ascending();
  std::shuffle(words.begin(), words.end(), std::mt19937(12));
  return words;
}

TEST(BuilderCost, VisitsNoMoreThanAFewTimesNLogNEntriesInAnyOrder) {
  // Words in no order take about 1.4 n log2 n visits, as a walk from the
  // root would: the finger saves little there, and must not cost more.
  const double n_log_n = kWords * std::log2(static_cast<double>(kWords));
  const auto budget = static_cast<std::size_t>(3 * n_log_n);
  const struct {
    const char* order;
    std::vector<std::string> words;
  } cases[] = {
      {"ascending", Ascending()},
      {"descending", Descending()},
      {"nearly sorted", NearlySorted()},
      {"random", Shuffled()},
  };
  for (const auto& c : cases) {
    Tree tree;
    TreeBuilder builder;
    std::size_t taken = 0;
    for (const std::string& word : c.words) {
      builder.Take(tree.slabs().Make(std::string(word), "m"));
      ++taken;
      if (builder.visits() > budget) break;
    }
    tree.root() = builder.Finish();
    EXPECT_LE(builder.visits(), budget)
        << c.order << ": " << builder.visits() << " visits after " << taken << " of " << kWords
        << " words, more than " << budget;
    EXPECT_GT(builder.visits(), 0u) << c.order << ": the count is not on in this build";
    std::printf("%-14s %9zu visits, %.2f n log2 n\n",
                c.order,
                builder.visits(),
                static_cast<double>(builder.visits()) / n_log_n);
  }
}

}  // namespace
