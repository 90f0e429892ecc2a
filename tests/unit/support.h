// Helpers shared by the unit tests: a console fed from a string, and trees
// built quickly.
#pragma once

#include <iostream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "node.h"
#include "walk.h"

// For its lifetime, standard input reads `typed` and standard output goes to
// `output`, or is collected when that is null; both streams start with a
// clean state and are restored after.
class ScriptedConsole {
 public:
  explicit ScriptedConsole(const std::string& typed = "", std::streambuf* output = nullptr)
      : input_(typed),
        saved_in_(std::cin.rdbuf(&input_)),
        saved_out_(std::cout.rdbuf(output != nullptr ? output : &output_)) {
    std::cin.clear();
    std::cout.clear();
  }
  ~ScriptedConsole() {
    std::cin.rdbuf(saved_in_);
    std::cout.rdbuf(saved_out_);
    std::cin.clear();
    std::cout.clear();
  }
  ScriptedConsole(const ScriptedConsole&) = delete;
  ScriptedConsole& operator=(const ScriptedConsole&) = delete;

  // Everything printed so far; clears the collection.
  std::string TakePrinted() {
    std::string printed = output_.str();
    output_.str("");
    return printed;
  }
  // What is left unread of the typed input.
  std::string Unread() {
    std::string rest;
    for (int byte = input_.sgetc(); byte != std::char_traits<char>::eof(); byte = input_.snextc())
      rest.push_back(static_cast<char>(byte));
    return rest;
  }

 private:
  std::stringbuf input_;
  std::stringbuf output_;
  std::streambuf* saved_in_;
  std::streambuf* saved_out_;
};

// A stream buffer that only counts the bytes written to it, keeping the first
// `keep` of them and (at least) the last `keep`.
class CountingBuffer : public std::streambuf {
 public:
  explicit CountingBuffer(std::size_t keep = 0) : keep_(keep) {}
  std::size_t count() const { return count_; }
  const std::string& head() const { return head_; }
  std::string tail() const { return tail_.substr(tail_.size() - std::min(tail_.size(), keep_)); }

 protected:
  int_type overflow(int_type byte) override {
    if (byte != traits_type::eof()) {
      char c = static_cast<char>(byte);
      xsputn(&c, 1);
    }
    return traits_type::not_eof(byte);
  }
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    auto n = static_cast<std::size_t>(size);
    if (head_.size() < keep_) head_.append(text, std::min(n, keep_ - head_.size()));
    const std::size_t tail_part = std::min(n, keep_);
    tail_.append(text + n - tail_part, tail_part);
    if (tail_.size() > 4 * keep_) tail_.erase(0, tail_.size() - keep_);
    count_ += n;
    return size;
  }

 private:
  std::size_t keep_;
  std::size_t count_ = 0;
  std::string head_;
  std::string tail_;
};

// Hangs a new entry holding `word` and `meaning` by the placement rule,
// without any dialogue.
inline node& Hang(std::unique_ptr<node>& root, const std::string& word,
                  const std::string& meaning) {
  std::unique_ptr<node>& link = EmptyLinkFor(root, word);
  link = std::make_unique<node>();
  link->Word = word;
  link->Meaning = meaning;
  return *link;
}

// A tree holding the given words, hung in order, each meaning its word in
// upper case.
inline std::unique_ptr<node> TreeOf(const std::vector<std::string>& words) {
  std::unique_ptr<node> root;
  for (const std::string& word : words) {
    std::string meaning = word;
    for (char& c : meaning) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Hang(root, word, meaning);
  }
  return root;
}

// A chain of `length` entries, each linked to the next through `side`
// (node::ptr for ascending words, node::tl for descending ones), built by
// linking entries directly. Words are numbered so the chain is a valid tree.
inline std::unique_ptr<node> Chain(std::size_t length, std::unique_ptr<node> node::*side) {
  std::unique_ptr<node> root;
  std::unique_ptr<node>* link = &root;
  const bool ascending = side == &node::ptr;
  for (std::size_t i = 0; i < length; ++i) {
    *link = std::make_unique<node>();
    std::string number = std::to_string(ascending ? i : length - 1 - i);
    (*link)->Word = "w" + std::string(8 - number.size(), '0') + number;
    (*link)->Meaning = "m";
    link = &((**link).*side);
  }
  return root;
}

inline std::vector<std::string> InOrderWords(const node* root) {
  std::vector<std::string> words;
  WalkInOrder(root, [&](const node& entry) { words.push_back(entry.Word); });
  return words;
}
