#include "editor/completion_list.h"

#include <algorithm>

#include "editor/screen_rows.h"
#include "show_nonprinting.h"

namespace editor {

std::string ListAllQuestion(std::size_t count) {
  return "Display all " + std::to_string(count) + " possibilities? (y or n)";
}

std::string CompletionList(const std::vector<std::string>& words, std::size_t width) {
  std::vector<std::string> shown;
  shown.reserve(words.size());
  std::size_t widest = 0;
  std::vector<std::size_t> columns_of;
  columns_of.reserve(words.size());
  for (const std::string& word : words) {
    std::string text;
    display::ShowNonprinting(word, true, [&](std::string_view piece) { text.append(piece); });
    columns_of.push_back(ColumnsOf(text));
    widest = std::max(widest, columns_of.back());
    shown.push_back(std::move(text));
  }
  const std::size_t column = widest + 2;
  std::size_t across = width / column;
  if (across > 1 && across * column == width) --across;
  across = std::max<std::size_t>(across, 1);
  const std::size_t rows = (words.size() + across - 1) / across;
  std::string list;
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t at = row; at < words.size(); at += rows) {
      list.append(shown[at]);
      if (at + rows < words.size()) list.append(column - columns_of[at], ' ');
    }
    list.append("\r\n");
  }
  return list;
}

}  // namespace editor
