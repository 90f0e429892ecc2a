// The line reader: input typed at a terminal where the line editor is off
// (TERM dumb, unset or unknown, a character set the editor cannot decode, a
// build without libedit). It reads the terminal key by key rather than
// through the terminal's own line buffer, which holds 4,095 bytes and cuts a
// longer line, so a line of any length is read whole; TypedLine says what
// the keys do.
#pragma once

#include <cstddef>
#include <functional>

#include "console.h"

// Takes the terminal on standard input out of its line mode for the rest of
// the run (its modes are put back at every ending) and returns the
// console's LineEditor that reads a line from it; null when standard input
// is not a terminal. `utf8`: the terminal's character set is UTF-8.
console::LineEditor StartLineReader(bool utf8);

// Where the terminal reads the line itself (standard output is not a
// terminal, so the program cannot show the keys): wraps `read`, a read of
// standard input, so that a line that fills the terminal's line buffer is
// said on standard error to have been cut, perhaps, as the terminal gives no
// sign of it. Returns `read` itself where the terminal is not in its line
// mode.
std::function<long(char* into, std::size_t room)> NotingCutLines(
    std::function<long(char* into, std::size_t room)> read);
