#include "arguments.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "show_nonprinting.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: dictionary [-- | --help | --version]\n"
    "A dictionary of words and their meanings, kept in memory for one run and\n"
    "driven by a numbered menu. It reads the answers from standard input and\n"
    "writes the menu, the prompts and the listings to standard output, so a\n"
    "prepared session can be piped in:\n"
    "\n"
    "  printf '1\\nsun star n\\n1\\n5\\n2\\n' | dictionary\n"
    "\n"
    "      --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "      --         end the options: run as with no argument\n"
    "\n"
    "The manual: man dictionary\n";

constexpr std::string_view kVersion = "dictionary " DICTIONARY_VERSION "\n";

// Writes `text` to standard output and flushes it. Returns 0, or 1 after
// reporting on standard error why it could not be written.
int Print(std::string_view text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (std::fflush(stdout) == 0 && written) return 0;
  std::fprintf(stderr, "dictionary: write error: %s\n", std::strerror(errno != 0 ? errno : EIO));
  return 1;
}

// The argument as it may be shown in a message: control bytes and bytes
// that are not UTF-8 in the notation of stored text at a terminal, so that
// an argument cannot act on the terminal the message goes to.
std::string Shown(std::string_view argument) {
  std::string shown;
  display::ShowNonprinting(argument, true, [&shown](std::string_view piece) { shown += piece; });
  return shown;
}

}  // namespace

std::optional<int> AnswerArguments(int argc, const char* const* argv) {
  if (argc < 2) return std::nullopt;
  std::string_view first = argv[1];
  if (first == "--") {  // the end of the options: what follows is refused as it is
    if (argc == 2) return std::nullopt;
    first = argv[2];
  } else if (first == "--help") {
    return Print(kHelp);
  } else if (first == "--version") {
    return Print(kVersion);
  }
  std::fprintf(stderr,
               "dictionary: unrecognized argument '%s'\n"
               "Try 'dictionary --help' for more information.\n",
               Shown(first).c_str());
  return 2;
}
