// Freeing a tree frees every entry, whatever its shape: the freeing cuts a
// bushy tree into parts until they run out, rotates after that, and frees
// one-sided entries at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "allocations.h"
#include "support.h"

namespace {

std::vector<std::string> Numbered(std::size_t count) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string number = std::to_string(i);
    words.push_back("w" + std::string(6 - number.size(), '0') + number);
  }
  return words;
}

// The words in the order that builds a complete tree: each range's middle
// before its two halves.
void Balanced(const std::vector<std::string>& sorted, std::size_t begin, std::size_t end,
              std::vector<std::string>& order) {
  if (begin >= end) return;
  const std::size_t middle = begin + (end - begin) / 2;
  order.push_back(sorted[middle]);
  Balanced(sorted, begin, middle, order);
  Balanced(sorted, middle + 1, end, order);
}

TEST(Release, FreesEveryEntryOfEveryShape) {
  const std::vector<std::string> sorted = Numbered(5000);
  std::vector<std::string> shuffled = sorted;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
  std::vector<std::string> balanced;
  Balanced(sorted, 0, sorted.size(), balanced);
  std::vector<std::string> descending(sorted.rbegin(), sorted.rend());
  std::vector<std::string> zigzag;
  for (std::size_t low = 0, high = sorted.size(); low < high;) {
    zigzag.push_back(sorted[low++]);
    if (low < high) zigzag.push_back(sorted[--high]);
  }
  const struct {
    const char* shape;
    const std::vector<std::string>& words;
  } cases[] = {
      {"random", shuffled},
      {"complete", balanced},
      {"ascending chain", sorted},
      {"descending chain", descending},
      {"zigzag", zigzag},
  };
  for (const auto& c : cases) {
    const std::size_t live = LiveAllocations();
    TreeOf(c.words).reset();
    EXPECT_EQ(LiveAllocations(), live) << c.shape;
  }
}

}  // namespace
