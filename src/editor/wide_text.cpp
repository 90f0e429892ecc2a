/*
 * Converts between bytes and wide characters without loss. DecodeCharacter takes one character,
 * Widen repeats it to the end of the bytes, and AppendNarrow reverses both, telling kept bytes by
 * their range above kByteBase.
 */
#include "editor/wide_text.h"

#include "utf8.h"

namespace editor {
namespace {

constexpr wchar_t kByteBase = 0xdc00;

// The range starts at 0x80 because an ASCII byte is valid UTF-8 and decodes as itself.
bool IsByteOfItsOwn(wchar_t c) { return c >= kByteBase + 0x80 && c <= kByteBase + 0xff; }

}  // namespace

wchar_t DecodeCharacter(std::string_view bytes, std::size_t& used) {
  used = Utf8Length(bytes);
  if (used == 0) {
    used = 1;
    return static_cast<wchar_t>(kByteBase + static_cast<unsigned char>(bytes[0]));
  }
  return static_cast<wchar_t>(Utf8Decode(bytes, used));
}

std::wstring Widen(std::string_view bytes) {
  std::wstring wide;
  for (std::size_t used = 0; !bytes.empty(); bytes.remove_prefix(used)) {
    wide.push_back(DecodeCharacter(bytes, used));
  }
  return wide;
}

void AppendNarrow(std::wstring_view characters, std::string& bytes) {
  for (const wchar_t character : characters) {
    const auto c = static_cast<unsigned long>(character);
    // This test has to come first: byte E9, kept as U+DCE9, must turn back into E9, but the branch
    // for values below 0x10000 would write three bytes.
    if (IsByteOfItsOwn(character)) {
      bytes.push_back(static_cast<char>(c - kByteBase));
    } else if (c < 0x80) {
      bytes.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // U+00E9 becomes C3 A9: its top bits give C0 | 3, its low six 80 | 29.
      bytes.push_back(static_cast<char>(0xc0 | (c >> 6)));
      bytes.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
      bytes.push_back(static_cast<char>(0xe0 | (c >> 12)));
      bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      bytes.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
      bytes.push_back(static_cast<char>(0xf0 | (c >> 18)));
      bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
      bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      bytes.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
  }
}

}  // namespace editor
