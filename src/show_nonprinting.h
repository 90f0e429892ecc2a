// How text that was typed in is shown at a terminal, so that no stored byte
// can act on it: its nonprinting bytes in a notation that prints. The one
// rule, a pure function of the bytes and the terminal's character set. A
// leaf of its own: the console, the editor's echo and list of completions,
// and the refusal of an argument all show text by it.
#pragma once

#include <functional>
#include <string_view>

namespace display {

// Hands `put` the text in pieces, its nonprinting bytes in a notation that
// prints: bytes 0x00 to 0x1F and 0x7F in caret notation (^@, ^[, ^?). With
// `utf8`, valid UTF-8 as it is but the C1 code points U+0080 to U+009F as
// <U+0080> to <U+009F>, and each byte that is not part of a valid UTF-8
// sequence as <XX>; otherwise bytes 0x80 to 0x9F as <XX> and other bytes as
// they are.
void ShowNonprinting(std::string_view text, bool utf8,
                     const std::function<void(std::string_view piece)>& put);

}  // namespace display
