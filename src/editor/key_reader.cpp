#include "editor/key_reader.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "editor/terminal_modes.h"
#include "editor/typed_line.h"
#include "platform/posix/would_block.h"

namespace editor {
namespace {

struct Reader {
  TypedLine line;
  std::string keys;    // read from the terminal and not yet taken
  std::string prompt;  // of the line being read
};

std::optional<Reader> reader;

// Writes all of `text` to standard output. What cannot be written is
// dropped: the console meets the same failure at its next write.
void WriteAll(std::string_view text) {
  while (!text.empty()) {
    const long put = platform::WriteWaiting(STDOUT_FILENO, text.data(), text.size());
    if (put > 0) {
      text.remove_prefix(static_cast<std::size_t>(put));
    } else if (put == 0 || errno != EINTR) {
      return;
    }
  }
}

// After a stop and fg the prompt and the line are shown again from the row
// the cursor is on, where the shell left it. A resize needs nothing: a line
// without cursor motion is never drawn again where it was.
void AfterSignal(Asked asked) {
  if (asked != Asked::kRedraw) return;
  std::string shown = "\r" + reader->prompt;
  reader->line.Show(shown);
  WriteAll(shown);
}

// The console's LineReader: shows `prompt`, then reads keys until a line is
// entered; completion is not offered.
long ReadLine(std::string_view prompt, Answer, const CompletionSource&, std::string& line) {
  reader->prompt = prompt;
  reader->line.Clear();
  ForgetRedraw();  // the line is drawn whole anyway
  std::string echo(prompt);
  line.clear();
  while (true) {
    std::string_view keys = reader->keys;
    const TypedLine::Outcome outcome = reader->line.Take(keys, echo);
    reader->keys.erase(0, reader->keys.size() - keys.size());
    WriteAll(echo);
    echo.clear();
    if (outcome == TypedLine::Outcome::kEnd) return 0;
    if (outcome == TypedLine::Outcome::kLine) {
      line = reader->line.Bytes();
      line.push_back('\n');
      return static_cast<long>(line.size());
    }
    char block[1 << 12];
    const long got = ReadKeys(block, sizeof block, AfterSignal);
    if (got <= 0) return got;  // 0: the terminal hung up
    reader->keys.append(block, static_cast<std::size_t>(got));
  }
}

}  // namespace

// The terminal's line mode and its echo are off and the reader echoes
// instead; signals (Ctrl-C, Ctrl-Z) and the conversion of Enter to a line
// feed stay the terminal's. Between lines the mode stays so: what is typed
// or pasted while the program is busy then waits unechoed and whole, rather
// than meeting the line buffer.
LineReader StartKeyReader(bool utf8) {
  if (!TakeOverTerminal()) return nullptr;
  termios modes;
  if (::tcgetattr(STDIN_FILENO, &modes) != 0) return nullptr;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  if (::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes) != 0) return nullptr;
  reader.emplace(Reader{TypedLine(utf8), {}, {}});
  return ReadLine;
}

}  // namespace editor
