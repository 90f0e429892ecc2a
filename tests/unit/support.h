// Helpers shared by the unit tests: a console fed from a string, and trees
// built quickly.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "console.h"
#include "console_streams.h"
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
//
// The streams can be told to misbehave as real ones may: a read or a write
// failing at a given call, short writes. And the output has a bound: a write
// that would take it past `OutputLimit` stops the test process with a
// message, so that a listing that runs away ends at once and cheaply rather
// than filling the machine or running on.
class ScriptedConsole {
 public:
  static constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t kDefaultOutputLimit = 8 << 20;

  explicit ScriptedConsole(std::string typed = "", CountingBuffer* output = nullptr,
                           std::size_t chunk = std::numeric_limits<std::size_t>::max())
      : typed_(std::move(typed)), output_(output), chunk_(chunk) {
    Connect(false);
  }
  ~ScriptedConsole() { console::Prepare(); }
  ScriptedConsole(const ScriptedConsole&) = delete;
  ScriptedConsole& operator=(const ScriptedConsole&) = delete;

  // The read call numbered `call` (from 0) returns -1 with errno `error`;
  // the calls after it read on as before.
  ScriptedConsole& FailRead(std::size_t call, int error) {
    read_fails_at_ = call;
    read_error_ = error;
    return *this;
  }
  // The write call numbered `call` (from 0) returns `result`: -1 with errno
  // `error`, or 0, a write that moves nothing. The calls after it write on.
  ScriptedConsole& FailWrite(std::size_t call, long result, int error = 0) {
    write_fails_at_ = call;
    write_result_ = result;
    write_error_ = error;
    return *this;
  }
  // Each write takes only 1 to 7 bytes of what it is offered.
  ScriptedConsole& ShortWrites() {
    short_writes_ = true;
    return *this;
  }
  // Typed text is written as at a terminal, its control bytes shown. Only
  // before anything is read or written.
  ScriptedConsole& ShowControls() {
    Connect(true);
    return *this;
  }
  // The most bytes the output may take; kNever for no bound.
  ScriptedConsole& OutputLimit(std::size_t bytes) {
    output_limit_ = bytes;
    return *this;
  }

  // Everything printed so far; clears the collection.
  std::string TakePrinted() {
    console::Flush();
    return std::exchange(printed_, "");
  }
  // What is left unread of the typed input.
  std::string Unread() const { return std::string(console::Buffered()) + typed_.substr(read_); }
  std::size_t reads() const { return reads_; }
  std::size_t writes() const { return writes_; }
  // The bytes written by the calls after the one told to fail.
  std::size_t written_after_failure() const { return written_after_failure_; }

 private:
  void Connect(bool show_controls) {
    console::Use({[this](char* into, std::size_t room) { return Read(into, room); },
                  [this](const char* from, std::size_t size) { return Write(from, size); },
                  show_controls});
  }
  long Read(char* into, std::size_t room) {
    if (reads_++ == read_fails_at_) {
      errno = read_error_;
      return -1;
    }
    const std::size_t size = std::min({room, chunk_, typed_.size() - read_});
    typed_.copy(into, size, read_);
    read_ += size;
    return static_cast<long>(size);
  }
  long Write(const char* from, std::size_t size) {
    const std::size_t call = writes_++;
    if (call == write_fails_at_) {
      errno = write_error_;
      return write_result_;
    }
    if (short_writes_) size = std::min(size, 1 + call % 7);
    if (size > output_limit_ - written_) {
      std::fprintf(report_,
                   "scripted console: the output passed %zu bytes: a listing that runs away?\n",
                   output_limit_);
      std::fflush(report_);
      std::abort();
    }
    written_ += size;
    if (call > write_fails_at_) written_after_failure_ += size;
    if (output_ != nullptr) {
      output_->Append(from, size);
    } else {
      printed_.append(from, size);
    }
    return static_cast<long>(size);
  }

  // Where the report of a runaway goes: standard error as it was when the
  // first scripted console was made, so that a test that captures standard
  // error meanwhile does not swallow it.
  inline static std::FILE* const report_ = fdopen(::dup(STDERR_FILENO), "w");

  std::string typed_;
  std::size_t read_ = 0;  // how much of typed_ the console has read
  CountingBuffer* output_;
  std::size_t chunk_;
  std::string printed_;

  std::size_t reads_ = 0;  // read calls so far
  std::size_t read_fails_at_ = kNever;
  int read_error_ = 0;
  std::size_t writes_ = 0;  // write calls so far
  std::size_t write_fails_at_ = kNever;
  long write_result_ = -1;
  int write_error_ = 0;
  bool short_writes_ = false;
  std::size_t output_limit_ = kDefaultOutputLimit;
  std::size_t written_ = 0;  // bytes the output has taken
  std::size_t written_after_failure_ = 0;
};

// Hangs a new entry of the tree, holding `word` and `meaning`, at the end
// of the plain walk from the root by the placement rule, without any
// dialogue; the tree's order index, if it had one, is dropped.
inline node& Hang(Tree& tree, const std::string& word, const std::string& meaning) {
  Link root = tree.ReplaceRoot(Link());
  Link* link = &root;
  while (*link) link = &SideFor(**link, word);
  *link = tree.slabs().Make(std::string(word), std::string(meaning));
  node& hung = **link;
  tree.ReplaceRoot(std::move(root));
  return hung;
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
  Link root;
  Link* link = &root;
  const bool ascending = side == &node::ptr;
  for (std::size_t i = 0; i < length; ++i) {
    std::string number = std::to_string(ascending ? i : length - 1 - i);
    *link = tree.slabs().Make("w" + std::string(8 - number.size(), '0') + number, "m");
    link = &((**link).*side);
  }
  tree.ReplaceRoot(std::move(root));
  return tree;
}

inline std::vector<std::string> InOrderWords(const node* root) {
  std::vector<std::string> words;
  WalkInOrder(root, [&](const node& entry) { words.push_back(entry.Word); });
  return words;
}
