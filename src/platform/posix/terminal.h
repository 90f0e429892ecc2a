// What the line editor and the key reader need of a POSIX terminal, in one
// place: its modes and the signals around them, the reads of its keys and
// the one wait for them with a time limit, its width, the locale's character
// set, and a stream of memory to ask libedit about TERM on. The editor's own
// files include no system header.
//
// An editor switches the terminal's modes when it starts and around each
// line, so the modes found at start-up are kept and put back at the end, and
// also by a signal that ends the program or stops it, whether or not a line
// is being read then. After a stop the modes it was in are taken up again,
// and the reader is asked to draw its line again; so is it after a resize.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace platform {

// ---- Modes and signals ------------------------------------------------------

// Takes the terminal of standard input over for the rest of the run: keeps
// its modes as they are now, puts them back at the program's exit and on
// the signals below, and installs those signals' handlers. A signal whose
// default ends the program puts the modes back first and then ends it as it
// would have; Ctrl-Z (SIGTSTP) stops the program with the modes put back;
// continuing after it, and a resize, ask for a redraw. A signal that is
// ignored, or handled by a tool the program runs under, is left so. Done
// once: a later call only says whether the first one took it. False when
// standard input has no modes (it is no terminal).
bool TakeOverTerminal();

// Puts the terminal's modes back as TakeOverTerminal found them.
void PutBackModes();

// Takes the terminal out of its line mode, and its echo off, so that keys
// come one by one, as typed; signals (Ctrl-C, Ctrl-Z) and the conversion of
// Enter to a line feed stay the terminal's. False when it cannot.
bool ReadKeyByKey();

// True when standard input is a terminal in its line mode, which reads and
// edits a line itself before the program sees it.
bool InLineMode();

// What the signals asked of the reader since it last looked.
enum class Asked { kRedraw, kResize };

// Drops a redraw asked for so far: a line about to be drawn whole needs none.
void ForgetRedraw();

// ---- Keys --------------------------------------------------------------------

// Waits until standard input has bytes to read, then reads them into
// `into`: the bytes read, 0 when the terminal has hung up, or -1 with errno
// set. Before each wait `act` is handed what the signals asked for (a resize
// before a redraw), with those signals held back; the wait lets them
// through, and one that comes ends it, so that a redraw happens at once. A
// read cut short by a signal, or one that found nothing after all, waits
// again.
long ReadKeys(char* into, std::size_t room, void (*act)(Asked));

// True when standard input has bytes to read now or by `deadline`. A signal
// does not cut the wait short: the rest of it is waited.
bool InputBy(std::chrono::steady_clock::time_point deadline);

// ---- The window and the locale ---------------------------------------------

// The width of the terminal of standard output in columns, as it is now: 80
// when it does not say.
std::size_t TerminalColumns();

// The name of the character set of the locale's character type category,
// such as "UTF-8" or "ISO-8859-1".
std::string_view LocaleCharacterSet();

// A stream that is no terminal and writes into memory, for a library that
// must be started on streams to see what it says: `*bytes` (to be freed with
// std::free) and `*size` hold what was written, once flushed. Null when it
// cannot be opened.
std::FILE* OpenMemoryStream(char** bytes, std::size_t* size);

}  // namespace platform
