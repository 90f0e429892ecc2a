// The command line. The program takes no argument for its work; like every
// installed program it answers --help and --version, and it refuses anything
// else rather than start the menu as if nothing had been typed.
#pragma once

#include <optional>

// Answers a command line that asks for something other than a run: the help
// or the version on standard output (status 0, or 1 with "dictionary: write
// error: ..." on standard error when it cannot be written), or for any other
// argument the refusal on standard error (status 2). The first argument
// decides, but "--" ends the options, as on every POSIX command line: alone
// it is no argument, and the one after it is refused as itself. Empty when
// there is no argument: the run goes on. Never reads standard input.
std::optional<int> AnswerArguments(int argc, const char* const* argv);
