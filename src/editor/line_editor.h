// The line editor for input typed at a terminal, built on libedit: editing
// keys, the history of this run (in memory only), and Tab completion of
// stored words. Compiled only into the program, and only when libedit was
// found; editor::kLineEditor is then what the program's start-up starts it
// with.
#pragma once

#include "editor/line_input.h"

namespace editor {

#if DICTIONARY_LINE_EDITING
// Sets the editor up on the terminal of standard input and output. However
// the program ends, the terminal's modes are then put back as they were.
// Null when it cannot be set up, and where libedit knows no terminal by the
// name TERM gives (it would say so on standard error and edit as on a dumb
// terminal).
LineReader StartLineEditor();
inline constexpr Starter kLineEditor = StartLineEditor;
#else
inline constexpr Starter kLineEditor = nullptr;
#endif

}  // namespace editor
