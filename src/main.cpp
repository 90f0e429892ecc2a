// dictionary: a console dictionary of words and their meanings, kept in a
// binary search tree for one run. See README.md for a sample session.
#include "console.h"
#include "editor/line_editor.h"
#include "menu.h"

int main() {
  return RunMenu([] { console::Prepare(kLineEditor); });
}
