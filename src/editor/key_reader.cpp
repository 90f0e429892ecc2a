#include "editor/key_reader.h"

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "editor/echoed_line.h"
#include "platform/posix/terminal.h"
#include "platform/standard_streams.h"

namespace editor {
namespace {

struct Reader {
  EchoedLine line;
  std::string keys;    // read from the terminal and not yet taken
  std::string prompt;  // of the line being read
};

std::optional<Reader> reader;

// Writes all of `text` to standard output. What cannot be written is
// dropped: the console meets the same failure at its next write.
void WriteAll(std::string_view text) {
  while (!text.empty()) {
    const long put = platform::WriteStandardOutput(text.data(), text.size());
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
void AfterSignal(platform::Asked asked) {
  if (asked != platform::Asked::kRedraw) return;
  std::string shown = "\r" + reader->prompt;
  reader->line.Show(shown);
  WriteAll(shown);
}

// The console's LineReader: shows `prompt`, then reads keys until a line is
// entered; completion is not offered.
long ReadLine(std::string_view prompt, Answer, const CompletionSource&, std::string& line) {
  reader->prompt = prompt;
  reader->line.Clear();
  platform::ForgetRedraw();  // the line is drawn whole anyway
  std::string echo(prompt);
  line.clear();
  while (true) {
    std::string_view keys = reader->keys;
    const EchoedLine::Outcome outcome = reader->line.Take(keys, echo);
    reader->keys.erase(0, reader->keys.size() - keys.size());
    WriteAll(echo);
    echo.clear();
    if (outcome == EchoedLine::Outcome::kEnd) return 0;
    if (outcome == EchoedLine::Outcome::kLine) {
      line = reader->line.Bytes();
      line.push_back('\n');
      return static_cast<long>(line.size());
    }
    char block[1 << 12];
    const long got = platform::ReadKeys(block, sizeof block, AfterSignal);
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
  if (!platform::TakeOverTerminal() || !platform::ReadKeyByKey()) return nullptr;
  reader.emplace(Reader{EchoedLine(utf8), {}, {}});
  return ReadLine;
}

}  // namespace editor
