// The list of completions that a second Tab shows, laid out as readline
// lays it out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// Above this many matches, the person is asked before they are listed.
constexpr std::size_t kListedWithoutAsking = 100;

// The question asked before listing `count` matches.
std::string ListAllQuestion(std::size_t count);

// `words`, each shown by the display rule, in columns across a terminal
// `width` columns wide: each column as wide as the widest word and two
// blanks, as many columns as fit (a row that would fill the width exactly
// has one less, as the terminal would wrap it), and the words in order down
// the columns. Each row ends in "\r\n".
std::string CompletionList(const std::vector<std::string>& words, std::size_t width);

}  // namespace editor
