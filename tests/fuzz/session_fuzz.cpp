// Fuzz target: the fuzzer's bytes are typed into a whole session, in
// process. The session must end with status 0 and its last output must be
// the single line break that ends a run at the end of input, or the continue
// prompt whose answer ended it. After every choice the menu loop checks the
// tree's invariants (this file is only built against a copy of the program
// that does), so a session that breaks the tree stops the fuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../unit/support.h"
#include "menu.h"

#ifndef DICTIONARY_CHECK_TREE
#error \
    "the fuzz target relies on the menu loop's invariant checks; build it with DICTIONARY_CHECK_TREE"
#endif

namespace {

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CountingBuffer output(64);  // a deep tree's drawing is large: keep only its end
  int status = 0;
  {
    // The input arrives in blocks of 1 to 7 bytes, varied by its size, so
    // that tokens and numbers are cut at every place across the inputs.
    const std::size_t chunk = 1 + size % 7;
    ScriptedConsole console(std::string(reinterpret_cast<const char*>(data), size), &output, chunk);
    // A short input can still draw a deep chain many times over: hundreds
    // of megabytes, counted, not kept. A session that never ends is the
    // fuzzer's own timeout to find.
    console.OutputLimit(ScriptedConsole::kNever);
    status = RunMenu();
  }
  if (status != 0) std::abort();
  const std::string end = output.tail();
  if (!EndsWith(end, "\n") && !EndsWith(end, "\n ENTER  1 TO CONTINUE AND 2 TO EXIT "))
    std::abort();
  return 0;
}
