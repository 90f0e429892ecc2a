// The program as its trees use the order index when compiled with
// DICTIONARY_FORCE_INDEX (see kDefaultIndexUse in tree.h), with the checks
// of the tree and its index against each other after every menu choice,
// whatever the build type. Sessions typed into it must print what the walk
// from the root prints.
#include "console.h"
#include "menu.h"

int main() {
  return RunMenu([] { console::Prepare(); });
}
