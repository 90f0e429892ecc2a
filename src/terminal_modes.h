// The terminal's modes and the signals that must not leave them changed,
// shared by everything that reads the terminal key by key (the line editor,
// the line reader): the modes found when the first of them started are put
// back at the program's exit, by a signal that ends it (Ctrl-C among them)
// and while a stop (Ctrl-Z) lasts, whether or not a line is being read then.
#pragma once

namespace terminal_modes {

// Keeps the modes of the terminal on standard input as they are now, to be
// put back at every ending. Only the first call keeps them and installs the
// handlers; later ones only report. False when standard input is not a
// terminal.
bool Keep();

// Puts the kept modes back. Safe in a signal handler.
void PutBack();

// True once after the program was continued after a stop: the line in
// progress must be shown again.
bool TakeRedraw();

// True once after the terminal changed size.
bool TakeResize();

// Waits until standard input has bytes to read: 0, or -1 with errno set.
// Before each wait it calls `after_signal`, which may act on TakeRedraw and
// TakeResize; a continue or a resize that comes during the wait ends it
// early and is acted on at once, not after the next key.
int WaitForInput(void (*after_signal)());

}  // namespace terminal_modes
