// Reading tokens, characters and menu choices from standard input.
#include <gtest/gtest.h>

#include "console.h"
#include "support.h"

namespace {

TEST(ReadChoice, AsAStandardIntegerRead) {
  const struct {
    std::string typed;
    std::optional<int> choice;
    bool ended;
    std::string unread;
  } cases[] = {
      {"5\n", 5, false, "\n"},
      {"  \t\r\n 7 x", 7, false, " x"},
      {"+5 ", 5, false, " "},
      {"007 ", 7, false, " "},
      {"-0 ", 0, false, " "},
      {"-3 ", -3, false, " "},
      {"5abc\n", 5, false, "abc\n"},
      {"12abc", 12, false, "abc"},
      {"2147483647 ", 2147483647, false, " "},
      {"-2147483648 ", -2147483647 - 1, false, " "},
      {"5", 5, false, ""},  // a number that ends the input is still read
      // no int there: the rest of the token goes, and the pass selects nothing
      {"abc def", std::nullopt, false, " def"},
      {"--1 x", std::nullopt, false, " x"},
      {"- 5", std::nullopt, false, " 5"},
      {"2147483648 x", std::nullopt, false, " x"},
      {"99999999999abc\n", std::nullopt, false, "\n"},
      {"-2147483649\n", std::nullopt, false, "\n"},
      // ... unless that used up the input
      {"", std::nullopt, true, ""},
      {" \n\t", std::nullopt, true, ""},
      {"-", std::nullopt, true, ""},
      {"99999999999", std::nullopt, true, ""},
      {"abc", std::nullopt, true, ""},
  };
  for (const auto& c : cases) {
    ScriptedConsole console(c.typed);
    EXPECT_EQ(console::ReadChoice(), c.choice) << '"' << c.typed << '"';
    EXPECT_EQ(console::RunEnded(), c.ended) << '"' << c.typed << '"';
    EXPECT_EQ(console.Unread(), c.unread) << '"' << c.typed << '"';
  }
}

TEST(ReadToken, TakesOneTokenOfAnyBytesAndLeavesTheWhitespaceAfterIt) {
  const struct {
    std::string typed;
    std::string token;
    std::string unread;
  } cases[] = {
      {"word rest", "word", " rest"},
      {"\r\n\t\v\f word\r\n", "word", "\r\n"},
      {"x", "x", ""},
      {std::string("a\0b c", 5), std::string("a\0b", 3), " c"},
      {"\xc3\xa9t\xe9\xff\x80 ", "\xc3\xa9t\xe9\xff\x80", " "},
  };
  for (const auto& c : cases) {
    ScriptedConsole console(c.typed);
    std::string token;
    EXPECT_TRUE(console::ReadToken(token));
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(console.Unread(), c.unread);
    EXPECT_FALSE(console::RunEnded());
  }
}

TEST(ReadToken, ATokenOfTenMegabytes) {
  std::string huge(10 << 20, 'q');
  ScriptedConsole console(" " + huge + "\n");
  std::string token;
  EXPECT_TRUE(console::ReadToken(token));
  EXPECT_EQ(token, huge);
}

TEST(Reads, FailForEverOnceTheInputHasEnded) {
  ScriptedConsole console("last");
  std::string token;
  char answer = 0;
  EXPECT_TRUE(console::ReadToken(token));
  EXPECT_FALSE(console::RunEnded());
  EXPECT_FALSE(console::ReadChar(answer));
  EXPECT_TRUE(console::RunEnded());
  EXPECT_FALSE(console::ReadToken(token));
  EXPECT_EQ(console::ReadChoice(), std::nullopt);
}

TEST(ReadChar, TakesExactlyOneCharacterAfterWhitespace) {
  ScriptedConsole console(" \r\n yes");
  char answer = 0;
  EXPECT_TRUE(console::ReadChar(answer));
  EXPECT_EQ(answer, 'y');
  EXPECT_EQ(console.Unread(), "es");
}

TEST(Reads, FailOnceOutputIsLost) {
  ScriptedConsole console("1 2 3");
  std::cout.setstate(std::ios::badbit);
  char answer = 0;
  EXPECT_FALSE(console::ReadChar(answer));
  EXPECT_TRUE(console::RunEnded());
  EXPECT_EQ(console::Finish(), 1);
}

TEST(WriteBlanks, WritesExactlyTheCount) {
  for (std::size_t count : {0u, 1u, 63u, 64u, 65u, 700u}) {
    ScriptedConsole console;
    console::WriteBlanks(count);
    EXPECT_EQ(console.TakePrinted(), std::string(count, ' '));
  }
}

}  // namespace
