// The program with the plain console that the benchmark measures against:
// the standard streams, synchronised with C stdio and tied, read one byte at
// a time, with the output flushed at every read. Only the streams that the
// console is given differ from the program's; the dialogue is the same.
#include <iostream>

#include "console.h"
#include "console_streams.h"
#include "menu.h"

int main() {
  console::Use({[](char* into, std::size_t) -> long {
                  const int byte = std::cin.get();
                  if (byte == std::char_traits<char>::eof()) return 0;
                  *into = static_cast<char>(byte);
                  return 1;
                },
                [](const char* from, std::size_t size) -> long {
                  std::cout.write(from, static_cast<std::streamsize>(size)).flush();
                  return std::cout ? static_cast<long>(size) : -1;
                },
                false});
  return RunMenu();
}
