// Typed bytes and the line editor's wide characters, each way.
//
// libedit edits wide characters. Typed bytes are decoded here rather than by
// libedit, which would drop any byte that is not valid UTF-8: such a byte
// becomes a code point of its own, U+DC00 plus the byte (a lone surrogate,
// which valid UTF-8 never yields), and turns back into the same byte. So
// AppendNarrow of Widen(bytes) gives back `bytes` for any bytes, and no typed
// byte is lost.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace editor {

// The character that starts `bytes`, which is not empty; `used` is set to
// the number of bytes it takes.
wchar_t DecodeCharacter(std::string_view bytes, std::size_t& used);

// The characters of `bytes`.
std::wstring Widen(std::string_view bytes);

// Appends the bytes of `characters` to `bytes`: UTF-8 (as PutUtf8 writes
// it, U+FFFD for a value UTF-8 cannot carry), except that a byte kept as a
// character of its own turns back into that byte.
void AppendNarrow(std::wstring_view characters, std::string& bytes);

}  // namespace editor
