// A line typed at a terminal without cursor motion: what each key does to
// the line and what is written back for the terminal to show it.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "editor/echoed_line.h"

namespace {

using editor::EchoedLine;

struct Typed {
  EchoedLine::Outcome outcome;
  std::string bytes;  // the line
  std::string echo;   // all that was written back
  std::string left;   // the keys not taken
};

// Types `keys` into a fresh line, handing them over in pieces of `piece`
// bytes, as reads from the terminal may cut them, until an outcome other
// than kMore.
Typed Type(const std::string& keys, bool utf8 = true, std::size_t piece = 1 << 20) {
  EchoedLine line(utf8);
  Typed typed{EchoedLine::Outcome::kMore, "", "", ""};
  std::string unread;
  for (std::size_t at = 0; at < keys.size() || !unread.empty(); at += piece) {
    unread.append(keys, std::min(at, keys.size()), piece);
    std::string_view view = unread;
    typed.outcome = line.Take(view, typed.echo);
    unread = std::string(view);
    if (typed.outcome != EchoedLine::Outcome::kMore || at >= keys.size()) break;
  }
  typed.bytes = line.Bytes();
  typed.left = unread;
  return typed;
}

const std::string kRubOut = "\b \b";  // erases one column

std::string RubOut(std::size_t columns) {
  return std::string(columns, '\b') + std::string(columns, ' ') + std::string(columns, '\b');
}

TEST(EchoedLine, KeysEditTheLineAndTheEchoShowsIt) {
  using O = EchoedLine::Outcome;
  const struct {
    std::string keys;
    O outcome;
    std::string bytes;
    std::string echo;
  } cases[] = {
      {"abc\n", O::kLine, "abc", "abc\n"},
      {"abc\r", O::kLine, "abc", "abc\n"},  // Enter where the terminal leaves CR as it is
      {"abc", O::kMore, "abc", "abc"},
      {"", O::kMore, "", ""},
      // Backspace, as DEL or Ctrl-H; on an empty line it does nothing.
      {"abc\x7f\n", O::kLine, "ab", "abc" + kRubOut + "\n"},
      {"ab\x08\x08\x08x\n", O::kLine, "x", "ab" + kRubOut + kRubOut + "x\n"},
      // Ctrl-U: the whole line.
      {"ab c\x15z\n", O::kLine, "z", "ab c" + kRubOut + kRubOut + kRubOut + kRubOut + "z\n"},
      {"\x15\n", O::kLine, "", "\n"},
      // Ctrl-W: the word before the end and the blanks after it; a word is
      // anything but blanks.
      {"ab c/d:e\x17\n",
       O::kLine,
       "ab ",
       "ab c/d:e" + RubOut(1) + RubOut(1) + RubOut(1) + RubOut(1) + RubOut(1) + "\n"},
      {"ab  \x17\n", O::kLine, "", "ab  " + kRubOut + kRubOut + kRubOut + kRubOut + "\n"},
      {"\x17x\n", O::kLine, "x", "x\n"},
      // Ctrl-D: the end of input on an empty line only.
      {"\x04", O::kEnd, "", ""},
      {"ab\x15\x04", O::kEnd, "", "ab" + kRubOut + kRubOut},
      {"ab\x04\n", O::kLine, "ab", "ab\n"},
      // Other control bytes are part of the line, shown in caret notation,
      // and erased as wide as they were shown; Tab shows as a blank.
      {"a\x1b[D\n", O::kLine, "a\x1b[D", "a^[[D\n"},
      {"a\x1b\x7f\n", O::kLine, "a", "a^[" + RubOut(2) + "\n"},
      {std::string("a\0b\n", 4), O::kLine, std::string("a\0b", 3), "a^@b\n"},
      {"a\tb\x7f\x7f\n", O::kLine, "a", "a b" + kRubOut + kRubOut + "\n"},
      // UTF-8: one character is erased whole; C1 controls and bytes that
      // are not UTF-8 are shown as the listings show them.
      {"caf\xc3\xa9\x7f\n", O::kLine, "caf", "caf\xc3\xa9" + kRubOut + "\n"},
      {"a\xc2\x9b\x7f\n", O::kLine, "a", "a<U+009B>" + RubOut(8) + "\n"},
      {"a\xff\x7f\n", O::kLine, "a", "a<FF>" + RubOut(4) + "\n"},
      {"\xe2\x82x\n", O::kLine, "\xe2\x82x", "<E2><82>x\n"},           // cut off by a byte
      {"\xe0\x80\xaf\n", O::kLine, "\xe0\x80\xaf", "<E0><80><AF>\n"},  // overlong
  };
  for (const auto& c : cases) {
    for (std::size_t piece : {std::size_t{1} << 20, std::size_t{1}}) {
      const Typed typed = Type(c.keys, true, piece);
      const std::string what =
          ::testing::PrintToString(c.keys) + " in pieces of " + std::to_string(piece);
      EXPECT_EQ(typed.outcome, c.outcome) << what;
      EXPECT_EQ(typed.bytes, c.bytes) << what;
      EXPECT_EQ(typed.echo, c.echo) << what;
      EXPECT_EQ(typed.left, "") << what;
    }
  }
}

// Keys after Enter, or after Ctrl-D that ends the input, are left for the
// next line; so is a character cut off at the end of what was read.
TEST(EchoedLine, LeavesWhatFollowsTheLine) {
  EXPECT_EQ(Type("ab\ncd\n").left, "cd\n");
  EXPECT_EQ(Type("\x04rest").left, "rest");
  const Typed cut = Type("ab\xe2\x82");
  EXPECT_EQ(cut.outcome, EchoedLine::Outcome::kMore);
  EXPECT_EQ(cut.bytes, "ab");
  EXPECT_EQ(cut.echo, "ab");
  EXPECT_EQ(cut.left, "\xe2\x82");
  EXPECT_EQ(Type("ab\xe2\x82\xac\n", true, 3).bytes, "ab\xe2\x82\xac");
}

// Under a character set other than UTF-8 every byte is a character, and
// only 0x80 to 0x9F are not shown as they are.
TEST(EchoedLine, OtherCharacterSetsTakeBytes) {
  const Typed typed = Type("\xe9\x9b\x7f\xe2\n", false);
  EXPECT_EQ(typed.bytes, "\xe9\xe2");
  EXPECT_EQ(typed.echo, "\xe9<9B>" + RubOut(4) + "\xe2\n");
  EXPECT_EQ(Type("\xe2\x82", false).left, "");  // nothing is waited for
}

// A line of any length is kept whole, past the terminal's 4,095 bytes.
TEST(EchoedLine, KeepsALongLineWhole) {
  const std::string word(20000, 'w');
  const Typed typed = Type(word + "\n", true, 4095);
  EXPECT_EQ(typed.outcome, EchoedLine::Outcome::kLine);
  EXPECT_EQ(typed.bytes, word);
}

// Show draws the line again as it was echoed; Clear starts the next one.
TEST(EchoedLine, ShowsTheLineAgain) {
  EchoedLine line(true);
  std::string keys = "a\x1b\tcaf\xc3\xa9\xff";
  std::string_view view = keys;
  std::string echo;
  line.Take(view, echo);
  std::string shown;
  line.Show(shown);
  EXPECT_EQ(shown, "a^[ caf\xc3\xa9<FF>");
  EXPECT_EQ(shown, echo);
  line.Clear();
  shown.clear();
  line.Show(shown);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(line.Bytes(), "");
}

// A character that takes two columns is erased as two, where the C library
// knows the widths of UTF-8 characters.
TEST(EchoedLine, ErasesWideCharactersWhole) {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  const Typed typed = Type("\xe6\x97\xa5\x7f\n");  // 日
  std::setlocale(LC_CTYPE, before.c_str());
  EXPECT_EQ(typed.bytes, "");
  EXPECT_EQ(typed.echo, "\xe6\x97\xa5" + RubOut(2) + "\n");
}

}  // namespace
