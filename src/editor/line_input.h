// How lines typed at a terminal are read: the line editor's room, as the
// console sees it. The console asks a LineReader for one line after a
// prompt and knows nothing else of the editor; what the terminal is, and
// whether its lines are edited, is decided here.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "completions.h"

namespace editor {

// Reads one line typed at the terminal: shows `prompt` (the last line
// written before the read; see console.cpp) above the line in progress, at
// its start and at every redraw, lets the person edit the line (Tab
// completing from `complete` when it is set) and puts the line, with its line
// break, into `line`. Returns the size of `line`, 0 at the end of input, or
// -1 with errno set: ENOMEM when memory ran out.
using LineReader = std::function<long(std::string_view prompt, const CompletionSource& complete,
                                      std::string& line)>;

// What starts the line editor on the terminal of standard input and output:
// null in a build without one. The editor it makes reads with libedit.
using Starter = LineReader (*)();

// What the program's terminal is, looked at once at start-up.
struct Terminal {
  bool input = false;   // standard input is a terminal
  bool output = false;  // standard output is a terminal
  bool utf8 = false;    // the character set of the locale is UTF-8 (looked at for a terminal only)
  std::string term;     // TERM, empty when it is not set
};

// The terminal of this run. When standard output is a terminal, the
// character type category of the locale is taken from the environment: it
// decides how stored bytes are shown and lets the editor handle UTF-8;
// nothing else the program does depends on it.
Terminal ThisTerminal();

// The reader for the lines typed at `terminal`: the one `start_editor` makes
// when both standard streams are terminals, TERM is set and not "dumb" and
// the character set is UTF-8 (under any other the editor would drop the
// bytes above 0x7F that it cannot decode); else null, and lines are read as
// from a pipe.
LineReader ReaderFor(const Terminal& terminal, Starter start_editor);

}  // namespace editor
