#include "editor/terminal_description.h"

#include <cstdio>
#include <cstdlib>

#include "platform/posix/terminal.h"

namespace editor {

// libedit looks TERM up when it starts and writes its complaint to the error
// stream it is given. So it is started once on streams of memory, which are
// not terminals: it then leaves the terminal's modes alone, both at the start
// and at the end (where it would put back modes it had found, throwing away
// what was typed meanwhile), and what it writes is seen only here.
bool TerminalDescribed(const LibeditCalls& libedit) {
  char* written = nullptr;
  std::size_t size = 0;
  std::FILE* memory = platform::OpenMemoryStream(&written, &size);
  if (memory == nullptr) return false;
  EditLine* probe = libedit.el_init("dictionary", memory, memory, memory);
  const bool described = probe != nullptr && std::fflush(memory) == 0 && size == 0;
  if (probe != nullptr) libedit.el_end(probe);
  std::fclose(memory);
  std::free(written);
  return described;
}

}  // namespace editor
