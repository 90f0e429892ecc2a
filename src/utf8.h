// What makes a sequence of bytes valid UTF-8: shared by the display rule for
// stored text and the line editor, which both take such bytes apart.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the valid UTF-8 sequence that starts `bytes`, or 0 when its
// first byte starts none: a stray continuation byte, a cut-off sequence, an
// overlong form, a surrogate, a value past U+10FFFF, or 0xF8 to 0xFF.
inline std::size_t Utf8Length(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  std::size_t length = 0;
  unsigned char low = 0x80;   // the bounds of the second byte, which rule out
  unsigned char high = 0xbf;  // overlong forms, surrogates and values past U+10FFFF
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (at(i) < 0x80 || at(i) > 0xbf) return 0;
  }
  return length;
}
