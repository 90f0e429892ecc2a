// Helpers shared by the unit tests: a console fed from a string, and trees
// built quickly.
#pragma once

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "console.h"
#include "node.h"
#include "tree.h"
#include "walk.h"

// A sink that only counts the bytes written to it, keeping the first `keep`
// of them and (at least) the last `keep`.
class CountingBuffer {
 public:
  explicit CountingBuffer(std::size_t keep = 0) : keep_(keep) {}
  std::size_t count() const { return count_; }
  const std::string& head() const { return head_; }
  std::string tail() const { return tail_.substr(tail_.size() - std::min(tail_.size(), keep_)); }

  void Append(const char* text, std::size_t size) {
    if (head_.size() < keep_) head_.append(text, std::min(size, keep_ - head_.size()));
    const std::size_t tail_part = std::min(size, keep_);
    tail_.append(text + size - tail_part, tail_part);
    if (tail_.size() > 4 * keep_) tail_.erase(0, tail_.size() - keep_);
    count_ += size;
  }

 private:
  std::size_t keep_;
  std::size_t count_ = 0;
  std::string head_;
  std::string tail_;
};

// For its lifetime, the console reads `typed` and writes into `output`, or
// collects what is written when that is null; it starts with a clean state
// and goes back to the standard streams after. `chunk` is the most one read
// hands over, to let a test cut the input into small blocks.
class ScriptedConsole {
 public:
  explicit ScriptedConsole(std::string typed = "", CountingBuffer* output = nullptr,
                           std::size_t chunk = std::numeric_limits<std::size_t>::max())
      : typed_(std::move(typed)), output_(output), chunk_(chunk) {
    console::Use({[this](char* into, std::size_t room) { return Read(into, room); },
                  [this](const char* from, std::size_t size) { return Write(from, size); },
                  false});
  }
  ~ScriptedConsole() { console::Prepare(); }
  ScriptedConsole(const ScriptedConsole&) = delete;
  ScriptedConsole& operator=(const ScriptedConsole&) = delete;

  // Everything printed so far; clears the collection.
  std::string TakePrinted() {
    console::Flush();
    return std::exchange(printed_, "");
  }
  // What is left unread of the typed input.
  std::string Unread() const { return std::string(console::Buffered()) + typed_.substr(read_); }

 private:
  long Read(char* into, std::size_t room) {
    const std::size_t size = std::min({room, chunk_, typed_.size() - read_});
    typed_.copy(into, size, read_);
    read_ += size;
    return static_cast<long>(size);
  }
  long Write(const char* from, std::size_t size) {
    if (output_ != nullptr) {
      output_->Append(from, size);
    } else {
      printed_.append(from, size);
    }
    return static_cast<long>(size);
  }

  std::string typed_;
  std::size_t read_ = 0;  // how much of typed_ the console has read
  CountingBuffer* output_;
  std::size_t chunk_;
  std::string printed_;
};

// Hangs a new entry of the tree, holding `word` and `meaning`, by the
// placement rule, without any dialogue.
inline node& Hang(Tree& tree, const std::string& word, const std::string& meaning) {
  Link& link = EmptyLinkFor(tree.root(), word);
  link = tree.slabs().Make(std::string(word), std::string(meaning));
  return *link;
}

// A tree holding the given words, hung in order, each meaning its word in
// upper case.
inline Tree TreeOf(const std::vector<std::string>& words) {
  Tree tree;
  for (const std::string& word : words) {
    std::string meaning = word;
    for (char& c : meaning) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Hang(tree, word, meaning);
  }
  return tree;
}

// A chain of `length` entries, each linked to the next through `side`
// (node::ptr for ascending words, node::tl for descending ones), built by
// linking entries directly. Words are numbered so the chain is a valid tree.
inline Tree Chain(std::size_t length, Link node::*side) {
  Tree tree;
  Link* link = &tree.root();
  const bool ascending = side == &node::ptr;
  for (std::size_t i = 0; i < length; ++i) {
    std::string number = std::to_string(ascending ? i : length - 1 - i);
    *link = tree.slabs().Make("w" + std::string(8 - number.size(), '0') + number, "m");
    link = &((**link).*side);
  }
  return tree;
}

inline std::vector<std::string> InOrderWords(const node* root) {
  std::vector<std::string> words;
  WalkInOrder(root, [&](const node& entry) { words.push_back(entry.Word); });
  return words;
}
