// What Tab completes from at a terminal: the stored words that start with a
// prefix (found by word_range), as the line editor takes them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Words offered to complete a prefix typed at a terminal.
struct Completions {
  std::vector<std::string> words;  // the first distinct matches in order, at most the cap asked for
  std::size_t count = 0;           // how many distinct matches there are in all
  std::string common;              // the longest prefix that every match shares
};

// The completions of `prefix`, listing at most `cap` words.
using CompletionSource = std::function<Completions(std::string_view prefix, std::size_t cap)>;
