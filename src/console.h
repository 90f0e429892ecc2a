// The console: every byte the program reads from standard input or writes to
// standard output goes through here.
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

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// Words offered to complete a prefix typed at a terminal.
struct Completions {
  std::vector<std::string> words;  // the first distinct matches in order, at most the cap asked for
  std::size_t count = 0;           // how many distinct matches there are in all
  std::string common;              // the longest prefix that every match shares
};
// The completions of `prefix`, listing at most `cap` words.
using CompletionSource = std::function<Completions(std::string_view prefix, std::size_t cap)>;

// A line editor at the terminal: shows `prompt`, lets the person edit one
// line (Tab completing from `complete` when it is set) and puts the line,
// with its line break, into `line`. Returns the size of `line`, 0 at the end
// of input, or -1 with errno set.
using LineEditor = std::function<long(std::string_view prompt, const CompletionSource& complete,
                                      std::string& line)>;

// Start-up: reads standard input and writes standard output. When standard
// output is a terminal, stored text is shown by the rule of WriteTyped for the
// character set of the locale. The program gives `start_editor` (tests do
// not): when standard input is a terminal too, input then comes from the line
// editor it makes if TERM is set, not "dumb" and known, and the character set
// is UTF-8 (the C locale counting as UTF-8), else from the line reader. Where
// only standard input is a terminal, the terminal reads the line, and a line
// it may have cut is said on standard error.
void Prepare(LineEditor (*start_editor)() = nullptr);

// Reads one whitespace-delimited token into `token`; the whitespace after it
// stays unread. False when no token is left.
bool ReadToken(std::string& token);
// The same, for a token that must be a stored word: when a line editor reads
// the line, Tab completes the typed prefix from `complete`.
bool ReadToken(std::string& token, const CompletionSource& complete);

// Skips whitespace and takes exactly one character. False when none is left.
bool ReadChar(char& answer);

// Reads a decimal integer: optional sign, then digits; what follows stays
// unread. Empty when no int can be read there (no digit, or out of range):
// the rest of that token is then discarded, and if that used up the input,
// the read counts as failed (see RunEnded).
std::optional<int> ReadChoice();

// True once the run must end: a read has failed, or standard input or output
// has failed.
bool RunEnded();

// True once a write has failed: whatever is written from then on is lost.
bool OutputLost();

// Writes the program's own text (prompts, labels) as it stands.
void Write(std::string_view text);
// Writes text that was typed in (a word or a meaning): as it is, or where
// control bytes are shown (see Prepare) by the rule of ShowTyped.
void WriteTyped(std::string_view text);
void WriteBlanks(std::size_t count);

// Records that the run ends for lack of memory.
void RunOutOfMemory();

// Flushes everything written; reports on standard error the failure that
// ended the run, if any, as one line "dictionary: ...". Returns the exit
// status: 0, or 1 after a failure.
int Finish();

// Where the console's bytes come from and go to. Both work as the POSIX
// calls do: they return the number of bytes moved, 0 for the end of input,
// or -1 with errno set.
struct Streams {
  std::function<long(char* into, std::size_t room)> read;
  std::function<long(const char* from, std::size_t size)> write;
  bool show_controls = false;  // write typed text by the rule of ShowTyped
  bool utf8 = false;           // ... for a terminal whose character set is UTF-8
  LineEditor edit = nullptr;   // when set, input comes from it rather than from `read`
};

// How typed text is shown at a terminal, so that no stored byte can act on
// it: hands `put` the text in pieces. Bytes 0x00 to 0x1F and 0x7F in caret
// notation (^@, ^[, ^?). With `utf8`, valid UTF-8 as it is but the C1 code
// points U+0080 to U+009F as <U+0080> to <U+009F>, and each byte that is not
// part of a valid UTF-8 sequence as <XX>; otherwise bytes 0x80 to 0x9F as
// <XX> and other bytes as they are.
void ShowTyped(std::string_view text, bool utf8,
               const std::function<void(std::string_view piece)>& put);

// Hands pending output to the current streams, then starts afresh on
// `streams`: nothing buffered, nothing ended, nothing failed. Prepare uses
// it for the standard streams; tests use it for scripted ones.
void Use(Streams streams);

// Hands pending output to the output stream now. The dialogue itself never
// needs this: reads and Finish do it.
void Flush();

// The input bytes already read from the stream but not yet taken.
std::string_view Buffered();

// True for the error of a call that would have had to wait: a descriptor
// that does not block (a launcher may hand the program one) was not ready.
bool WouldBlock(int error);

}  // namespace console
