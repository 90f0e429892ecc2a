// The Windows answers to the parts of the editor's room that are POSIX-only
// and not built there (cut_lines.cpp, key_reader.cpp, terminal_locale.cpp).
// The console's own line input edits what is typed, so lines are read from
// standard input as from a pipe: no line editor, no key reader.
#include "editor/cut_lines.h"
#include "editor/key_reader.h"
#include "editor/terminal_locale.h"

namespace editor {

// Output to a console is shown as UTF-8 whatever its code page
// (standard_streams.cpp), so stored text is shown by the rule for UTF-8.
TerminalCharset TakeTerminalLocale() { return TerminalCharset{true, false}; }

// The console's line input cuts no line.
ByteRead NotingCutLines(ByteRead read) { return read; }

LineReader StartKeyReader(bool) { return nullptr; }

}  // namespace editor
