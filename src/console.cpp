#include "console.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "console_streams.h"
#include "platform/standard_streams.h"
#include "show_nonprinting.h"
#include "whitespace.h"

namespace console {
namespace {

// ---- State -----------------------------------------------------------------

// Where the console stands: every field but the streams, the input
// buffer's bytes and the line the editor gave; the output's marks are in
// detail::output. Use starts afresh with one assignment and those marks.
struct Marks {
  // Input: bytes read and not yet taken are in[next, end).
  std::size_t next = 0;
  std::size_t end = 0;
  bool input_over = false;   // the stream has ended or failed: it is not asked again
  bool read_failed = false;  // a read found nothing left
  bool at_start = true;      // no read has looked at the input yet

  std::size_t edited_next = 0;  // how much of the edited line has been handed on
  editor::Answer answer = editor::Answer::kCharacter;  // what the current read takes

  // Output: where it stands is kept in detail::output (console.h).

  // The first failure of the streams, or of memory, that ended the run.
  const char* failure = nullptr;  // "read error", "write error" or "out of memory"
  int failure_errno = 0;          // its cause, 0 for out of memory
};

constexpr std::size_t kInputBufferBytes = 1 << 16;  // the most one read takes in

struct State : Marks {
  // The standard streams until Prepare or a test says otherwise, so that a
  // failure before start-up is done is still reported.
  Streams streams{platform::ReadStandardInput, platform::WriteStandardOutput};
  std::array<char, kInputBufferBytes> in;

  // With a line editor: the line it gave last, handed on from edited_next,
  // and the prompt it was given for it.
  std::string edited;
  std::string prompt;
  const CompletionSource* complete = nullptr;  // what Tab completes from in the current read
};

State state;
using detail::output;

void RecordFailure(const char* what, int error) {
  if (state.failure != nullptr) return;
  state.failure = what;
  state.failure_errno = error;
}

// ---- Output ----------------------------------------------------------------

// Hands the first `count` pending bytes to the output stream; the rest move
// to the front of the buffer.
void HandOver(std::size_t count) {
  std::size_t done = 0;
  while (done < count && !output.lost) {
    const long put = state.streams.write(output.bytes.data() + done, count - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
    } else if (put < 0 && errno == EINTR) {
      continue;
    } else {
      // A write that moves nothing would be retried for ever: count it as failed.
      RecordFailure("write error", put < 0 ? errno : EIO);
      output.lost = true;
    }
  }
  std::memmove(output.bytes.data(), output.bytes.data() + count, output.pending - count);
  output.pending -= count;
}

void HandOver() { HandOver(output.pending); }

// Where the last line of `written` starts: the line it ends with, with its
// line break, when it ends with one; else the part after the last line
// break. 0 when that is all of it.
std::size_t LastLineStart(std::string_view written) {
  if (written.size() < 2) return 0;
  return written.rfind('\n', written.size() - 2) + 1;  // npos + 1 is 0
}

// The longest last line that making room keeps back for a line editor's
// prompt: more than any prompt, and little enough that room is made in
// steps of half the buffer at least.
constexpr std::size_t kKeptForPrompt = sizeof(detail::Output::bytes) / 2;

// Makes room in the full output buffer. With a line editor, the last line
// stays pending when it is short enough (kKeptForPrompt), so that however
// the buffer's hand-overs fall, the next read hands the editor the whole of
// its prompt, which the editor shows again at every redraw.
void MakeRoom() {
  if (!state.streams.edit) return HandOver();
  const std::size_t start = LastLineStart(std::string_view(output.bytes.data(), output.pending));
  if (start == 0 || output.pending - start > kKeptForPrompt) return HandOver();
  HandOver(start);
}

// ---- Input -----------------------------------------------------------------

bool RefillFromEditor();

// Fetches the next block of input after the bytes not yet taken, which move
// to the front of the buffer: false when none is left. The one place that
// flushes pending output, right before asking for more input, which may wait
// for the user.
bool Refill() {
  if (state.input_over) return false;
  const std::size_t kept = state.end - state.next;
  std::memmove(state.in.data(), state.in.data() + state.next, kept);
  state.next = 0;
  state.end = kept;
  if (state.streams.edit) return RefillFromEditor();
  HandOver();
  if (output.lost) {
    state.input_over = true;  // the dialogue is lost: reading on is pointless
    return false;
  }
  while (true) {
    const long got = state.streams.read(state.in.data() + kept, state.in.size() - kept);
    if (got > 0) {
      state.end = kept + static_cast<std::size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RecordFailure("read error", errno);
    state.input_over = true;
    return false;
  }
}

// Refill with a line editor. A new line is asked for only when the last one
// is used up. The last line written before it (LastLineStart) becomes the
// editor's prompt, which the editor shows above the line in progress at
// every redraw: where the prompt the dialogue wrote ends in a line break
// (the menu's " Enter your Choice : "), that whole line; else the line in
// progress ("ENTER THE WORD YOU WANT TO DELETE: "). What comes before it is
// handed over first. Where nothing was written since the last line, which
// held nothing for the read (an empty Enter), the same prompt is shown again
// on the new line, as a shell does.
bool RefillFromEditor() {
  if (state.edited_next == state.edited.size()) {
    const std::size_t start = LastLineStart(std::string_view(output.bytes.data(), output.pending));
    if (output.pending > 0)
      state.prompt.assign(output.bytes.data() + start, output.pending - start);
    HandOver(start);
    output.pending = 0;
    if (output.lost) {
      state.input_over = true;
      return false;
    }
    static const CompletionSource kNone;
    state.edited_next = 0;
    const long got = state.streams.edit(
        state.prompt, state.answer, state.complete ? *state.complete : kNone, state.edited);
    if (got <= 0) {
      if (got < 0 && errno == ENOMEM) {
        RecordFailure("out of memory", 0);
      } else if (got < 0) {
        RecordFailure("read error", errno);
      }
      state.edited.clear();
      state.input_over = true;
      return false;
    }
  }
  // The rest of a line longer than the input buffer: no wait for the user,
  // so no output is handed over.
  const std::size_t part =
      std::min(state.in.size() - state.end, state.edited.size() - state.edited_next);
  state.edited.copy(state.in.data() + state.end, part, state.edited_next);
  state.edited_next += part;
  state.end += part;
  return true;
}

constexpr int kNoByte = -1;  // what PeekByte gives when the input is over

// The next input byte, left unread, as an unsigned value, or kNoByte.
int PeekByte() {
  if (state.next == state.end && !Refill()) return kNoByte;
  return static_cast<unsigned char>(state.in[state.next]);
}

// Takes the byte PeekByte has just seen and peeks at the one after it.
int NextByte() {
  ++state.next;
  return PeekByte();
}

bool IsDigit(int byte) { return byte >= '0' && byte <= '9'; }

// Skips whitespace; returns the first byte after it, left unread, or kNoByte.
int SkipSpace() {
  int byte = PeekByte();
  while (IsSpace(byte)) byte = NextByte();
  return byte;
}

// The first whitespace byte in [from, to), or `to`. Words run long (paths,
// generated names), so eight bytes are looked at together: only a block that
// holds a byte at or below the blank, rare inside a token, is looked at byte
// by byte.
const char* FindSpace(const char* from, const char* to) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  for (; to - from >= 8; from += 8) {
    std::uint64_t block;
    std::memcpy(&block, from, 8);
    // Not zero exactly when some byte of the block is below 0x21 (the
    // borrow of a lower such byte may mark bytes above it too).
    if (((block - kOnes * 0x21) & ~block & kHighs) == 0) continue;
    for (int k = 0; k < 8; ++k) {
      if (IsSpace(static_cast<unsigned char>(from[k]))) return from + k;
    }
  }
  for (; from != to; ++from) {
    if (IsSpace(static_cast<unsigned char>(*from))) return from;
  }
  return to;
}

// Skips the UTF-8 byte-order mark that some editors put at the start of a
// text file, so that a script saved that way reads as typed. Only the three
// bytes of one mark, only at the very start; bytes that merely begin like a
// mark are left for the reads.
void SkipByteOrderMark() {
  constexpr std::string_view kMark = "\xef\xbb\xbf";
  state.at_start = false;
  while (true) {
    const std::string_view unread = Buffered();
    const std::size_t seen = std::min(unread.size(), kMark.size());
    if (unread.substr(0, seen) != kMark.substr(0, seen)) return;
    if (seen == kMark.size()) {
      state.next += kMark.size();
      return;
    }
    if (!Refill()) return;
  }
}

// Starts a read of an answer of kind `answer`: false when the run has
// already ended.
bool BeginRead(editor::Answer answer) {
  state.answer = answer;
  if (RunEnded()) {
    state.read_failed = true;
  } else if (state.at_start) {
    SkipByteOrderMark();
  }
  return !state.read_failed;
}

// Ends a read that found no input: this and every later read fail.
bool NothingLeft() {
  state.read_failed = true;
  return false;
}

// Reads one whitespace-delimited token, an answer of kind `answer`, into
// `token`; the whitespace after it stays unread. False when no token is left.
bool ReadToken(std::string& token, editor::Answer answer) {
  token.clear();
  if (!BeginRead(answer)) return false;
  if (SkipSpace() == kNoByte) return NothingLeft();
  // Take the token a buffered run at a time: it ends at whitespace, or where
  // the input ends.
  do {
    const char* from = state.in.data() + state.next;
    const char* to = state.in.data() + state.end;
    const char* stop = FindSpace(from, to);
    token.append(from, stop);
    state.next += static_cast<std::size_t>(stop - from);
    if (stop != to) break;
  } while (Refill());
  // A token cut short by a failure of the streams is not acted on.
  if (state.failure != nullptr) return NothingLeft();
  return true;
}

}  // namespace

Streams StandardStreams(const editor::Terminal& terminal, const editor::Readers& readers) {
  editor::Input input = editor::ReaderFor(terminal, readers, platform::ReadStandardInput);
  return Streams{std::move(input.bytes),
                 platform::WriteStandardOutput,
                 terminal.output,
                 terminal.utf8,
                 std::move(input.lines)};
}

void Prepare(const editor::Readers& readers) {
  Use(StandardStreams(editor::ThisTerminal(), readers));
}

bool ReadWord(std::string& word) { return ReadToken(word, editor::Answer::kWord); }

bool ReadWord(std::string& word, const CompletionSource& complete) {
  state.complete = &complete;
  const bool read = ReadWord(word);
  state.complete = nullptr;
  return read;
}

bool ReadMeaning(std::string& meaning) { return ReadToken(meaning, editor::Answer::kMeaning); }

bool ReadChar(char& answer) {
  if (!BeginRead(editor::Answer::kCharacter)) return false;
  const int byte = SkipSpace();
  if (byte == kNoByte) return NothingLeft();
  answer = static_cast<char>(byte);
  ++state.next;
  return true;
}

std::optional<int> ReadChoice() {
  if (!BeginRead(editor::Answer::kChoice)) return std::nullopt;
  int byte = SkipSpace();
  if (byte == kNoByte) {
    NothingLeft();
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
  while (byte != kNoByte && !IsSpace(byte)) byte = NextByte();
  if (byte == kNoByte) NothingLeft();
  return std::nullopt;
}

bool RunEnded() { return state.read_failed || state.failure != nullptr; }

bool OutputLost() { return output.lost; }

namespace detail {

Output output;

void WriteOnward(std::string_view text) {
  while (!text.empty() && !output.lost) {
    if (output.pending == output.bytes.size()) MakeRoom();
    const std::size_t room = output.bytes.size() - output.pending;
    const std::size_t part = std::min(room, text.size());
    std::memcpy(output.bytes.data() + output.pending, text.data(), part);
    output.pending += part;
    text.remove_prefix(part);
  }
}

}  // namespace detail

void WriteStored(std::string_view text) {
  if (!state.streams.show_nonprinting) return Write(text);
  display::ShowNonprinting(text, state.streams.utf8, [](std::string_view piece) { Write(piece); });
}

void WriteBlanks(std::size_t count) {
  static constexpr std::string_view kBlanks =
      "                                                                ";
  for (; count > kBlanks.size(); count -= kBlanks.size()) Write(kBlanks);
  Write(kBlanks.substr(0, count));
}

void RunOutOfMemory() { RecordFailure("out of memory", 0); }

int Finish() {
  HandOver();
  if (state.failure == nullptr) return 0;
  if (state.failure_errno == 0) {
    std::fprintf(stderr, "dictionary: %s\n", state.failure);
  } else {
    std::fprintf(stderr, "dictionary: %s: %s\n", state.failure, std::strerror(state.failure_errno));
  }
  return 1;
}

void Use(Streams streams) {
  if (state.streams.write) HandOver();
  state.streams = std::move(streams);
  static_cast<Marks&>(state) = Marks();
  output.pending = 0;
  output.lost = false;
  state.edited.clear();
  state.prompt.clear();
}

void Flush() { HandOver(); }

std::string_view Buffered() {
  return std::string_view(state.in.data() + state.next, state.end - state.next);
}

}  // namespace console
