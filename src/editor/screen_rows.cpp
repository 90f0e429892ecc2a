#include "editor/screen_rows.h"

#include <cwchar>
#include <cwctype>

#include "utf8.h"

namespace editor {

std::size_t ColumnsOf(std::string_view shown) {
  std::size_t columns = 0;
  while (!shown.empty()) {
    const std::size_t used = Utf8Length(shown);
    if (used == 0) {  // a byte of another character set: one column
      columns += 1;
      shown.remove_prefix(1);
      continue;
    }
    const int width = ::wcwidth(static_cast<wchar_t>(Utf8Decode(shown, used)));
    columns += width < 0 ? 1 : static_cast<std::size_t>(width);
    shown.remove_prefix(used);
  }
  return columns;
}

std::size_t EditorColumns(std::wstring_view characters, std::size_t column) {
  const std::size_t start = column;
  for (const wchar_t c : characters) {
    if (c == L'\t') {
      column = (column / 8 + 1) * 8;
    } else if (c < 0x100 && std::iswcntrl(static_cast<wint_t>(c))) {
      column += 2;
    } else if (std::iswprint(static_cast<wint_t>(c))) {
      const int width = ::wcwidth(c);
      column += width < 0 ? 0 : static_cast<std::size_t>(width);
    } else {
      column += c > 0xffff ? 8 : 7;
    }
  }
  return column - start;
}

std::size_t RowsAbove(std::string_view head, std::size_t column, std::size_t width) {
  if (width == 0) return 0;
  std::size_t rows = column / width;
  for (std::size_t end; (end = head.find("\r\n")) != std::string_view::npos;) {
    const std::size_t columns = ColumnsOf(head.substr(0, end));
    // An empty line still takes a row. Otherwise the division rounds up: at width 80, 80 columns
    // take one row and 81 take two.
    rows += columns == 0 ? 1 : (columns + width - 1) / width;
    head.remove_prefix(end + 2);
  }
  return rows;
}

}  // namespace editor
