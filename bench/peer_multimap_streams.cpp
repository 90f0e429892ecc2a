// A reference for the benchmark, not its headline peer: the same dialogue as
// the dictionary for choices 1 (build) and 5 (in-order listing), written the
// way a C++ programmer would reach for first: a std::multimap, and the
// standard streams with >> and <<, unsynchronised from C stdio. Standard
// input stays tied to standard output, the standard way to show each prompt
// before the user types, which flushes before every read. With --untied it
// unties them too: faster when piped, but its prompts no longer show at a
// terminal. Its output for a session of those choices is byte-identical to
// the program's. It runs the program's menu loop, header-only, and links
// nothing of the program.
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "menu.h"

namespace {

// The standard streams as the menu loop reads and writes: a read that finds
// no number there ends the run, as any failed read does.
struct Streams {
  static void Write(std::string_view text) { std::cout << text; }
  static std::optional<int> ReadChoice() {
    int choice = 0;
    if (std::cin >> choice) return choice;
    return std::nullopt;
  }
  static bool ReadChar(char& answer) { return static_cast<bool>(std::cin >> answer); }
  static bool RunEnded() { return !std::cin; }
};

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc > 1 && std::strcmp(argv[1], "--untied") == 0) std::cin.tie(nullptr);
  std::multimap<std::string, std::string> words;
  MenuLoop(Streams(), [&words](int choice) {
    if (choice == 1) {
      words.clear();
      std::string word, meaning;
      char answer = 0;
      do {
        std::cout << "INSERT THE WORD: \n";
        if (!(std::cin >> word)) break;
        std::cout << "ENTER THE MEANING OF THE WORD: \n";
        if (!(std::cin >> meaning)) break;
        // A repeated word is listed before its earlier copies, as in the tree.
        words.emplace_hint(words.lower_bound(word), word, meaning);
        std::cout << "WOULD YOU LIKE TO CONTINUE(y/n) :";
        if (!(std::cin >> answer)) break;
      } while (answer == 'y' || answer == 'Y');
    } else if (choice == 5) {
      for (const auto& [word, meaning] : words) std::cout << word << "->" << meaning << ' ';
    }
  });
  return 0;
}
