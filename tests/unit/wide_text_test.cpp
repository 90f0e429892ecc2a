// Typed bytes to the line editor's wide characters and back: valid UTF-8
// becomes its code points, every other byte a character of its own, and no
// byte is lost either way.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor/wide_text.h"
#include "utf8.h"

namespace {

std::string Narrow(const std::wstring& wide) {
  std::string bytes;
  editor::AppendNarrow(wide, bytes);
  return bytes;
}

TEST(WideText, ValidUtf8IsItsCodePointsAndAnyOtherByteACharacterOfItsOwn) {
  const struct {
    std::string bytes;
    std::wstring wide;
  } cases[] = {
      {"", L""},
      {"abc", L"abc"},
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
      {"\x7f", L"\x7f"},
      {"h\xc3\xa9", L"h\u00e9"},
      {"\xe6\x97\xa5", L"\u65e5"},
      {"\xf0\x9f\x98\x80", L"\U0001F600"},
      {"\xf4\x8f\xbf\xbf", L"\U0010FFFF"},
      {"e\xcc\x81", L"e\u0301"},                          // a combining mark is a character
      {"\xc2\x9b", L"\u009b"},                            // so is a C1 control
      {"\xff", L"\xdcff"},                                // no character starts with 0xFF
      {"\x80", L"\xdc80"},                                // a stray continuation byte
      {"\xc3", L"\xdcc3"},                                // a sequence cut off
      {"\xc3z", L"\xdcc3z"},                              // ... by a byte that cannot go on
      {"\xc0\xaf", L"\xdcc0\xdcaf"},                      // an overlong form
      {"\xed\xb2\x80", L"\xdced\xdcb2\xdc80"},            // a surrogate's encoding
      {"\xf4\x90\x80\x80", L"\xdcf4\xdc90\xdc80\xdc80"},  // past U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(editor::Widen(c.bytes), c.wide) << testing::PrintToString(c.bytes);
    EXPECT_EQ(Narrow(c.wide), c.bytes) << testing::PrintToString(c.bytes);
  }
}

TEST(WideText, DecodingOneCharacterTellsHowManyBytesItTook) {
  const struct {
    std::string bytes;
    wchar_t character;
    std::size_t used;
  } cases[] = {
      {"ab", L'a', 1},
      {"\xc3\xa9x", L'\u00e9', 2},
      {"\xe6\x97\xa5", L'\u65e5', 3},
      {"\xf0\x9f\x98\x80", L'\U0001F600', 4},
      {"\xe6\x97", L'\xdce6', 1},  // cut off: the lead byte alone
      {"\xfe", L'\xdcfe', 1},
  };
  for (const auto& c : cases) {
    std::size_t used = 0;
    EXPECT_EQ(editor::DecodeCharacter(c.bytes, used), c.character);
    EXPECT_EQ(used, c.used);
  }
}

// A character that UTF-8 cannot carry, which libedit could hand back only
// if it made one up, narrows to U+FFFD; the bytes kept as characters of
// their own, U+DC80 to U+DCFF, are the only surrogates that narrow to
// anything else.
TEST(WideText, WhatUtf8CannotCarryNarrowsToTheReplacementCharacter) {
  const std::string replacement = "\xef\xbf\xbd";
  for (const wchar_t character :
       {L'\xd800', L'\xdbff', L'\xdc00', L'\xdc7f', L'\xdd00', L'\xdfff'}) {
    EXPECT_EQ(Narrow(std::wstring(1, character)), replacement) << static_cast<long>(character);
  }
  if constexpr (sizeof(wchar_t) == 4) {
    EXPECT_EQ(Narrow(std::wstring(1, static_cast<wchar_t>(0x110000))), replacement);
  }
  EXPECT_EQ(Narrow(L"\xdc80\xdcff"), "\x80\xff");
}

// PutUtf8 writes every Unicode scalar value as the sequence that decodes to
// it again, of the length its range takes.
TEST(Utf8, EveryCodePointIsWrittenAsTheSequenceThatDecodesToIt) {
  for (char32_t code = 0; code <= 0x10ffff; ++code) {
    if (code == 0xd800) code = 0xe000;  // the surrogates: no scalar values
    char bytes[4];
    const auto length = static_cast<std::size_t>(PutUtf8(code, bytes) - bytes);
    const std::size_t expected = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    const std::string_view written(bytes, length);
    ASSERT_EQ(length, expected) << code;
    ASSERT_EQ(Utf8Length(written), length) << code;
    ASSERT_EQ(Utf8Decode(written, length), code) << code;
  }
}

// Any bytes at all come back as they went in: random runs weighted towards
// the bytes that begin and continue multi-byte sequences.
TEST(WideText, AnyBytesComeBackWhole) {
  std::mt19937 random(21);
  const unsigned char kinds[] = {
      0x00, 0x41, 0x7f, 0x80, 0xbf, 0xc2, 0xdf, 0xe0, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff};
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const std::size_t length = random() % 12;
    for (std::size_t i = 0; i < length; ++i) {
      const unsigned char near = kinds[random() % sizeof kinds];
      bytes.push_back(static_cast<char>(random() % 2 == 0 ? near : random() % 256));
    }
    EXPECT_EQ(Narrow(editor::Widen(bytes)), bytes) << testing::PrintToString(bytes);
  }
}

}  // namespace
