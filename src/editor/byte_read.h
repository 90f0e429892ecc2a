// A read of standard input's bytes, as the console and the note on cut
// lines (cut_lines.h) both take it.
#pragma once

#include <cstddef>
#include <functional>

namespace editor {

// A read of standard input's bytes, as the POSIX call: the number of bytes
// read, 0 at the end of input, or -1 with errno set.
using ByteRead = std::function<long(char* into, std::size_t room)>;

}  // namespace editor
