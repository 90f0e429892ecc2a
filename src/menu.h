// The menu loop: the whole dialogue of one run.
#pragma once

// Shows the menu, runs the chosen operation and asks whether to go on, until
// the user declines or the input ends. Returns the exit status: 0, or 1 when
// standard input could not be read, standard output could not be written or
// memory ran out; the failure is then reported on standard error.
// `start_up`, when given, runs first, inside the same handling of memory
// running out: the program's start-up, which prepares the console.
int RunMenu(void (*start_up)() = nullptr);
