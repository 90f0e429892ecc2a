// Fuzz target: the fuzzer's bytes are typed into a whole session, in
// process. The session must end with status 0 and its last output must be
// the single line break that ends a run at the end of input, or the continue
// prompt whose answer ended it. After every choice the menu loop checks the
// tree's invariants (this file is only built with assertions on), so a
// session that breaks the tree stops the fuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "menu.h"

#ifdef NDEBUG
#error "the fuzz target relies on the menu loop's invariant checks; build it with assertions on"
#endif

namespace {

// Keeps only the last bytes written: a deep tree's drawing is large.
class TailBuffer : public std::streambuf {
 public:
  std::string tail;

 protected:
  int_type overflow(int_type byte) override {
    if (byte != traits_type::eof()) {
      char c = static_cast<char>(byte);
      xsputn(&c, 1);
    }
    return traits_type::not_eof(byte);
  }
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    tail.append(text, static_cast<std::size_t>(size));
    if (tail.size() > 256) tail.erase(0, tail.size() - 64);
    return size;
  }
};

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::stringbuf input(std::string(reinterpret_cast<const char*>(data), size));
  TailBuffer output;
  std::streambuf* saved_in = std::cin.rdbuf(&input);
  std::streambuf* saved_out = std::cout.rdbuf(&output);
  std::cin.clear();
  std::cout.clear();
  int status = RunMenu();
  std::cin.rdbuf(saved_in);
  std::cout.rdbuf(saved_out);
  std::cin.clear();
  std::cout.clear();
  if (status != 0) std::abort();
  if (!EndsWith(output.tail, "\n") && !EndsWith(output.tail, "\n ENTER  1 TO CONTINUE AND 2 TO EXIT "))
    std::abort();
  return 0;
}
