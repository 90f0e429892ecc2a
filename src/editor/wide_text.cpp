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
    if (IsByteOfItsOwn(character)) {
      bytes.push_back(static_cast<char>(character - kByteBase));
      continue;
    }
    char utf8[4];
    bytes.append(utf8, PutUtf8(static_cast<char32_t>(character), utf8));
  }
}

}  // namespace editor
