#include "editor/line_input.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace editor {

Terminal ThisTerminal() {
  Terminal terminal;
  terminal.input = ::isatty(STDIN_FILENO) == 1;
  terminal.output = ::isatty(STDOUT_FILENO) == 1;
  if (terminal.output) {
    std::setlocale(LC_CTYPE, "");
    terminal.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  }
  if (const char* term = std::getenv("TERM")) terminal.term = term;
  return terminal;
}

LineReader ReaderFor(const Terminal& terminal, Starter start_editor) {
  const bool can_edit = terminal.input && terminal.output && terminal.utf8 &&
                        !terminal.term.empty() && terminal.term != "dumb";
  if (can_edit && start_editor != nullptr) return start_editor();
  return nullptr;
}

}  // namespace editor
