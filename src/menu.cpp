#include "menu.h"

#include <new>
#include <optional>
#include <string>

#include "console.h"
#include "dictionary.h"
#include "invariants.h"
#include "phase_clock.h"
#include "tree.h"
#include "word_range.h"

namespace {

constexpr std::string_view kMenu =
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

constexpr std::string_view kContinuePrompt = "\n ENTER  1 TO CONTINUE AND 2 TO EXIT ";

// The phase a menu choice's operation belongs to, for the benchmark's clocks.
Phase PhaseOf(int choice) {
  if (choice == 1) return Phase::kBuilding;
  return choice >= 5 && choice <= 9 ? Phase::kListing : Phase::kOther;
}

// The menu loop, until the user declines to go on or the run must end.
void MenuLoop() {
  Tree pr;        // the dictionary: its root, empty until built, and its entries
  std::string W;  // the word to remove
  dictionary Obj;
  char e = '1';  // the answer to the continue prompt
  int i = 0;     // the menu choice; anything not a choice selects nothing

  while (true) {
    console::Write(kMenu);
    i = console::ReadChoice().value_or(0);
    if (console::RunEnded()) break;
    {
      PhaseClock clock(PhaseOf(i));
      switch (i) {
        case 1: pr = Obj.Create(); break;
        case 2: Obj.Add(pr); break;
        case 3: Obj.Update(pr); break;
        case 4:
          console::Write("ENTER THE WORD YOU WANT TO DELETE: ");
          if (console::ReadToken(W, StoredWords(pr))) Obj.Delete(pr, W);
          break;
        case 5: Obj.DisplayIna(pr.get()); break;
        case 6: Obj.DisplayPre(pr.get()); break;
        case 7: Obj.DisplayPos(pr.get()); break;
        case 8: Obj.DisplayLev(pr.get()); break;
        case 9: Obj.Display(pr.get(), pr.get(), 1); break;
        default: break;
      }
    }
    AssertTreeIsSound(pr);
    if (console::RunEnded()) break;
    console::Write(kContinuePrompt);
    if (!console::ReadChar(e)) break;
    if (e != '1') return;
  }
  // The run ends early: the input is over or unreadable, or the output is
  // lost. End the line in progress (a no-op when the output is lost).
  console::Write("\n");
}

}  // namespace

int RunMenu() {
  try {
    MenuLoop();
  } catch (const std::bad_alloc&) {
    // The tree was released on the way out of the loop, which needs no
    // memory.
    console::RunOutOfMemory();
    console::Write("\n");
  }
  return console::Finish();
}
