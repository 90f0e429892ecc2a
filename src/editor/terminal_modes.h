// The terminal's modes and the signals around them, for reading keys at a
// terminal.
//
// An editor switches the terminal's modes when it starts and around each
// line, so the modes found at start-up are kept and put back at the end, and
// also by a signal that ends the program or stops it, whether or not a line
// is being read then. After a stop the modes it was in are taken up again,
// and the reader is asked to draw its line again; so is it after a resize.
#pragma once

#include <cstddef>

namespace editor {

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

// What the signals asked of the reader since it last looked.
enum class Asked { kRedraw, kResize };

// Drops a redraw asked for so far: a line about to be drawn whole needs none.
void ForgetRedraw();

// Waits until standard input has bytes to read, then reads them into
// `into`: the bytes read, 0 when the terminal has hung up, or -1 with errno
// set. Before each wait `act` is handed what the signals asked for (a resize
// before a redraw), with those signals held back; the wait lets them
// through, and one that comes ends it, so that a redraw happens at once. A
// read cut short by a signal, or one that found nothing after all, waits
// again.
long ReadKeys(char* into, std::size_t room, void (*act)(Asked));

}  // namespace editor
