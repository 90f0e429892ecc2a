// Where the editor's prompt and line lie on the screen: the columns libedit
// takes for characters, and the rows from the prompt's start to the cursor.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "editor/screen_rows.h"

namespace {

TEST(ScreenRows, ColumnsAsLibeditShowsCharacters) {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  const struct {
    std::wstring characters;
    std::size_t column;
    std::size_t columns;
  } cases[] = {
      {L"abc", 0, 3},
      {L"a\tb", 0, 9},     // the tab reaches column 8
      {L"\tb", 5, 4},      // ... from column 5, three columns
      {L"a\x01", 0, 3},    // ^A
      {L"a\x7f", 0, 3},    // ^?
      {L"\x9b", 0, 2},     // a C1 control
      {L"e\u0301", 0, 1},  // a combining mark takes none
      {L"\u65e5\u672c", 0, 4},
      {L"\xdcff", 0, 7},  // a byte of its own, \U+DCFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(editor::EditorColumns(c.characters, c.column), c.columns)
        << testing::PrintToString(c.characters);
  }
  std::setlocale(LC_CTYPE, before.c_str());
}

TEST(ScreenRows, RowsFromThePromptsStartToTheCursor) {
  const struct {
    std::string head;
    std::size_t column;
    std::size_t width;
    std::size_t rows;
  } cases[] = {
      {"", 0, 80, 0},
      {"", 79, 80, 0},
      {"", 80, 80, 1},
      {"", 105, 50, 2},
      {" Enter your Choice : \r\n", 1, 120, 1},
      {" Enter your Choice : \r\n", 1, 10, 3},  // the prompt's line wraps too
      {"\r\nabc\r\n", 0, 80, 2},                // an empty line takes a row
      {"1234567890\r\n", 0, 10, 1},             // a line as wide as the terminal takes one
  };
  for (const auto& c : cases) {
    EXPECT_EQ(editor::RowsAbove(c.head, c.column, c.width), c.rows)
        << testing::PrintToString(c.head) << " " << c.column << " at " << c.width;
  }
}

}  // namespace
