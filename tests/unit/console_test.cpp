// Reading tokens, characters and menu choices; writing typed text; what a
// failure of the streams does to the run.
#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "console.h"
#include "menu.h"
#include "same_text.h"
#include "support.h"

namespace {

TEST(ReadChoice, AsAStandardIntegerRead) {
  const struct {
    std::string typed;
    std::optional<int> choice;
    bool ended;
    std::string unread;
  } cases[] = {
      {"5\n", 5, false, "\n"},
      {"  \t\r\n 7 x", 7, false, " x"},
      {"+5 ", 5, false, " "},
      {"007 ", 7, false, " "},
      {"-0 ", 0, false, " "},
      {"-3 ", -3, false, " "},
      {"5abc\n", 5, false, "abc\n"},
      {"12abc", 12, false, "abc"},
      {"2147483647 ", 2147483647, false, " "},
      {"-2147483648 ", -2147483647 - 1, false, " "},
      {"5", 5, false, ""},  // a number that ends the input is still read
      // no int there: the rest of the token goes, and the pass selects nothing
      {"abc def", std::nullopt, false, " def"},
      {"--1 x", std::nullopt, false, " x"},
      {"- 5", std::nullopt, false, " 5"},
      {"2147483648 x", std::nullopt, false, " x"},
      {"99999999999abc\n", std::nullopt, false, "\n"},
      {"-2147483649\n", std::nullopt, false, "\n"},
      // ... unless that used up the input
      {"", std::nullopt, true, ""},
      {" \n\t", std::nullopt, true, ""},
      {"-", std::nullopt, true, ""},
      {"99999999999", std::nullopt, true, ""},
      {"abc", std::nullopt, true, ""},
  };
  for (const auto& c : cases) {
    ScriptedConsole console(c.typed);
    EXPECT_EQ(console::ReadChoice(), c.choice) << '"' << c.typed << '"';
    EXPECT_EQ(console::RunEnded(), c.ended) << '"' << c.typed << '"';
    EXPECT_EQ(console.Unread(), c.unread) << '"' << c.typed << '"';
  }
}

TEST(ReadToken, TakesOneTokenOfAnyBytesAndLeavesTheWhitespaceAfterIt) {
  const struct {
    std::string typed;
    std::string token;
    std::string unread;
  } cases[] = {
      {"word rest", "word", " rest"},
      {"\r\n\t\v\f word\r\n", "word", "\r\n"},
      {"x", "x", ""},
      {std::string("a\0b c", 5), std::string("a\0b", 3), " c"},
      {"\xc3\xa9t\xe9\xff\x80 ", "\xc3\xa9t\xe9\xff\x80", " "},
  };
  for (const auto& c : cases) {
    ScriptedConsole console(c.typed);
    std::string token;
    EXPECT_TRUE(console::ReadToken(token));
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(console.Unread(), c.unread);
    EXPECT_FALSE(console::RunEnded());
  }
}

TEST(ReadToken, ATokenOfTenMegabytes) {
  std::string huge(10 << 20, 'q');
  ScriptedConsole console(" " + huge + "\n");
  std::string token;
  EXPECT_TRUE(console::ReadToken(token));
  EXPECT_PRED_FORMAT2(SameText, token, huge);
}

TEST(Reads, FailForEverOnceTheInputHasEnded) {
  ScriptedConsole console("last");
  std::string token;
  char answer = 0;
  EXPECT_TRUE(console::ReadToken(token));
  EXPECT_FALSE(console::RunEnded());
  EXPECT_FALSE(console::ReadChar(answer));
  EXPECT_TRUE(console::RunEnded());
  EXPECT_FALSE(console::ReadToken(token));
  EXPECT_EQ(console::ReadChoice(), std::nullopt);
}

TEST(ReadChar, TakesExactlyOneCharacterAfterWhitespace) {
  ScriptedConsole console(" \r\n yes");
  char answer = 0;
  EXPECT_TRUE(console::ReadChar(answer));
  EXPECT_EQ(answer, 'y');
  EXPECT_EQ(console.Unread(), "es");
}

TEST(WriteBlanks, WritesExactlyTheCount) {
  for (std::size_t count : {0u, 1u, 63u, 64u, 65u, 700u}) {
    ScriptedConsole console;
    console::WriteBlanks(count);
    EXPECT_EQ(console.TakePrinted(), std::string(count, ' '));
  }
}

TEST(Reads, GiveTheSameWhateverBlocksTheInputArrivesIn) {
  // Every read kind, with tokens, numbers and signs cut at every place.
  const std::string typed = "  word\t-12 +7 99999999999x y\r\nabc 5 last";
  for (std::size_t chunk : {1u, 2u, 3u, 5u, 64u}) {
    ScriptedConsole console(typed, nullptr, chunk);
    std::string token;
    char answer = 0;
    EXPECT_TRUE(console::ReadToken(token));
    EXPECT_EQ(token, "word");
    EXPECT_EQ(console::ReadChoice(), -12);
    EXPECT_EQ(console::ReadChoice(), 7);
    EXPECT_EQ(console::ReadChoice(), std::nullopt);  // out of range: the x goes too
    EXPECT_TRUE(console::ReadChar(answer));
    EXPECT_EQ(answer, 'y');
    EXPECT_EQ(console::ReadChoice(), std::nullopt);  // abc
    EXPECT_EQ(console::ReadChoice(), 5);
    EXPECT_TRUE(console::ReadToken(token));
    EXPECT_EQ(token, "last");
    EXPECT_FALSE(console::RunEnded()) << chunk;
    EXPECT_FALSE(console::ReadChar(answer));
    EXPECT_TRUE(console::RunEnded());
  }
}

TEST(Reads, WaitForInputOnlyAfterHandingOverWhatWasWritten) {
  // The prompt must be out before the read that may wait for the user.
  std::string seen_at_read;
  std::string printed;
  bool asked = false;
  console::Use({[&](char* into, std::size_t) {
                  if (asked) return 0L;
                  asked = true;
                  seen_at_read = printed;
                  into[0] = 'x';
                  return 1L;
                },
                [&](const char* from, std::size_t size) {
                  printed.append(from, size);
                  return static_cast<long>(size);
                },
                false});
  console::Write("PROMPT: ");
  char answer = 0;
  EXPECT_TRUE(console::ReadChar(answer));
  EXPECT_EQ(seen_at_read, "PROMPT: ");
  console::Prepare();
}

TEST(WriteTyped, ShowsControlBytesInCaretNotationWhereAsked) {
  const struct {
    std::string stored;
    std::string shown;
  } cases[] = {
      {"plain", "plain"},
      {"emu\x1b[D\x1b[Dx", "emu^[[D^[[Dx"},
      {"\x1b]2;PWNED\x1b\\", "^[]2;PWNED^[\\"},
      {std::string("a\0b", 3), "a^@b"},
      {"\x01\x1f\x7f", "^A^_^?"},
      {"caf\xc3\xa9 \x80\xff", "caf\xc3\xa9 <80>\xff"},  // not UTF-8: only 0x80 to 0x9f in hex
  };
  for (const auto& c : cases) {
    for (bool show_controls : {false, true}) {
      std::string printed;
      console::Use({[](char*, std::size_t) { return 0L; },
                    [&](const char* from, std::size_t size) {
                      printed.append(from, size);
                      return static_cast<long>(size);
                    },
                    show_controls});
      console::WriteTyped(c.stored);
      console::Write("\x1b");  // the program's own text is never changed
      console::Flush();
      EXPECT_EQ(printed, (show_controls ? c.shown : c.stored) + "\x1b");
    }
  }
  console::Prepare();
}

// A whole session typed into the menu loop, with an output stream that may
// misbehave: the write call numbered `fail_at` (from 0) fails with `error`,
// after which every write succeeds again; with `partial`, each write takes
// only 1 to 7 bytes of what it is offered.
struct SessionWithOutput {
  std::string typed;
  std::size_t fail_at = kNever;
  int error = 0;
  bool partial = false;

  static constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();
  std::size_t calls = 0;
  std::size_t bytes_after_failure = 0;
  std::string printed = {};  // what the stream took, the failure aside

  int Run() {
    std::size_t read = 0;
    console::Use({[&](char* into, std::size_t room) {
                    const std::size_t size = std::min(room, typed.size() - read);
                    typed.copy(into, size, read);
                    read += size;
                    return static_cast<long>(size);
                  },
                  [&](const char* from, std::size_t size) {
                    const std::size_t call = calls++;
                    if (call == fail_at) {
                      errno = error;
                      return -1L;
                    }
                    if (partial) size = std::min(size, 1 + call % 7);
                    if (call > fail_at) bytes_after_failure += size;
                    printed.append(from, size);
                    return static_cast<long>(size);
                  },
                  false});
    const int status = RunMenu();
    console::Prepare();
    return status;
  }
};

// Builds a chain of `count` sorted words, draws it, then goes on for long.
std::string SortedChainDrawnThenMore(int count) {
  std::string typed = "1\n";
  for (int n = 0; n < count; ++n) typed += "w" + std::to_string(100000 + n) + " m y\n";
  typed += "last m n\n1 9\n";
  for (int n = 0; n < 1000; ++n) typed += "1 5\n";
  return typed + "2\n";
}

TEST(OutputFailure, EndsTheRunWithStatusOneEvenWhenLaterWritesWouldWork) {
  // Output leaves in blocks of 64 KiB: the first few hold the prompts of
  // building the dictionary, and the drawing of 3,000 sorted words fills
  // hundreds more, so the failure strikes while building, or while drawing.
  const std::string typed = SortedChainDrawnThenMore(3000);
  for (std::size_t fail_at : {0u, 1u, 5u, 100u}) {
    SessionWithOutput session{typed, fail_at, EIO};
    EXPECT_EQ(session.Run(), 1) << fail_at;
    EXPECT_EQ(session.bytes_after_failure, 0u) << "nothing is written once output is lost";
    EXPECT_EQ(session.calls, fail_at + 1) << "the run ends at the first failed write";
  }
}

TEST(OutputFailure, AWriteInterruptedBySignalIsRetried) {
  SessionWithOutput interrupted{"1 m M n 1 5 2", 0, EINTR};
  EXPECT_EQ(interrupted.Run(), 0);
  SessionWithOutput plain{"1 m M n 1 5 2"};
  EXPECT_EQ(plain.Run(), 0);
  EXPECT_EQ(interrupted.printed, plain.printed);
}

TEST(OutputStream, WritesThatTakePartOfWhatTheyAreOfferedLoseNothing) {
  const std::string typed = SortedChainDrawnThenMore(300);
  SessionWithOutput whole{typed};
  SessionWithOutput in_pieces{typed};
  in_pieces.partial = true;
  EXPECT_EQ(whole.Run(), 0);
  EXPECT_EQ(in_pieces.Run(), 0);
  EXPECT_PRED_FORMAT2(SameText, in_pieces.printed, whole.printed);
}

// Runs a whole session whose input is `typed`, read at once, after which the
// next read fails with `error`. Gives the exit status and what was printed.
std::pair<int, std::string> RunThenFailToRead(const std::string& typed, int error) {
  std::string printed;
  bool first = true;
  console::Use({[&](char* into, std::size_t) {
                  if (!first) {
                    errno = error;
                    return -1L;
                  }
                  first = false;
                  typed.copy(into, typed.size());
                  return static_cast<long>(typed.size());
                },
                [&](const char* from, std::size_t size) {
                  printed.append(from, size);
                  return static_cast<long>(size);
                },
                false});
  const int status = RunMenu();
  console::Prepare();
  return {status, printed};
}

TEST(InputFailure, EndsTheRunAsAtTheEndOfInputButWithStatusOne) {
  for (int error : {EISDIR, EBADF, EIO}) {
    const auto [status, printed] = RunThenFailToRead("1 m M y", error);
    EXPECT_EQ(status, 1);
    // The next word was asked for; the run ends there, as at the end of input.
    const std::string end = "(y/n) :INSERT THE WORD: \n\n";
    EXPECT_EQ(printed.substr(printed.size() - end.size()), end);
  }
}

// How many times `part` occurs in `text`.
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(InputFailure, ATokenCutShortByTheFailureIsNotActedOn) {
  // The last token, "car", may be the start of "cards": the read fails just
  // after it, so the dialogue must not go on with it.
  const struct {
    std::string typed;
    std::string text;   // what acting on "car" would print
    std::size_t times;  // how often `text` is printed all the same
  } cases[] = {
      {"1\ncar m y\ncards m n\n1\n4\ncar", "NODE HAS BEEN DELETED", 0},
      {"2\ncar", "ENTER THE MEANING OF THE WORD:\n", 0},
      {"2\ncar m", "WORD HAS BEEN ADDED", 0},
      {"1\ncar m n 1 3\ncar", "ENTER THE MEANING OF THE WORD: \n", 1},  // once, for building
      {"1\ncar m n 1 3\ncab", "WORD COULD NOT BE FOUND", 0},
  };
  for (const auto& c : cases) {
    const auto [status, printed] = RunThenFailToRead(c.typed, EIO);
    EXPECT_EQ(status, 1) << c.typed;
    EXPECT_EQ(Occurrences(printed, c.text), c.times) << c.typed;
  }
}

TEST(InputFailure, AReadInterruptedBySignalIsRetried) {
  bool interrupted = false;
  std::string typed = "1 m M n 1 5 2";
  std::string printed;
  console::Use({[&](char* into, std::size_t room) {
                  if (!interrupted) {
                    interrupted = true;
                    errno = EINTR;
                    return -1L;
                  }
                  const std::size_t size = std::min(room, typed.size());
                  typed.copy(into, size);
                  typed.erase(0, size);
                  return static_cast<long>(size);
                },
                [&](const char* from, std::size_t size) {
                  printed.append(from, size);
                  return static_cast<long>(size);
                },
                false});
  EXPECT_EQ(RunMenu(), 0);
  EXPECT_NE(printed.find("m->M "), std::string::npos);
  console::Prepare();
}

}  // namespace
