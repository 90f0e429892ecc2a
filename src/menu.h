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

// Shows the menu, runs the chosen operation and asks whether to go on, until
// the user declines or the input ends. Returns the exit status: 0, or 1 when
// standard input could not be read, standard output could not be written or
// memory ran out; the failure is then reported on standard error.
// `start_up`, when given, runs first, inside the same handling of memory
// running out: the program's start-up, which prepares the console.
int RunMenu(void (*start_up)() = nullptr);
