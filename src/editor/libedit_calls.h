// libedit's functions, as the line editor and the probe of TERM call them.
// The program does not link libedit: it opens the library the first time a
// line is about to be edited at a terminal, so that a run reading a file or
// a pipe never loads it, nor the libraries under it. Each pointer has the
// type of the function histedit.h declares.
#pragma once

#include <histedit.h>

namespace editor {

struct LibeditCalls {
  decltype(&::el_init) el_init;
  decltype(&::el_end) el_end;
  decltype(&::el_wset) el_wset;
  decltype(&::el_get) el_get;
  decltype(&::el_wgets) el_wgets;
  decltype(&::el_wgetc) el_wgetc;
  decltype(&::el_wline) el_wline;
  decltype(&::el_winsertstr) el_winsertstr;
  decltype(&::el_deletestr) el_deletestr;  // histedit.h's el_wdeletestr, by its own name
  decltype(&::el_cursor) el_cursor;
  decltype(&::el_resize) el_resize;
  decltype(&::history_winit) history_winit;
  decltype(&::history_wend) history_wend;
  decltype(&::history_w) history_w;
};

// libedit's functions, found in the library (opened once, on the first
// call, and never closed): null when it cannot be opened or lacks one of
// them, and the program then reads the terminal without the line editor.
const LibeditCalls* Libedit();

}  // namespace editor
