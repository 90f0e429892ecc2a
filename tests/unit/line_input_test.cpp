// Whether lines typed at a terminal are edited: what the terminal must be
// for the editor to start.
#include <gtest/gtest.h>

#include <string>

#include "editor/line_input.h"

namespace {

int started = 0;  // how many times the scripted editor was started

editor::LineReader StartScripted() {
  ++started;
  return [](std::string_view, const CompletionSource&, std::string&) { return 0L; };
}

TEST(ReaderFor, TheEditorStartsOnlyWhereTheTerminalCanTakeIt) {
  const struct {
    editor::Terminal terminal;
    bool edited;
  } cases[] = {
      {{true, true, true, "xterm"}, true},
      {{true, true, true, "screen-256color"}, true},
      {{false, true, true, "xterm"}, false},  // input from a pipe or a file
      {{true, false, true, "xterm"}, false},  // output to a pipe or a file
      {{true, true, false, "xterm"}, false},  // a character set other than UTF-8
      {{true, true, true, "dumb"}, false},
      {{true, true, true, ""}, false},  // TERM not set
  };
  for (const auto& c : cases) {
    started = 0;
    const editor::LineReader reader = editor::ReaderFor(c.terminal, StartScripted);
    EXPECT_EQ(reader != nullptr, c.edited) << c.terminal.term;
    EXPECT_EQ(started, c.edited ? 1 : 0) << c.terminal.term;
    EXPECT_EQ(editor::ReaderFor(c.terminal, nullptr), nullptr);  // a build without the editor
  }
}

}  // namespace
