// How lines typed at a terminal are read: the line editor's room, as the
// console sees it. The console asks a LineReader for one line after a
// prompt and knows nothing else of the editor; what the terminal is, and
// whether its lines are edited, read key by key or read as from a pipe, is
// decided here.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "completions.h"
#include "editor/byte_read.h"

namespace editor {

// The kind of answer that the read asking for a line takes, as the dialogue
// tells the console. The line editor keeps one history for each kind but
// the one character, which it does not record: Up at the menu gives the
// choice made last, not the word typed before it.
enum class Answer {
  kCharacter,  // one character (y or n, 1 or 2)
  kChoice,     // the menu's choice
  kWord,       // a word, whatever it is typed for
  kMeaning,    // a meaning
};
inline constexpr int kAnswerKinds = 4;  // the values of Answer

// Reads one line typed at the terminal: shows `prompt` (the last line
// written before the read; see console.cpp) above the line in progress, at
// its start and at every redraw, lets the person edit the line (Tab
// completing from `complete` when it is set and the reader completes, the
// history being that of `answer` where the reader keeps one) and puts the
// line, with its line break, into `line`. Returns the size of `line`, 0 at
// the end of input, or -1 with errno set: ENOMEM when memory ran out.
using LineReader = std::function<long(std::string_view prompt, Answer answer,
                                      const CompletionSource& complete, std::string& line)>;

// What starts the line editor on the terminal of standard input and output:
// null in a build without one. The editor it makes reads with libedit.
using Starter = LineReader (*)();

// What starts the key reader (key_reader.h) for a terminal whose
// character set is UTF-8 or not.
using KeyReaderStarter = LineReader (*)(bool utf8);

// What the program reads its terminal with. Tests and the benchmark give
// neither: they read a terminal as a pipe, and leave its modes alone.
struct Readers {
  Starter start_editor = nullptr;               // the line editor: null in a build without it
  KeyReaderStarter start_key_reader = nullptr;  // the key reader, where the editor is off
};

// What the program's terminal is, looked at once at start-up.
struct Terminal {
  bool input = false;     // standard input is a terminal
  bool output = false;    // standard output is a terminal
  bool utf8 = false;      // the locale counts as UTF-8 (looked at for a terminal only)
  bool editable = false;  // ... and the C library decodes UTF-8 in it, as the editor needs
  std::string term;       // TERM, empty when it is not set
};

// The terminal of this run. When standard output is a terminal, the
// character type category of the locale is taken from the environment (see
// terminal_locale.h): it decides how stored bytes are shown and whether the
// editor can decode what is typed; nothing else the program does depends on
// it.
Terminal ThisTerminal();

// How the lines typed at a terminal come to the console.
struct Input {
  LineReader lines;  // when set, lines come from it
  ByteRead bytes;    // else bytes come from this, as from a pipe
};

// The input for `terminal`, read by `read` as from a pipe unless `readers`
// has better: where both standard streams are terminals, the line editor
// when TERM is set and not "dumb" and the C library decodes UTF-8 (under any
// other character set the editor would drop the bytes above 0x7F) and when
// it starts (an unknown TERM starts none); else the key reader, so that a
// line longer than the terminal's line buffer is read whole. Where only
// standard input is a terminal, and `readers` has the key reader, the
// terminal reads the line itself, and `read` is wrapped to say on standard
// error a line that the terminal may have cut (cut_lines.h).
Input ReaderFor(const Terminal& terminal, const Readers& readers, ByteRead read);

}  // namespace editor
