// A line that the terminal's own line buffer may have cut, said on standard
// error: for a terminal that reads the line itself, where the program cannot
// read it key by key (standard output is not the terminal, so the program
// cannot show the keys).
#pragma once

#include "editor/byte_read.h"

namespace editor {

// Wraps `read`, a read of standard input, so that a line that fills the
// terminal's line buffer is said on standard error to have been cut,
// perhaps, as the terminal gives no sign of it. Returns `read` itself where
// standard input is not a terminal in its line mode.
ByteRead NotingCutLines(ByteRead read);

}  // namespace editor
