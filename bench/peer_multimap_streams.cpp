// A reference for the benchmark, not its headline peer: the same dialogue as
// the dictionary for choices 1 (build) and 5 (in-order listing), written the
// way a C++ programmer would reach for first: a std::multimap, and the
// standard streams with >> and <<, unsynchronised from C stdio. Standard
// input stays tied to standard output, the standard way to show each prompt
// before the user types, which flushes before every read. With --untied it
// unties them too: faster when piped, but its prompts no longer show at a
// terminal. Its output for a session of those choices is byte-identical to
// the program's.
#include <cstring>
#include <iostream>
#include <map>
#include <string>

namespace {

const char* const kMenu =
    "\n\n1.Create the dictionary \n2.Add word \n3.Update meaning of certain word\n4.Delete word \n"
    "5.Display Inorder of the dictionary \n6.Display Preorder of the dictionary \n"
    "7.Display Postorder of the dictionary \n8.Display Levelorder of the dictionary \n"
    "9.Display the structure like tree \n\n\n Enter your Choice : \n";

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc > 1 && std::strcmp(argv[1], "--untied") == 0) std::cin.tie(nullptr);
  std::multimap<std::string, std::string> words;
  int choice = 0;
  char answer = 0;
  while (true) {
    std::cout << kMenu;
    if (!(std::cin >> choice)) break;
    if (choice == 1) {
      words.clear();
      std::string word, meaning;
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
      if (!std::cin) break;
    } else if (choice == 5) {
      for (const auto& [word, meaning] : words) std::cout << word << "->" << meaning << ' ';
    }
    std::cout << "\n ENTER  1 TO CONTINUE AND 2 TO EXIT ";
    if (!(std::cin >> answer)) break;
    if (answer != '1') return 0;
  }
  std::cout << '\n';
  return 0;
}
