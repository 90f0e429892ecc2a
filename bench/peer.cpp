// The benchmark's peers: the program's dialogue for choices 1 (build), 2
// (add), 3 (update), 4 (delete) and 5 (in-order listing), with every byte
// read and written through the program's own console layer, so that only
// the data structure differs from the program. The headline peer keeps the
// dictionary in a std::multimap. Compiled with PEER_HASHED, for reference,
// it keeps it in a hash table instead, which sorts only to list: the
// standard library's quickest finding of a word, with no order to keep, so
// that sessions of changes show what finding alone can gain. Any other choice
// selects nothing. For sessions of those choices the output is the
// program's, but for two things these stores cannot know: the deletion
// confirms every removal as the program confirms one of an entry with a
// side below it (the benchmark takes the two forms as one), and of a word
// stored more than once it updates and removes the copy listed first, where
// the program takes the copy nearest the root of its tree.
#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "console.h"
#include "menu.h"

namespace {

#ifndef PEER_HASHED
// The words in order, a repeated word before its earlier copies, where the
// tree lists it.
class Words {
 public:
  void clear() { words_.clear(); }
  // The hint is the exact place, so the insertion itself walks nothing.
  void Add(std::string&& word, std::string&& meaning) {
    words_.emplace_hint(words_.lower_bound(word), std::move(word), std::move(meaning));
  }
  // The meaning of the first copy of `word` in order, or null.
  std::string* Find(const std::string& word) {
    const auto found = FirstCopy(word);
    return found == words_.end() ? nullptr : &found->second;
  }
  // Takes out the first copy of `word` in order: false when it is not stored.
  bool Remove(const std::string& word) {
    const auto found = FirstCopy(word);
    if (found == words_.end()) return false;
    words_.erase(found);
    return true;
  }
  template <class Each>
  void InOrder(Each each) const {
    for (const auto& [word, meaning] : words_) each(word, meaning);
  }

 private:
  std::multimap<std::string, std::string>::iterator FirstCopy(const std::string& word) {
    const auto found = words_.lower_bound(word);
    return found != words_.end() && found->first == word ? found : words_.end();
  }
  std::multimap<std::string, std::string> words_;
};
#else
// A hash table of the words with their copies' meanings, the last typed at
// the back, which keeps no order but for a listing, which sorts the words
// then.
class Words {
 public:
  void clear() { words_.clear(); }
  void Add(std::string&& word, std::string&& meaning) {
    words_[std::move(word)].push_back(std::move(meaning));
  }
  std::string* Find(const std::string& word) {
    const auto found = words_.find(word);
    return found == words_.end() ? nullptr : &found->second.back();
  }
  bool Remove(const std::string& word) {
    const auto found = words_.find(word);
    if (found == words_.end()) return false;
    found->second.pop_back();
    if (found->second.empty()) words_.erase(found);
    return true;
  }
  template <class Each>
  void InOrder(Each each) const {
    std::vector<const std::pair<const std::string, std::vector<std::string> >*> sorted;
    for (const auto& copies : words_) sorted.push_back(&copies);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
    for (const auto* copies : sorted) {
      for (auto meaning = copies->second.rbegin(); meaning != copies->second.rend(); ++meaning) {
        each(copies->first, *meaning);
      }
    }
  }

 private:
  std::unordered_map<std::string, std::vector<std::string> > words_;
};
#endif

// Replaces `words` with the typed pairs, for as long as the answer is y or Y.
void Build(Words& words) {
  words.clear();
  std::string word;
  std::string meaning;
  char answer = 'n';
  do {
    console::Write("INSERT THE WORD: \n");
    if (!console::ReadWord(word)) break;
    console::Write("ENTER THE MEANING OF THE WORD: \n");
    if (!console::ReadMeaning(meaning)) break;
    words.Add(std::move(word), std::move(meaning));
    console::Write("WOULD YOU LIKE TO CONTINUE(y/n) :");
    if (!console::ReadChar(answer)) break;
  } while (answer == 'y' || answer == 'Y');
}

void Add(Words& words) {
  std::string word;
  std::string meaning;
  console::Write("ENTER YOUR WORD: \n");
  if (!console::ReadWord(word)) return;
  console::Write("ENTER THE MEANING OF THE WORD:\n");
  if (!console::ReadMeaning(meaning)) return;
  words.Add(std::move(word), std::move(meaning));
  console::Write("WORD HAS BEEN ADDED IN THE DICTIONARY \n");
}

void Update(Words& words) {
  std::string word;
  console::Write("ENTER THE WORD YOU WANT TO UPDATE: \n");
  if (!console::ReadWord(word)) return;
  std::string* found = words.Find(word);
  if (found == nullptr) {
    console::Write("WORD COULD NOT BE FOUND \n");
    return;
  }
  console::Write("ENTER THE MEANING OF THE WORD: \n");
  std::string meaning;
  if (!console::ReadMeaning(meaning)) return;
  *found = std::move(meaning);
  console::Write("UPDATE THE MEANING OF THE WORD: \n");
}

void Delete(Words& words) {
  std::string word;
  console::Write("ENTER THE WORD YOU WANT TO DELETE: ");
  if (!console::ReadWord(word)) return;
  if (!words.Remove(word)) {
    console::Write("WORD COULD NOT BE FOUND \n");
    return;
  }
  console::Write("NODE HAS BEEN DELETED \n");
}

void ListInOrder(const Words& words) {
  words.InOrder([](const std::string& word, const std::string& meaning) {
    console::WriteStored(word);
    console::Write("->");
    console::WriteStored(meaning);
    console::Write(" ");
  });
}

}  // namespace

int main() {
  console::Prepare();
  Words words;
  MenuLoop(console::Dialogue(), [&words](int i) {
    switch (i) {
      case 1: Build(words); break;
      case 2: Add(words); break;
      case 3: Update(words); break;
      case 4: Delete(words); break;
      case 5: ListInOrder(words); break;
      default: break;
    }
  });
  return console::Finish();
}
