// The console: every byte of the dialogue, read from standard input or
// written to standard output, goes through here. At a terminal the line
// reader it is given (editor/line_input.h) reads the keys and shows them
// itself, and hands the console each line.
//
// Input is read in blocks into a buffer of the console's own, and the reads
// below are plain scans over it. Output is gathered in a second buffer. The
// one rule that ties them: refilling the input buffer first hands all pending
// output to standard output, since asking for more input may wait for the
// user. So a person at a terminal sees each prompt before typing, while a
// piped session is read and written in large blocks.
//
// A read that finds no input left fails, and so does every read after it.
// A failure of standard input or output (a read or write error) ends the run
// too: input is then treated as ended; after the first failed write nothing
// more is written, and a listing in progress stops. RunEnded() tells the
// caller that the run must end; Finish() reports the failure and gives the
// exit status.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "completions.h"
#include "editor/line_input.h"

namespace console {

// The most output gathered before it is handed on. Every hand-over is one
// write to standard output, and a write to a file costs much the same
// whatever its size up to a few hundred KiB, while a scripted session
// writes tens of bytes for each byte it reads: so output goes in blocks
// larger than the input's (64 KiB).
inline constexpr std::size_t kOutputBufferBytes = 1 << 18;

// Start-up: reads standard input and writes standard output. When standard
// output is a terminal, stored text is shown by the rule of WriteStored for
// the character set of the locale; lines typed at a terminal are read as
// editor::ReaderFor decides, with the `readers` the program has (tests give
// none, and read a terminal too as a pipe).
void Prepare(const editor::Readers& readers = {});

// Each read says what kind of answer it takes, so that a line editor keeps
// the lines typed for it in the history of that kind (editor::Answer).

// Reads a word: one whitespace-delimited token into `word`; the whitespace
// after it stays unread. False when no token is left.
bool ReadWord(std::string& word);
// The same, for a word that must be a stored one: when a line editor reads
// the line, Tab completes the typed prefix from `complete`.
bool ReadWord(std::string& word, const CompletionSource& complete);
// Reads a meaning, a token as ReadWord reads one.
bool ReadMeaning(std::string& meaning);

// Reads a one-character answer: skips whitespace and takes exactly one
// character. False when none is left.
bool ReadChar(char& answer);

// Reads the menu's choice, a decimal integer: optional sign, then digits;
// what follows stays unread. Empty when no int can be read there (no digit,
// or out of range): the rest of that token is then discarded, and if that
// used up the input, the read counts as failed (see RunEnded).
std::optional<int> ReadChoice();

// True once the run must end: a read has failed, or standard input or output
// has failed.
bool RunEnded();

// True once a write has failed: whatever is written from then on is lost.
bool OutputLost();

namespace detail {
// The output gathered and not yet handed to standard output, bytes[0,
// pending), kept where Write's common case, text that fits, is a copy made
// at the place of the call: the listings write four pieces an entry.
struct Output {
  std::size_t pending = 0;
  bool lost = false;  // a write has failed: nothing more is written
  std::array<char, kOutputBufferBytes> bytes;
};
extern Output output;
// Write, where the text does not fit in the room left or the output is lost.
void WriteOnward(std::string_view text);
}  // namespace detail

// Writes the program's own text (prompts, labels) as it stands.
inline void Write(std::string_view text) {
  detail::Output& out = detail::output;
  if (!text.empty() && text.size() <= out.bytes.size() - out.pending && !out.lost) {
    std::memcpy(out.bytes.data() + out.pending, text.data(), text.size());
    out.pending += text.size();
    return;
  }
  detail::WriteOnward(text);
}
// Writes stored text, typed in as a word or a meaning: as it is, or where
// nonprinting bytes are shown (see Prepare) by the rule of ShowNonprinting
// (show_nonprinting.h), so that no stored byte acts on the terminal.
void WriteStored(std::string_view text);
void WriteBlanks(std::size_t count);

// The console as the menu loop (menu.h) takes it: the reads and writes the
// loop makes, as one object. The benchmark's programs hand the loop objects
// of their own in its place.
struct Dialogue {
  static void Write(std::string_view text) { console::Write(text); }
  static std::optional<int> ReadChoice() { return console::ReadChoice(); }
  static bool ReadChar(char& answer) { return console::ReadChar(answer); }
  static bool RunEnded() { return console::RunEnded(); }
};

// Records that the run ends for lack of memory.
void RunOutOfMemory();

// Flushes everything written; reports on standard error the failure that
// ended the run, if any, as one line "dictionary: ...". Returns the exit
// status: 0, or 1 after a failure.
int Finish();

}  // namespace console
