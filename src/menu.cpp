#include "menu.h"

#include <new>
#include <optional>
#include <string>
#include <utility>

#include "console.h"
#include "dictionary.h"
#include "invariants.h"
#include "phase_clock.h"
#include "tree.h"
#include "word_range.h"

namespace {

// The phase a menu choice's operation belongs to, for the benchmark's
// clocks; none for the choices that change one entry or select nothing.
std::optional<Phase> PhaseOf(int choice) {
  if (choice == 1) return Phase::kBuilding;
  if (choice >= 5 && choice <= 9) return Phase::kListing;
  return std::nullopt;
}

// Moves `next` into `pr`, releasing the entries of the tree `pr` held, on
// the freeing clock.
void MoveInto(Tree& pr, Tree next) {
  PhaseClock freeing(Phase::kFreeing);
  pr = std::move(next);
}

// The menu loop, until the user declines to go on or the run must end.
void MenuLoop() {
  Tree pr;        // the dictionary: its root, empty until built, and its entries
  std::string W;  // the word to remove
  dictionary Obj;
  char e = '1';  // the answer to the continue prompt
  int i = 0;     // the menu choice; anything not a choice selects nothing

  bool declined = false;  // whether the user answered anything but 1 to go on
  while (!declined) {
    console::Write(kMenu);
    i = console::ReadChoice().value_or(0);
    if (console::RunEnded()) break;
    {
      PhaseClock clock(PhaseOf(i));
      switch (i) {
        case 1: MoveInto(pr, Obj.Create()); break;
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
    declined = e != '1';
  }
  // Unless the user declined, the run ends early: the input is over or
  // unreadable, or the output is lost. End the line in progress (a no-op
  // when the output is lost).
  if (!declined) console::Write("\n");
  MoveInto(pr, Tree());
}

}  // namespace

int RunMenu(void (*start_up)()) {
  bool started = false;
  try {
    if (start_up != nullptr) start_up();
    started = true;
    MenuLoop();
  } catch (const std::bad_alloc&) {
    // The tree was released on the way out of the loop, which needs no
    // memory. A start-up cut short has written nothing: no line to end.
    console::RunOutOfMemory();
    if (started) console::Write("\n");
  }
  return console::Finish();
}
