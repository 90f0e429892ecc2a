// The operating system's side of the console: standard input and output,
// read and written as the console needs them, and whether each is a
// terminal. One side for POSIX systems (posix/) and one for Windows
// (windows/); the build compiles the one for its target.
#pragma once

#include <cstddef>

namespace platform {

// Sets the standard streams up for the run; called once, first thing, before
// anything is read or written. On POSIX systems nothing is needed. On
// Windows: the standard streams in binary mode, so that bytes pass as they
// are, line feeds alone; and, at a console, its output code page set to
// UTF-8 for the run, and put back at the end.
void PrepareStandardStreams();

// One read of standard input: the number of bytes put into `into` (at most
// `room`, which is at least 1), 0 at the end of input, or -1 with errno set.
// Waits for input, whatever the stream was handed over as (a launcher may
// hand over a descriptor that does not block). At a Windows console: the
// console's own line input reads and edits each line, which comes as UTF-8,
// and Ctrl-Z at the start of a line ends the input.
long ReadStandardInput(char* into, std::size_t room);

// One write to standard output of the first bytes of `from`: the number
// written, at least 1 when `size` is, or -1 with errno set. At a Windows
// console, the bytes are UTF-8 shown as such.
long WriteStandardOutput(const char* from, std::size_t size);

// Whether standard input, and standard output, is a terminal (at Windows, a
// console).
bool StandardInputIsTerminal();
bool StandardOutputIsTerminal();

}  // namespace platform
