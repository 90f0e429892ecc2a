// Where the line editor's prompt and line lie on the screen, counted in the
// terminal's rows and columns, so that a redraw can go back to their start;
// and the columns that shown text takes, which the list of completions is
// laid out by.
#pragma once

#include <cstddef>
#include <string_view>

namespace editor {

// The columns a terminal takes to show `shown`, text without controls, by
// the character widths of the locale: 0 for a combining mark, 2 for a wide
// character, 1 for a control shown as a code point; a byte that is not part
// of valid UTF-8 (a character of a single-byte character set) takes one.
std::size_t ColumnsOf(std::string_view shown);

// The columns libedit takes to show `characters` from `column` on, by its
// rules: a tab up to the next multiple of 8, a control character as ^X, a
// printable one by its width in the locale (0 for a combining mark, 2 for a
// wide character), any other as \U+XXXX.
std::size_t EditorColumns(std::wstring_view characters, std::size_t column = 0);

// The rows between the start of `head` (lines of the prompt, each ending
// "\r\n", as the editor draws them above the line) and the row of a cursor
// that lies `column` columns into the line, on a terminal `width` columns
// wide that wraps every line at its width, as a terminal that reflows its
// lines does after a resize.
std::size_t RowsAbove(std::string_view head, std::size_t column, std::size_t width);

}  // namespace editor
