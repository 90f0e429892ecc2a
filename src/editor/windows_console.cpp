// The terminal as the console sees it on Windows, in place of the rest of
// the editor's room (line_input.cpp, key_reader.cpp), which is POSIX-only
// and not built there. The console's own line input edits what is typed, so lines
// are read from standard input as from a pipe: no line editor, no key
// reader.
#include <utility>

#include "editor/key_reader.h"
#include "editor/line_input.h"
#include "platform/standard_streams.h"

namespace editor {

// Output to a console is shown as UTF-8 whatever its code page
// (standard_streams.cpp), so stored text is shown by the rule for UTF-8.
Terminal ThisTerminal() {
  Terminal terminal;
  terminal.input = platform::StandardInputIsTerminal();
  terminal.output = platform::StandardOutputIsTerminal();
  terminal.utf8 = terminal.output;
  return terminal;
}

Input ReaderFor(const Terminal&, const Readers&, ByteRead read) {
  return Input{nullptr, std::move(read)};
}

LineReader StartKeyReader(bool) { return nullptr; }

}  // namespace editor
