// Whether libedit knows the terminal that TERM names. Compiled only into the
// program, with the line editor.
#pragma once

#include "editor/libedit_calls.h"

namespace editor {

// True when libedit, called through `libedit`, finds a description of the
// terminal TERM names. Where it finds none, libedit would say so on standard
// error and edit with the settings of a dumb terminal; the program then
// reads without it.
bool TerminalDescribed(const LibeditCalls& libedit);

}  // namespace editor
