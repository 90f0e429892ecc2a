// Text between a Windows console, which reads and shows UTF-16, and the
// program, which reads and writes UTF-8 bytes. Pure conversions, with no
// call on the console, so that they are built and tested on every system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "utf8.h"

namespace platform {

// The code page of UTF-8, which the console's output is set to for a run.
inline constexpr unsigned kUtf8CodePage = 65001;

// The output code page to put back at the end of a run, given the one the
// console had at its start: 0 when there is none to put back, because it
// was UTF-8 already or there is no console (0, as the console reports it).
constexpr unsigned CodePageToRestore(unsigned found) { return found == kUtf8CodePage ? 0 : found; }

// What the console's line input gives, piece by piece, as UTF-8. A surrogate
// pair split between two pieces is joined; a lone surrogate becomes U+FFFD,
// the replacement character. A line that starts with Ctrl-Z ends the input,
// as it does for the console's own programs; elsewhere Ctrl-Z is a byte like
// any other.
class ConsoleInputDecoder {
 public:
  // The room Take needs at `out` for a piece of `units` units.
  static constexpr std::size_t Room(std::size_t units) { return 3 * units + 3; }

  // Converts `units`, the next piece read; writes its UTF-8 at `out`, which
  // has Room(units.size()) bytes, and returns how many it wrote. After a
  // piece that ends the input, writes nothing: see Ended.
  std::size_t Take(std::u16string_view units, char* out);

  // True once a line has started with Ctrl-Z.
  bool Ended() const { return ended_; }

 private:
  char16_t high_ = 0;       // a high surrogate that waits for the next piece's first unit, or 0
  bool line_start_ = true;  // the next piece starts a line
  bool ended_ = false;
};

// Bytes written to the console, piece by piece, as UTF-16. A sequence split
// between two pieces is joined; a byte that belongs to no sequence of UTF-8
// becomes U+FFFD, and so does a sequence cut short by one.
class ConsoleOutputEncoder {
 public:
  // The room Take needs at `out` for a piece of `bytes` bytes.
  static constexpr std::size_t Room(std::size_t bytes) { return bytes + 3; }

  // Converts `bytes`, the next piece written; writes its UTF-16 at `out`,
  // which has Room(bytes.size()) units, and returns how many it wrote.
  std::size_t Take(std::string_view bytes, char16_t* out);

 private:
  std::uint32_t code_ = 0;  // the code point of the sequence in progress, so far
  int needed_ = 0;          // the continuation bytes it still needs
  Utf8Range next_;          // the range of its next byte
};

}  // namespace platform
