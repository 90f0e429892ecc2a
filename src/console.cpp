#include "console.h"

#include <algorithm>
#include <iostream>
#include <limits>

namespace console {
namespace {

#ifdef DICTIONARY_NAIVE_CONSOLE
// The plain way, kept to measure against: streams stay synchronised with C
// stdio and tied, and every read flushes first.
constexpr bool kNaive = true;
#else
constexpr bool kNaive = false;
#endif

std::streambuf& Input() { return *std::cin.rdbuf(); }

// Standard input in blocks: sits in front of the stream's file buffer and
// copies out whatever that buffer holds, one block at a time. What matters is
// that its in_avail() counts only bytes already here, never bytes the
// operating system merely has ready (as a file buffer's does), so PeekByte
// can take those bytes straight from it, and goes through the stream, where
// a read error cannot escape, only to fetch the next block.
class InputBlocks : public std::streambuf {
 public:
  explicit InputBlocks(std::streambuf* source) : source_(source) {}

 protected:
  int_type underflow() override {
    // Fetching may wait for the operating system; a read error throws here
    // and is caught by the stream operation that called for the byte.
    if (source_->sgetc() == traits_type::eof()) return traits_type::eof();
    // The source now holds at least one byte: take what it holds.
    std::streamsize held = std::min<std::streamsize>(source_->in_avail(), sizeof block_);
    std::streamsize taken = source_->sgetn(block_, held);
    setg(block_, block_, block_ + taken);
    return traits_type::to_int_type(block_[0]);
  }

 private:
  std::streambuf* source_;
  char block_[1 << 16];  // more than a file buffer holds at once
};

bool IsSpace(int byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' ||
         byte == '\r';
}

// Starts a read: false when the run has already ended or output is lost.
// The end of input is sticky: once seen, the input is not asked again.
bool BeginRead() {
  if (kNaive) std::cout.flush();
  if (!std::cin.good() || !std::cout) {
    std::cin.setstate(std::ios::failbit);
    return false;
  }
  return true;
}

// The next input byte, left unread, or EOF. A byte already buffered is taken
// straight from the buffer. Otherwise pending output is flushed first, since
// fetching more may wait for the user, and the fetch goes through the stream,
// which turns a read error into a failed state (RunEnded) where the buffer
// would throw. Relies on in_avail() counting buffered bytes only: true of
// InputBlocks, which Prepare puts in front of standard input, and of string
// buffers.
int PeekByte() {
  if constexpr (kNaive) {
    // Synchronised, the buffer reads through C stdio, which reports a read
    // error as the end of input and never throws.
    int byte = Input().sgetc();
    if (byte == std::char_traits<char>::eof()) std::cin.setstate(std::ios::eofbit);
    return byte;
  }
  std::streambuf& in = Input();
  if (in.in_avail() > 0) return in.sgetc();
  std::cout.flush();
  return std::cin.peek();
}

// Takes the byte PeekByte has just seen; it is buffered, so this cannot fail.
void TakeByte() { Input().sbumpc(); }

// Takes the byte just seen and peeks at the one after it.
int NextByte() {
  TakeByte();
  return PeekByte();
}

// Skips whitespace; returns the first byte after it, left unread, or EOF.
int SkipSpace() {
  int byte = PeekByte();
  while (byte != std::char_traits<char>::eof() && IsSpace(byte)) byte = NextByte();
  return byte;
}

bool IsDigit(int byte) { return byte >= '0' && byte <= '9'; }

// Marks the read as failed when it found no input; passes `found` through.
bool EndUnless(bool found) {
  if (!found) std::cin.setstate(std::ios::failbit);
  return found;
}

}  // namespace

// Also puts InputBlocks in front of standard input (see PeekByte).
void Prepare() {
  if (kNaive) return;
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  static InputBlocks blocks(std::cin.rdbuf());
  std::cin.rdbuf(&blocks);
}

bool ReadToken(std::string& token) {
  token.clear();
  if (!BeginRead()) return false;
  int byte = SkipSpace();
  while (byte != std::char_traits<char>::eof() && !IsSpace(byte)) {
    token.push_back(static_cast<char>(byte));
    byte = NextByte();
  }
  return EndUnless(!token.empty());
}

bool ReadChar(char& answer) {
  if (!BeginRead()) return false;
  int byte = SkipSpace();
  if (byte == std::char_traits<char>::eof()) return EndUnless(false);
  answer = static_cast<char>(byte);
  TakeByte();
  return true;
}

std::optional<int> ReadChoice() {
  if (!BeginRead()) return std::nullopt;
  int byte = SkipSpace();
  if (byte == std::char_traits<char>::eof()) {
    EndUnless(false);
    return std::nullopt;
  }
  bool negative = false;
  if (byte == '+' || byte == '-') {
    negative = byte == '-';
    byte = NextByte();
  }
  // Accumulate towards the sign so that the least int is reachable; keep
  // taking digits after an overflow, as a standard integer read does.
  long long value = 0;
  bool any_digit = false;
  bool in_range = true;
  constexpr long long kLeast = std::numeric_limits<int>::min();
  constexpr long long kGreatest = std::numeric_limits<int>::max();
  while (IsDigit(byte)) {
    any_digit = true;
    if (in_range) {
      value = value * 10 + (byte - '0');
      in_range = negative ? -value >= kLeast : value <= kGreatest;
    }
    byte = NextByte();
  }
  if (any_digit && in_range) return static_cast<int>(negative ? -value : value);
  // Not a number: drop the rest of the token. If nothing is left after it,
  // the input has run out and the read fails.
  while (byte != std::char_traits<char>::eof() && !IsSpace(byte)) byte = NextByte();
  EndUnless(byte != std::char_traits<char>::eof());
  return std::nullopt;
}

bool RunEnded() { return std::cin.fail(); }

// Straight into the output buffer: the stream's own write would check its
// state on every call, and the program writes in many small pieces. A buffer
// that takes less than it is given marks the stream failed, as the stream
// would.
void Write(std::string_view text) {
  const auto size = static_cast<std::streamsize>(text.size());
  if (std::cout.rdbuf()->sputn(text.data(), size) != size) std::cout.setstate(std::ios::badbit);
}

void WriteBlanks(std::size_t count) {
  static constexpr std::string_view kBlanks =
      "                                                                ";
  for (; count > kBlanks.size(); count -= kBlanks.size()) Write(kBlanks);
  Write(kBlanks.substr(0, count));
}

int Finish() {
  std::cout.flush();
  return std::cout && !std::cin.bad() ? 0 : 1;
}

}  // namespace console
