#include "editor/line_input.h"

#include <cstdlib>
#include <utility>

#include "editor/cut_lines.h"
#include "editor/terminal_locale.h"
#include "platform/standard_streams.h"

namespace editor {

Terminal ThisTerminal() {
  Terminal terminal;
  terminal.input = platform::StandardInputIsTerminal();
  terminal.output = platform::StandardOutputIsTerminal();
  if (terminal.output) {
    const TerminalCharset charset = TakeTerminalLocale();
    terminal.utf8 = charset.utf8;
    terminal.editable = charset.editable;
  }
  if (const char* term = std::getenv("TERM")) terminal.term = term;
  return terminal;
}

Input ReaderFor(const Terminal& terminal, const Readers& readers, ByteRead read) {
  Input input{nullptr, std::move(read)};
  if (!terminal.input) return input;
  if (terminal.output) {
    const bool can_edit = terminal.editable && !terminal.term.empty() && terminal.term != "dumb";
    if (can_edit && readers.start_editor != nullptr) input.lines = readers.start_editor();
    if (!input.lines && readers.start_key_reader != nullptr) {
      input.lines = readers.start_key_reader(terminal.utf8);
    }
  }
  // Reached with output redirected, or when neither starter gave a reader; input.lines then stays
  // null.
  if (!input.lines && readers.start_key_reader != nullptr) {
    input.bytes = NotingCutLines(std::move(input.bytes));
  }
  return input;
}

}  // namespace editor
