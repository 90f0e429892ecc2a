// The menu loop: the whole dialogue of one run.
#pragma once

#include <string_view>

// The menu, shown before every choice.
inline constexpr std::string_view kMenu =
    "\n\n"
    "1.Create the dictionary \n"
    "2.Add word \n"
    "3.Update meaning of certain word\n"
    "4.Delete word \n"
    "5.Display Inorder of the dictionary \n"
    "6.Display Preorder of the dictionary \n"
    "7.Display Postorder of the dictionary \n"
    "8.Display Levelorder of the dictionary \n"
    "9.Display the structure like tree \n"
    "\n\n Enter your Choice : \n";

// The question after every choice.
inline constexpr std::string_view kContinuePrompt = "\n ENTER  1 TO CONTINUE AND 2 TO EXIT ";

// Whether menu choice `i` lists the dictionary or draws it, reading nothing.
constexpr bool IsListing(int i) { return i >= 5 && i <= 9; }

// Shows the menu, has `dispatch` run each choice read (any int: what is not
// a choice selects nothing) and asks whether to go on, until the user
// answers anything but 1 or the run must end; unless the user declined, it
// then ends the line in progress. `io` reads and writes as the console does
// (console::Dialogue): Write(text), ReadChoice(), ReadChar(answer) and
// RunEnded(). The program runs it on the console (RunMenu); the benchmark's
// programs run the same loop with stores and streams of their own.
template <class Io, class Dispatch>
void MenuLoop(Io&& io, Dispatch&& dispatch) {
  char e = '1';           // the answer to the continue prompt
  int i = 0;              // the menu choice; no number read selects nothing
  bool declined = false;  // whether the user answered anything but 1 to go on
  while (!declined) {
    io.Write(kMenu);
    i = io.ReadChoice().value_or(0);
    if (io.RunEnded()) break;
    dispatch(i);
    if (io.RunEnded()) break;
    io.Write(kContinuePrompt);
    if (!io.ReadChar(e)) break;
    declined = e != '1';
  }
  // The input is over or unreadable, or the output is lost (then this
  // writes nothing).
  if (!declined) io.Write("\n");
}

// The program's menu loop on the console and a dictionary of its own.
// Returns the exit status: 0, or 1 when standard input could not be read,
// standard output could not be written or memory ran out; the failure is
// then reported on standard error. `start_up`, when given, runs first,
// inside the same handling of memory running out: the program's start-up,
// which prepares the console.
int RunMenu(void (*start_up)() = nullptr);
