// Comparing large texts, such as the listings of long chains, so that a
// mismatch is reported in a few lines and costs no memory beyond the texts.
// EXPECT_EQ on two texts of many lines prints a line-by-line diff of them,
// whose working memory grows with the product of their line counts: for two
// listings of 100,000 lines, tens of gigabytes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace same_text_detail {

constexpr std::size_t kShownBytes = 120;

// The line of `text` that holds byte `at` (or that ends the text, when `at`
// is its end), from its start, without its line break, cut to kShownBytes.
inline std::string LineAt(const std::string& text, std::size_t at) {
  const std::size_t start = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;  // npos + 1 is 0
  const std::size_t end = std::min(text.find('\n', start), text.size());
  return text.substr(start, std::min(end - start, kShownBytes));
}

}  // namespace same_text_detail

// For EXPECT_PRED_FORMAT2 / ASSERT_PRED_FORMAT2: succeeds when the texts are
// equal; otherwise reports both sizes and the first line where they differ,
// with its number and the byte offset of the first difference.
inline ::testing::AssertionResult SameText(const char* actual_expr, const char* expected_expr,
                                           const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  const std::size_t common = std::min(actual.size(), expected.size());
  std::size_t at = 0;  // the first byte that differs, or the end of the shorter text
  while (at < common && actual[at] == expected[at]) ++at;
  const auto line = 1 + std::count(actual.data(), actual.data() + at, '\n');
  return ::testing::AssertionFailure()
         << actual_expr << " and " << expected_expr << " differ\n"
         << "  sizes: " << actual.size() << " and " << expected.size() << " bytes\n"
         << "  first difference at byte " << at << ", in line " << line << ":\n"
         << "    " << actual_expr << ": "
         << ::testing::PrintToString(same_text_detail::LineAt(actual, at)) << "\n"
         << "    " << expected_expr << ": "
         << ::testing::PrintToString(same_text_detail::LineAt(expected, at));
}
