// The key reader: input typed at a terminal where the line editor is off
// (TERM dumb, unset or unknown, a character set the editor cannot decode, a
// build without libedit). It reads the terminal key by key rather than
// through the terminal's own line buffer, which holds 4,095 bytes and cuts a
// longer line, so a line of any length is read whole; EchoedLine says what
// the keys do.
#pragma once

#include "editor/line_input.h"

namespace editor {

// Takes the terminal on standard input out of its line mode for the rest of
// the run (its modes are put back at every ending, as platform/posix/terminal.h says)
// and returns the LineReader that reads a line from it; null when standard
// input is not a terminal. `utf8`: the terminal's character set is UTF-8.
LineReader StartKeyReader(bool utf8);

}  // namespace editor
