// How lines typed at a terminal are read: what the terminal must be for the
// editor to start, and where the key reader reads instead.
#include <gtest/gtest.h>

#include <string>

#include "editor/line_input.h"

namespace {

// What the scripted readers did, and what each reader gives when asked for
// a line: the editor's 1, the key reader's 2, so the one chosen is known.
int editors_started = 0;
int readers_started = 0;
bool editor_starts = true;  // false: as libedit where TERM is unknown
bool reader_utf8 = false;   // what the key reader was told of the character set

editor::LineReader StartScriptedEditor() {
  ++editors_started;
  if (!editor_starts) return nullptr;
  return [](std::string_view, editor::Answer, const CompletionSource&, std::string&) { return 1L; };
}

editor::LineReader StartScriptedKeyReader(bool utf8) {
  ++readers_started;
  reader_utf8 = utf8;
  return [](std::string_view, editor::Answer, const CompletionSource&, std::string&) { return 2L; };
}

enum class Chosen { kEditor, kKeyReader, kPipe };

Chosen Read(const editor::Terminal& terminal, const editor::Readers& readers) {
  const editor::Input input =
      editor::ReaderFor(terminal, readers, [](char*, std::size_t) { return 0L; });
  if (!input.lines) {
    EXPECT_TRUE(input.bytes);
    return Chosen::kPipe;
  }
  std::string line;
  return input.lines("", editor::Answer::kWord, CompletionSource(), line) == 1 ? Chosen::kEditor
                                                                               : Chosen::kKeyReader;
}

TEST(ReaderFor, TheEditorWhereTheTerminalCanTakeItElseTheKeyReader) {
  const struct {
    editor::Terminal terminal;
    bool editor_starts;
    Chosen chosen;
  } cases[] = {
      {{true, true, true, true, "xterm"}, true, Chosen::kEditor},
      {{true, true, true, true, "screen-256color"}, true, Chosen::kEditor},
      {{true, true, true, true, "nosuchterm"}, false, Chosen::kKeyReader},  // libedit knows none
      {{false, true, true, true, "xterm"}, true, Chosen::kPipe},  // input from a pipe or a file
      {{true, false, true, true, "xterm"}, true, Chosen::kPipe},  // output to a pipe or a file
      {{true, true, false, false, "xterm"}, true, Chosen::kKeyReader},  // not UTF-8
      {{true, true, true, false, "xterm"}, true, Chosen::kKeyReader},   // no UTF-8 to decode with
      {{true, true, true, true, "dumb"}, true, Chosen::kKeyReader},
      {{true, true, true, true, ""}, true, Chosen::kKeyReader},  // TERM not set
  };
  for (const auto& c : cases) {
    const std::string name = c.terminal.term;
    editor_starts = c.editor_starts;
    editors_started = readers_started = 0;
    reader_utf8 = !c.terminal.utf8;
    EXPECT_EQ(Read(c.terminal, {StartScriptedEditor, StartScriptedKeyReader}), c.chosen) << name;
    if (c.chosen == Chosen::kKeyReader) {
      EXPECT_EQ(reader_utf8, c.terminal.utf8) << name;
    } else {
      EXPECT_EQ(readers_started, 0) << name;  // no mode changed where it does not read
    }
    // A build without the editor: the key reader at every terminal.
    const Chosen without_editor = c.chosen == Chosen::kEditor ? Chosen::kKeyReader : c.chosen;
    EXPECT_EQ(Read(c.terminal, {nullptr, StartScriptedKeyReader}), without_editor) << name;
    // Tests and the benchmark: a terminal too is read as a pipe, and left alone.
    editors_started = readers_started = 0;
    EXPECT_EQ(Read(c.terminal, {}), Chosen::kPipe) << name;
    EXPECT_EQ(editors_started + readers_started, 0) << name;
  }
}

}  // namespace
