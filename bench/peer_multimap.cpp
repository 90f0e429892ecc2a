// The benchmark's headline peer: the program's dialogue for choices 1 (build),
// 2 (add), 3 (update), 4 (delete) and 5 (in-order listing), with the
// dictionary kept in a std::multimap and every byte read and written through
// the program's own console layer, so that only the data structure differs
// from the program. Any other choice selects nothing. For sessions of those
// choices its output is the program's, but for two things a multimap cannot
// know: its deletion confirms every removal as the program confirms one of
// an entry with a side below it (the benchmark takes the two forms as one),
// and of a word stored more than once it updates and removes the copy listed
// first, where the program takes the copy nearest the root of its tree.
#include <map>
#include <string>
#include <utility>

#include "console.h"

namespace {

using Words = std::multimap<std::string, std::string>;

constexpr std::string_view kMenu =
    "\n\n1.Create the dictionary \n2.Add word \n3.Update meaning of certain word\n4.Delete word \n"
    "5.Display Inorder of the dictionary \n6.Display Preorder of the dictionary \n"
    "7.Display Postorder of the dictionary \n8.Display Levelorder of the dictionary \n"
    "9.Display the structure like tree \n\n\n Enter your Choice : \n";

constexpr std::string_view kContinuePrompt = "\n ENTER  1 TO CONTINUE AND 2 TO EXIT ";

// Replaces `words` with the typed pairs, for as long as the answer is y or Y.
void Build(Words& words) {
  words.clear();
  std::string word;
  std::string meaning;
  char answer = 'n';
  do {
    console::Write("INSERT THE WORD: \n");
    if (!console::ReadToken(word)) break;
    console::Write("ENTER THE MEANING OF THE WORD: \n");
    if (!console::ReadToken(meaning)) break;
    // Before its earlier copies, where the tree lists a repeated word; the
    // hint is the exact place, so the insertion itself walks nothing.
    words.emplace_hint(words.lower_bound(word), std::move(word), std::move(meaning));
    console::Write("WOULD YOU LIKE TO CONTINUE(y/n) :");
    if (!console::ReadChar(answer)) break;
  } while (answer == 'y' || answer == 'Y');
}

void Add(Words& words) {
  std::string word;
  std::string meaning;
  console::Write("ENTER YOUR WORD: \n");
  if (!console::ReadToken(word)) return;
  console::Write("ENTER THE MEANING OF THE WORD:\n");
  if (!console::ReadToken(meaning)) return;
  words.emplace_hint(words.lower_bound(word), std::move(word), std::move(meaning));
  console::Write("WORD HAS BEEN ADDED IN THE DICTIONARY \n");
}

// The first copy of `word` in order, or end() when it is not stored.
Words::iterator FirstCopy(Words& words, const std::string& word) {
  const auto found = words.lower_bound(word);
  return found != words.end() && found->first == word ? found : words.end();
}

void Update(Words& words) {
  std::string word;
  console::Write("ENTER THE WORD YOU WANT TO UPDATE: \n");
  if (!console::ReadToken(word)) return;
  const auto found = FirstCopy(words, word);
  if (found == words.end()) {
    console::Write("WORD COULD NOT BE FOUND \n");
    return;
  }
  console::Write("ENTER THE MEANING OF THE WORD: \n");
  std::string meaning;
  if (!console::ReadToken(meaning)) return;
  found->second = std::move(meaning);
  console::Write("UPDATE THE MEANING OF THE WORD: \n");
}

void Delete(Words& words) {
  std::string word;
  console::Write("ENTER THE WORD YOU WANT TO DELETE: ");
  if (!console::ReadToken(word)) return;
  const auto found = FirstCopy(words, word);
  if (found == words.end()) {
    console::Write("WORD COULD NOT BE FOUND \n");
    return;
  }
  words.erase(found);
  console::Write("NODE HAS BEEN DELETED \n");
}

void ListInOrder(const Words& words) {
  for (const auto& [word, meaning] : words) {
    console::WriteTyped(word);
    console::Write("->");
    console::WriteTyped(meaning);
    console::Write(" ");
  }
}

}  // namespace

int main() {
  console::Prepare();
  Words words;
  char e = '1';  // the answer to the continue prompt
  while (true) {
    console::Write(kMenu);
    const int i = console::ReadChoice().value_or(0);
    if (console::RunEnded()) break;
    if (i == 1) Build(words);
    if (i == 2) Add(words);
    if (i == 3) Update(words);
    if (i == 4) Delete(words);
    if (i == 5) ListInOrder(words);
    if (console::RunEnded()) break;
    console::Write(kContinuePrompt);
    if (!console::ReadChar(e)) break;
    if (e != '1') return console::Finish();
  }
  console::Write("\n");
  return console::Finish();
}
