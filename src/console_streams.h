// The console's seam for tests: the streams it reads and writes, put in
// place of the standard ones.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "editor/line_input.h"

namespace console {

// Where the console's bytes come from and go to. Both work as the POSIX
// calls do: they return the number of bytes moved, 0 for the end of input,
// or -1 with errno set.
struct Streams {
  std::function<long(char* into, std::size_t room)> read;
  std::function<long(const char* from, std::size_t size)> write;
  bool show_nonprinting = false;      // write stored text by the rule of ShowNonprinting
  bool utf8 = false;                  // ... for a terminal whose character set is UTF-8
  editor::LineReader edit = nullptr;  // when set, input comes from it rather than from `read`
};

// Hands pending output to the current streams, then starts afresh on
// `streams`: nothing buffered, nothing ended, nothing failed. Prepare uses
// it for the standard streams; tests use it for scripted ones.
void Use(Streams streams);

// The streams Prepare uses for `terminal`: standard input and output, read
// as ReaderFor decides with `readers`.
Streams StandardStreams(const editor::Terminal& terminal, const editor::Readers& readers);

// Hands pending output to the output stream now. The dialogue itself never
// needs this: reads and Finish do it.
void Flush();

// The input bytes already read from the stream but not yet taken.
std::string_view Buffered();

}  // namespace console
