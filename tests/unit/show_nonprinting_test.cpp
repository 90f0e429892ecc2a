// How stored bytes are shown at a terminal, under a UTF-8 locale and under
// any other: a table of bytes stored and shown.
#include <gtest/gtest.h>

#include <string>

#include "show_nonprinting.h"

namespace {

// What ShowNonprinting gives for `stored`. No byte is shown as more than eight, so
// more than that is a rule that runs away: it is cut off there, cheaply, and
// fails the test.
std::string Shown(const std::string& stored, bool utf8) {
  struct Runaway {};
  const std::size_t bound = 8 * stored.size();
  std::string shown;
  try {
    display::ShowNonprinting(stored, utf8, [&](std::string_view piece) {
      shown.append(piece);
      if (shown.size() > bound) throw Runaway{};
    });
  } catch (const Runaway&) {
    ADD_FAILURE() << "more than " << bound << " bytes shown for " << stored.size();
  }
  return shown;
}

TEST(ShowNonprinting, NoStoredByteReachesTheTerminalAsAControl) {
  const struct {
    std::string stored;
    std::string utf8;   // shown under a UTF-8 locale
    std::string other;  // shown under any other
  } cases[] = {
      {"plain", "plain", "plain"},
      {"", "", ""},
      // Control bytes: caret notation in both.
      {"emu\x1b[Dx", "emu^[[Dx", "emu^[[Dx"},
      {std::string("a\0b", 3), "a^@b", "a^@b"},
      {"\x01\x1f\x7f", "^A^_^?", "^A^_^?"},
      // Valid UTF-8 as it is; only bytes 0x80 to 0x9f are shown otherwise.
      {"caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9"},
      {"\xc2\xa0\xe2\x82\xac", "\xc2\xa0\xe2\x82\xac", "\xc2\xa0\xe2<82>\xac"},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", "\xf0<9F><98><80>"},
      {"\xed\x9f\xbf\xf4\x8f\xbf\xbf",
       "\xed\x9f\xbf\xf4\x8f\xbf\xbf",
       "\xed<9F>\xbf\xf4<8F>\xbf\xbf"},
      // The C1 code points, such as the one-character CSI.
      {"\xc2\x9b"
       "2J",
       "<U+009B>2J",
       "\xc2<9B>2J"},
      {"ca\xc2\x9dt", "ca<U+009D>t", "ca\xc2<9D>t"},
      {"\xc2\x80\xc2\x9f", "<U+0080><U+009F>", "\xc2<80>\xc2<9F>"},
      // Bytes that are no part of valid UTF-8, each in hex.
      {"\x80", "<80>", "<80>"},     // a stray continuation
      {"a\xbf", "a<BF>", "a\xbf"},  // another
      {"\xe2\x82"
       "a",
       "<E2><82>a",
       "\xe2<82>a"},                                                 // cut off by a byte
      {"\xe2\x82", "<E2><82>", "\xe2<82>"},                          // cut off by the end
      {"\xf0\x9f\x98", "<F0><9F><98>", "\xf0<9F><98>"},              // cut off, four bytes
      {"\xc3\x1b", "<C3>^[", "\xc3^["},                              // cut off by a control
      {"\xc0\xaf\xc1\xbf", "<C0><AF><C1><BF>", "\xc0\xaf\xc1\xbf"},  // overlong, two bytes
      {"\xe0\x80\xaf", "<E0><80><AF>", "\xe0<80>\xaf"},              // overlong, three
      {"\xf0\x8f\xbf\xbf", "<F0><8F><BF><BF>", "\xf0<8F>\xbf\xbf"},  // overlong, four
      {"\xed\xa0\x80", "<ED><A0><80>", "\xed\xa0<80>"},              // a surrogate
      {"\xf4\x90\x80\x80", "<F4><90><80><80>", "\xf4<90><80><80>"},  // past U+10FFFF
      {"\xf5\xf8\xfe\xff", "<F5><F8><FE><FF>", "\xf5\xf8\xfe\xff"},  // never in UTF-8
      {"\xc3\xa9\xff\xc3\xa9", "\xc3\xa9<FF>\xc3\xa9", "\xc3\xa9\xff\xc3\xa9"},  // resumes after
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(c.stored, true), c.utf8) << ::testing::PrintToString(c.stored);
    EXPECT_EQ(Shown(c.stored, false), c.other) << ::testing::PrintToString(c.stored);
  }
}

// What is shown never holds a control byte or a C1 code point, whatever was
// stored: every byte value after every other.
TEST(ShowNonprinting, NoByteValueLeavesAControl) {
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const std::string stored{static_cast<char>(first), static_cast<char>(second)};
      for (bool utf8 : {true, false}) {
        const std::string shown = Shown(stored, utf8);
        for (std::size_t i = 0; i < shown.size(); ++i) {
          const auto byte = static_cast<unsigned char>(shown[i]);
          ASSERT_FALSE(byte < 0x20 || byte == 0x7f) << first << ' ' << second;
          if (!utf8) {
            ASSERT_FALSE(byte >= 0x80 && byte <= 0x9f) << first << ' ' << second;
          }
          if (utf8 && byte == 0xc2 && i + 1 < shown.size()) {
            ASSERT_GT(static_cast<unsigned char>(shown[i + 1]), 0x9f) << first << ' ' << second;
          }
        }
      }
    }
  }
}

}  // namespace
