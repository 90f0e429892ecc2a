#include "editor/cut_lines.h"

#include <cstdio>
#include <utility>

#include "platform/posix/terminal.h"

namespace editor {

// Linux's line buffer holds 4,096 bytes: a longer line is cut to its first
// 4,095 and the line break, the same 4,096 bytes as a line of exactly 4,095.
ByteRead NotingCutLines(ByteRead read) {
  if (!platform::InLineMode()) return read;
  return [read = std::move(read)](char* into, std::size_t room) {
    constexpr long kLineBuffer = 4096;
    const long got = read(into, room);
    if (got == kLineBuffer && into[got - 1] == '\n') {
      std::fputs(
          "dictionary: a typed line filled the terminal's line buffer of 4,095 bytes "
          "and may have been cut there\n",
          stderr);
    }
    return got;
  };
}

}  // namespace editor
