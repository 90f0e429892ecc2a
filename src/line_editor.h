// The line editor for input typed at a terminal, built on libedit: editing
// keys, the history of this run (in memory only), and Tab completion of
// stored words. Compiled only into the program, and only when libedit was
// found; kLineEditor is then what console::Prepare starts it with.
#pragma once

#include "console.h"

#if DICTIONARY_LINE_EDITING
// Sets the editor up on the terminal of standard input and output. However
// the program ends, the terminal's modes are then put back as they were.
console::LineEditor StartLineEditor();
inline constexpr console::LineEditor (*kLineEditor)() = StartLineEditor;
#else
// No editor: at a terminal the console's line reader reads instead.
inline console::LineEditor NoLineEditor() { return nullptr; }
inline constexpr console::LineEditor (*kLineEditor)() = NoLineEditor;
#endif
