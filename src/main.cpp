// dictionary: a console dictionary of words and their meanings, kept in a
// binary search tree for one run. See README.md for a sample session.
#include <optional>

#include "arguments.h"
#include "console.h"
#include "editor/key_reader.h"
#include "editor/line_editor.h"
#include "menu.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
  platform::PrepareStandardStreams();
  if (const std::optional<int> status = AnswerArguments(argc, argv)) return *status;
  return RunMenu([] { console::Prepare({editor::kLineEditor, editor::StartKeyReader}); });
}
