// The program with the order index built before the first operation, in
// blocks of three slots, so that every operation goes through it at many
// levels; linked with the checked copy of the program, it checks the tree
// and its index against each other after every menu choice, whatever the
// build type. Sessions typed into it must print what the walk from the root
// prints.
#include "console.h"
#include "menu.h"
#include "tree.h"

int main() {
  SetIndexUse({IndexUse::When::kAlways, 3});
  console::Prepare();
  return RunMenu();
}
