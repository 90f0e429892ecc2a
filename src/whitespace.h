// The whitespace that separates the tokens the program reads: shared by the
// console, which reads tokens, and the line editor, whose word keys act on
// the same words.
#pragma once

// True for whitespace: space, tab, line feed, vertical tab, form feed or
// carriage return. Takes a byte or a character code; any other value is not.
constexpr bool IsSpace(long c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
