#include "line_reader.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "terminal_modes.h"
#include "typed_line.h"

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
    const long put = ::write(STDOUT_FILENO, text.data(), text.size());
    if (put > 0) {
      text.remove_prefix(static_cast<std::size_t>(put));
    } else if (put < 0 && console::WouldBlock(errno)) {
      pollfd ready{STDOUT_FILENO, POLLOUT, 0};
      ::poll(&ready, 1, -1);
    } else if (put == 0 || errno != EINTR) {
      return;
    }
  }
}

// After a stop and fg the line is shown again on the row the cursor is on,
// where the shell left it.
void AfterSignal() {
  terminal_modes::TakeResize();  // a line without cursor motion needs nothing
  if (!terminal_modes::TakeRedraw()) return;
  std::string shown = "\r" + reader->prompt;
  reader->line.Show(shown);
  WriteAll(shown);
}

// The console's LineEditor: shows `prompt`, then reads keys until a line is
// entered; completion is not offered.
long ReadLine(std::string_view prompt, const console::CompletionSource&, std::string& line) {
  reader->prompt = prompt;
  reader->line.Clear();
  terminal_modes::TakeRedraw();  // the line is drawn whole anyway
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
    if (terminal_modes::WaitForInput(AfterSignal) < 0) return -1;
    char block[1 << 12];
    const long got = ::read(STDIN_FILENO, block, sizeof block);
    if (got > 0) {
      reader->keys.append(block, static_cast<std::size_t>(got));
    } else if (got == 0) {
      return 0;  // the terminal hung up
    } else if (errno != EINTR && !console::WouldBlock(errno)) {
      return -1;
    }
  }
}

}  // namespace

// The terminal's line mode and its echo are off and the reader echoes
// instead; signals (Ctrl-C, Ctrl-Z) and the conversion of Enter to a line
// feed stay the terminal's. Between lines the mode stays so: what is typed
// or pasted while the program is busy then waits unechoed and whole, rather
// than meeting the line buffer.
console::LineEditor StartLineReader(bool utf8) {
  if (!terminal_modes::Keep()) return nullptr;
  termios modes;
  if (::tcgetattr(STDIN_FILENO, &modes) != 0) return nullptr;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  if (::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes) != 0) return nullptr;
  reader.emplace(Reader{TypedLine(utf8), {}, {}});
  return ReadLine;
}

// Linux's line buffer holds 4,096 bytes: a longer line is cut to its first
// 4,095 and the line break, the same 4,096 bytes as a line of exactly 4,095.
std::function<long(char* into, std::size_t room)> NotingCutLines(
    std::function<long(char* into, std::size_t room)> read) {
  termios modes;
  if (::tcgetattr(STDIN_FILENO, &modes) != 0 || (modes.c_lflag & ICANON) == 0) return read;
  return [read = std::move(read)](char* into, std::size_t room) {
    constexpr long kLineBuffer = 4096;
    const long got = read(into, room);
    if (got == kLineBuffer && into[got - 1] == '\n') {
      std::fputs(
          "dictionary: a typed line filled the terminal's line buffer of 4,095 bytes "
          "and may have been cut there\n",
          stderr);
    }
    return got;
  };
}
