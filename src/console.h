// The console: every byte the program reads from standard input or writes to
// standard output goes through here.
//
// Output is buffered and flushed whenever a read needs more input than is
// buffered, that is before the program may wait for the operating system, so
// a person at a terminal sees each prompt before typing, while a piped session
// is read and written in large blocks.
//
// A read that finds no input left fails, and so does every read after it; the
// same happens when standard input cannot be read, and once standard output
// can no longer be written, since the dialogue is then lost. RunEnded() tells
// the caller that the run must end.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// Start-up: unties the standard streams from each other and from C stdio.
void Prepare();

// Reads one whitespace-delimited token into `token`; the whitespace after it
// stays unread. False when no token is left.
bool ReadToken(std::string& token);

// Skips whitespace and takes exactly one character. False when none is left.
bool ReadChar(char& answer);

// Reads a decimal integer: optional sign, then digits; what follows stays
// unread. Empty when no int can be read there (no digit, or out of range):
// the rest of that token is then discarded, and if that used up the input,
// the read counts as failed (see RunEnded).
std::optional<int> ReadChoice();

// True once a read has failed: the input has ended or output is lost.
bool RunEnded();

void Write(std::string_view text);
void WriteBlanks(std::size_t count);

// Flushes everything written; returns the exit status for the run: 0, or 1
// when standard input could not be read or standard output written.
int Finish();

}  // namespace console
