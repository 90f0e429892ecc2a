// The program with the order index built before the first operation, in
// blocks of three slots, so that every operation goes through it at many
// levels: compiled with DICTIONARY_FORCE_INDEX, which makes that every
// tree's use of the index (see tree.h), and with the checks of the tree and
// its index against each other after every menu choice, whatever the build
// type. Sessions typed into it must print what the walk from the root
// prints.
#include "console.h"
#include "menu.h"

int main() {
  return RunMenu([] { console::Prepare(); });
}
