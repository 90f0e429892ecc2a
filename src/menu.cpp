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
  if (IsListing(choice)) return Phase::kListing;
  return std::nullopt;
}

// Moves `next` into `pr`, releasing the entries of the tree `pr` held, on
// the freeing clock.
void MoveInto(Tree& pr, Tree next) {
  PhaseClock freeing(Phase::kFreeing);
  pr = std::move(next);
}

// The menu loop on the console, until the user declines to go on or the
// run must end; then the dictionary is released.
void RunChoices() {
  Tree pr;        // the dictionary: its root, empty until built, and its entries
  std::string W;  // the word to remove
  dictionary Obj;
  MenuLoop(console::Dialogue(), [&](int i) {
    {
      PhaseClock clock(PhaseOf(i));
      switch (i) {
        case 1: MoveInto(pr, Obj.Create()); break;
        case 2: Obj.Add(pr); break;
        case 3: Obj.Update(pr); break;
        case 4:
          console::Write("ENTER THE WORD YOU WANT TO DELETE: ");
          if (console::ReadWord(W, StoredWords(pr))) Obj.Delete(pr, W);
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
  });
  MoveInto(pr, Tree());
}

}  // namespace

int RunMenu(void (*start_up)()) {
  bool started = false;
  try {
    if (start_up != nullptr) start_up();
    started = true;
    RunChoices();
  } catch (const std::bad_alloc&) {
    // The tree was released on the way out of the loop, which needs no
    // memory. A start-up cut short has written nothing: no line to end.
    console::RunOutOfMemory();
    if (started) console::Write("\n");
  }
  return console::Finish();
}
