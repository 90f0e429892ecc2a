// What makes a sequence of bytes valid UTF-8, and the one encoder of a code
// point as UTF-8: shared by the display rule for stored text, the line
// editor and the Windows console's text, which take such bytes apart and
// make them.
#pragma once

#include <cstddef>
#include <string_view>

// The number of bytes in a sequence that `lead` starts: 2 to 4 for a byte
// that can begin a valid multi-byte sequence, else 1 (an ASCII byte, a
// continuation byte, 0xC0 and 0xC1, which only begin overlong forms, and
// 0xF5 to 0xFF, which begin only values past U+10FFFF or nothing).
constexpr std::size_t Utf8LeadLength(unsigned char lead) {
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 1;
}

constexpr bool IsUtf8Continuation(unsigned char value) { return (value & 0xc0) == 0x80; }

// The range the byte after `lead` must fall in for a valid sequence: any
// continuation byte, narrowed after the leads whose sequences would
// otherwise include overlong forms, surrogates or values past U+10FFFF.
struct Utf8Range {
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
};
constexpr Utf8Range Utf8SecondByteRange(unsigned char lead) {
  Utf8Range range;
  if (lead == 0xe0) range.low = 0xa0;
  if (lead == 0xed) range.high = 0x9f;
  if (lead == 0xf0) range.low = 0x90;
  if (lead == 0xf4) range.high = 0x8f;
  return range;
}

// The length of the valid UTF-8 sequence that starts `bytes`, or 0 when its
// first byte starts none: a stray continuation byte, a cut-off sequence, an
// overlong form, a surrogate, a value past U+10FFFF, or 0xF8 to 0xFF. An
// ASCII byte counts as a sequence of one.
inline std::size_t Utf8Length(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  const std::size_t length = Utf8LeadLength(lead);
  if (length == 1) return 0;
  const Utf8Range second = Utf8SecondByteRange(lead);
  if (bytes.size() < length || at(1) < second.low || at(1) > second.high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsUtf8Continuation(at(i))) return 0;
  }
  return length;
}

// The code point that stands for one that cannot be had: U+FFFD, the
// replacement character.
inline constexpr char32_t kReplacementCharacter = 0xfffd;

// Writes `code` as UTF-8 at `out`, which has room for 4 bytes, and returns
// the byte after it. A value that UTF-8 cannot carry, a surrogate (U+D800 to
// U+DFFF) or one past U+10FFFF, is written as U+FFFD, the replacement
// character.
inline char* PutUtf8(char32_t code, char* out) {
  if ((code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) code = kReplacementCharacter;
  const auto put = [&out](char32_t value) { *out++ = static_cast<char>(value); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xc0 | code >> 6);
    put(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    put(0xe0 | code >> 12);
    put(0x80 | (code >> 6 & 0x3f));
    put(0x80 | (code & 0x3f));
  } else {
    put(0xf0 | code >> 18);
    put(0x80 | (code >> 12 & 0x3f));
    put(0x80 | (code >> 6 & 0x3f));
    put(0x80 | (code & 0x3f));
  }
  return out;
}

// The code point of the valid sequence of `length` bytes (Utf8Length) that
// starts `bytes`.
inline char32_t Utf8Decode(std::string_view bytes, std::size_t length) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (length == 1) return lead;
  const unsigned char lead_bits = 0x7f >> length;  // 0x1f, 0x0f, 0x07
  auto code = static_cast<char32_t>(lead & lead_bits);
  for (std::size_t i = 1; i < length; ++i) {
    code = (code << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3fU);
  }
  return code;
}
