// The conversions between a Windows console's UTF-16 and the program's
// UTF-8, and the choice of the code page to put back: pure functions, so
// they run on every system, while the console itself is reached only on
// Windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console_text.h"

namespace {

using platform::ConsoleInputDecoder;
using platform::ConsoleOutputEncoder;

// What `typed` gives, taken as the console's line input hands it over, one
// piece after another: the UTF-8, and whether the input has ended.
struct Typed {
  std::string text;
  bool ended = false;
};
Typed TakeTyped(const std::vector<std::u16string>& pieces) {
  ConsoleInputDecoder typed;
  Typed got;
  for (const std::u16string& piece : pieces) {
    std::string out(ConsoleInputDecoder::Room(piece.size()), '\0');
    out.resize(typed.Take(piece, out.data()));
    got.text += out;
  }
  got.ended = typed.Ended();
  return got;
}

// What the bytes written as `pieces` show, as UTF-16.
std::u16string TakeShown(const std::vector<std::string>& pieces) {
  ConsoleOutputEncoder shown;
  std::u16string got;
  for (const std::string& piece : pieces) {
    std::u16string out(ConsoleOutputEncoder::Room(piece.size()), u'\0');
    out.resize(shown.Take(piece, out.data()));
    got += out;
  }
  return got;
}

TEST(ConsoleText, TypedUtf16BecomesUtf8) {
  struct Case {
    const char* what;
    std::vector<std::u16string> pieces;
    std::string text;
    bool ended;
  };
  const Case cases[] = {
      {"ASCII with the console's line end", {u"1\r\n"}, "1\r\n", false},
      {"two and three bytes",
       {u"\u00e9t\u00e9 \u20ac\r\n"},
       "\xc3\xa9t\xc3\xa9 \xe2\x82\xac\r\n",
       false},
      {"a surrogate pair: four bytes", {u"\U0001F600\r\n"}, "\xf0\x9f\x98\x80\r\n", false},
      {"a pair split between two reads",
       {u"a\xd83d", u"\xde00\r\n"},
       "a\xf0\x9f\x98\x80\r\n",
       false},
      {"a lone low surrogate", {u"\xde00x"}, "\xef\xbf\xbdx", false},
      {"a lone high surrogate before a letter", {u"\xd83dx"}, "\xef\xbf\xbdx", false},
      {"a lone high surrogate at the end of a read", {u"\xd83d", u"x"}, "\xef\xbf\xbdx", false},
      {"the greatest code point", {u"\U0010FFFF"}, "\xf4\x8f\xbf\xbf", false},
      {"NUL and other control units pass as they are",
       {std::u16string(u"\0\x1b\x7f", 3)},
       std::string("\0\x1b\x7f", 3),
       false},
      {"Ctrl-Z at the start of the input ends it", {u"\x1a\r\n", u"more\r\n"}, "", true},
      {"Ctrl-Z at the start of a later line ends it",
       {u"1\r\n", u"\x1a\r\n", u"2\r\n"},
       "1\r\n",
       true},
      {"Ctrl-Z inside a line is a byte", {u"a\x1a\r\n"}, "a\x1a\r\n", false},
      {"Ctrl-Z after a read cut inside a line is a byte",
       {u"ab", u"\x1a\r\n"},
       "ab\x1a\r\n",
       false},
      {"an empty read changes nothing", {u"a\r\n", u"", u"\x1a"}, "a\r\n", true},
  };
  for (const Case& c : cases) {
    const Typed got = TakeTyped(c.pieces);
    EXPECT_EQ(got.text, c.text) << c.what;
    EXPECT_EQ(got.ended, c.ended) << c.what;
  }
}

TEST(ConsoleText, WrittenUtf8BecomesUtf16) {
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    std::u16string shown;
  };
  const Case cases[] = {
      {"ASCII and line feeds", {"Enter your Choice : \n"}, u"Enter your Choice : \n"},
      {"two, three and four bytes",
       {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
       u"\u00e9\u20ac\U0001F600"},
      {"a sequence split between writes at every byte",
       {"\xf0", "\x9f", "\x98", "\x80", "\xe2\x82", "\xac"},
       u"\U0001F600\u20ac"},
      {"a stray continuation byte", {"a\x80z"}, u"a\ufffdz"},
      {"bytes that are never UTF-8", {"\xc0\xc1\xf5\xff"}, u"\ufffd\ufffd\ufffd\ufffd"},
      {"a sequence cut short by a letter", {"\xe2\x82z"}, u"\ufffdz"},
      {"a sequence cut short by another start", {"\xc3\xc3\xa9"}, u"\ufffd\u00e9"},
      {"an overlong form", {"\xe0\x80\x80"}, u"\ufffd\ufffd\ufffd"},
      {"a surrogate encoded as UTF-8", {"\xed\xa0\x80"}, u"\ufffd\ufffd\ufffd"},
      {"past the greatest code point", {"\xf4\x90\x80\x80"}, u"\ufffd\ufffd\ufffd\ufffd"},
      {"the greatest code point", {"\xf4\x8f\xbf\xbf"}, u"\U0010FFFF"},
      {"NUL passes", {std::string("a\0b", 3)}, std::u16string(u"a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(TakeShown(c.pieces), c.shown) << c.what;
}

// Every code point, written as UTF-8 in pieces of every length, reads back
// as the same code point typed as UTF-16: the two conversions agree.
TEST(ConsoleText, EveryCodePointRoundTrips) {
  std::u16string all;
  for (char32_t code = 1; code <= 0x10ffff; ++code) {
    if (code >= 0xd800 && code <= 0xdfff) continue;
    if (code == 0x1a) continue;  // would end the typed input at its start
    if (code >= 0x10000) {
      all += static_cast<char16_t>(0xd800 + ((code - 0x10000) >> 10));
      all += static_cast<char16_t>(0xdc00 + ((code - 0x10000) & 0x3ff));
    } else {
      all += static_cast<char16_t>(code);
    }
  }
  const Typed utf8 = TakeTyped({all});
  ASSERT_FALSE(utf8.ended);
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4093}}) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < utf8.text.size(); at += piece)
      pieces.push_back(utf8.text.substr(at, piece));
    EXPECT_TRUE(TakeShown(pieces) == all) << "pieces of " << piece << " bytes";
  }
}

TEST(ConsoleText, CodePagePutBackUnlessItWasUtf8) {
  EXPECT_EQ(platform::CodePageToRestore(850), 850u);
  EXPECT_EQ(platform::CodePageToRestore(1252), 1252u);
  EXPECT_EQ(platform::CodePageToRestore(platform::kUtf8CodePage), 0u);
  EXPECT_EQ(platform::CodePageToRestore(0), 0u);  // no console
}

}  // namespace
