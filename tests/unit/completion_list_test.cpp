// The list of completions as readline lays it out: columns across the
// terminal, the words in order down the columns.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "editor/completion_list.h"

namespace {

// Under a UTF-8 locale for its lifetime, as the editor runs, so that
// characters have their widths.
class Utf8Locale {
 public:
  Utf8Locale()
      : before_(std::setlocale(LC_CTYPE, nullptr)),
        taken_(std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) {}
  ~Utf8Locale() { std::setlocale(LC_CTYPE, before_.c_str()); }
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;
  bool taken() const { return taken_; }  // false where the C library has no C.UTF-8

 private:
  std::string before_;
  bool taken_;
};

TEST(CompletionList, ColumnsAcrossTheWidthAndWordsDownTheColumns) {
  const Utf8Locale locale;
  if (!locale.taken()) GTEST_SKIP() << "no C.UTF-8 locale";
  const struct {
    std::vector<std::string> words;
    std::size_t width;
    std::string list;
  } cases[] = {
      {{"cherry", "chestnut"}, 100, "cherry    chestnut\r\n"},
      {{"a", "bb", "ccc"}, 80, "a    bb   ccc\r\n"},
      // five words two columns wide: three rows, filled down
      {{"w1", "w2", "w3", "w4", "w5"}, 9, "w1  w4\r\nw2  w5\r\nw3\r\n"},
      // a row that would fill the width exactly has one column less
      {{"w1", "w2", "w3", "w4"}, 8, "w1\r\nw2\r\nw3\r\nw4\r\n"},
      {{"w1", "w2", "w3", "w4"}, 12, "w1  w3\r\nw2  w4\r\n"},
      {{"w1", "w2", "w3", "w4", "w5", "w6", "w7"}, 13, "w1  w4  w7\r\nw2  w5\r\nw3  w6\r\n"},
      // a word wider than the terminal: one column
      {{"longer-than-the-width", "x"}, 10, "longer-than-the-width\r\nx\r\n"},
      // widths as shown: a combining mark takes no column, a wide
      // character two, a control its caret notation
      {{"cafe\xcc\x81", "caf", "x"}, 40, "cafe\xcc\x81  caf   x\r\n"},
      {{"\xe6\x97\xa5", "ab", "c"}, 40, "\xe6\x97\xa5  ab  c\r\n"},
      {{"a\x1b", "b", "c"}, 40, "a^[  b    c\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(editor::CompletionList(c.words, c.width), c.list) << c.words.front();
  }
}

TEST(CompletionList, ManyWordsFillEveryColumnButTheLast) {
  const Utf8Locale locale;
  if (!locale.taken()) GTEST_SKIP() << "no C.UTF-8 locale";
  std::vector<std::string> words;
  for (int n = 0; n < 150; ++n) words.push_back("w" + std::to_string(1000 + n));
  // 5 columns of 7 at 40: 30 rows, each row's words 30 apart
  const std::string list = editor::CompletionList(words, 40);
  EXPECT_EQ(list.substr(0, list.find('\r')), "w1000  w1030  w1060  w1090  w1120");
  EXPECT_EQ(list.substr(list.rfind('\n', list.size() - 3) + 1),
            "w1029  w1059  w1089  w1119  w1149\r\n");
  EXPECT_EQ(editor::ListAllQuestion(150), "Display all 150 possibilities? (y or n)");
}

}  // namespace
