// Reading tokens, characters and menu choices; writing typed text; what a
// failure of the streams does to the run.
#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "console.h"
#include "console_streams.h"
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

TEST(ReadWord, TakesOneTokenOfAnyBytesAndLeavesTheWhitespaceAfterIt) {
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
    EXPECT_TRUE(console::ReadWord(token));
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(console.Unread(), c.unread);
    EXPECT_FALSE(console::RunEnded());
  }
}

TEST(ReadWord, ATokenOfTenMegabytes) {
  std::string huge(10 << 20, 'q');
  ScriptedConsole console(" " + huge + "\n");
  std::string token;
  EXPECT_TRUE(console::ReadWord(token));
  EXPECT_PRED_FORMAT2(SameText, token, huge);
}

TEST(Reads, FailForEverOnceTheInputHasEnded) {
  ScriptedConsole console("last");
  std::string token;
  char answer = 0;
  EXPECT_TRUE(console::ReadWord(token));
  EXPECT_FALSE(console::RunEnded());
  EXPECT_FALSE(console::ReadChar(answer));
  EXPECT_TRUE(console::RunEnded());
  EXPECT_FALSE(console::ReadWord(token));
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
    EXPECT_TRUE(console::ReadWord(token));
    EXPECT_EQ(token, "word");
    EXPECT_EQ(console::ReadChoice(), -12);
    EXPECT_EQ(console::ReadChoice(), 7);
    EXPECT_EQ(console::ReadChoice(), std::nullopt);  // out of range: the x goes too
    EXPECT_TRUE(console::ReadChar(answer));
    EXPECT_EQ(answer, 'y');
    EXPECT_EQ(console::ReadChoice(), std::nullopt);  // abc
    EXPECT_EQ(console::ReadChoice(), 5);
    EXPECT_TRUE(console::ReadWord(token));
    EXPECT_EQ(token, "last");
    EXPECT_FALSE(console::RunEnded()) << chunk;
    EXPECT_FALSE(console::ReadChar(answer));
    EXPECT_TRUE(console::RunEnded());
  }
}

TEST(Reads, SkipAByteOrderMarkOnlyAtTheVeryStart) {
  const std::string kMark = "\xef\xbb\xbf";
  const struct {
    std::string typed;
    std::string token;  // what the first read of a token takes
  } cases[] = {
      {kMark + "word", "word"},
      {kMark + " word", "word"},
      {kMark + kMark + "word", kMark + "word"},  // one mark only
      {" " + kMark + "word", kMark + "word"},    // not at the very start
      {"\xef\xbbword", "\xef\xbbword"},          // only the start of a mark
      {"\xef\xbb", "\xef\xbb"},
      {"w" + kMark, "w" + kMark},
  };
  for (const auto& c : cases) {
    for (std::size_t chunk : {1u, 2u, 3u, 64u}) {
      ScriptedConsole console(c.typed, nullptr, chunk);
      std::string token;
      EXPECT_TRUE(console::ReadWord(token));
      EXPECT_EQ(token, c.token) << chunk;
    }
  }
  ScriptedConsole only_a_mark(kMark, nullptr, 1);
  EXPECT_EQ(console::ReadChoice(), std::nullopt);
  EXPECT_TRUE(console::RunEnded()) << "a mark alone is an empty input";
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

TEST(WriteStored, ShowsControlBytesInCaretNotationWhereAsked) {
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
      ScriptedConsole console;
      if (show_controls) console.ShowControls();
      console::WriteStored(c.stored);
      console::Write("\x1b");  // the program's own text is never changed
      EXPECT_EQ(console.TakePrinted(), (show_controls ? c.shown : c.stored) + "\x1b");
    }
  }
}

// Builds a chain of `count` sorted words, draws it, then goes on for long.
std::string SortedChainDrawnThenMore(int count) {
  std::string typed = "1\n";
  for (int n = 0; n < count; ++n) typed += "w" + std::to_string(100000 + n) + " m y\n";
  typed += "last m n\n1 9\n";
  for (int n = 0; n < 1000; ++n) typed += "1 5\n";
  return typed + "2\n";
}

// What a whole session run through the menu loop left behind.
struct Outcome {
  int status = 0;
  std::string printed;  // what the output stream took
  std::string errors;   // what was printed on standard error
  std::size_t writes = 0;
  std::size_t written_after_failure = 0;
};

// Runs the menu loop on `typed`, through streams that `misbehave` sets up.
Outcome RunSession(const std::string& typed, void (*misbehave)(ScriptedConsole&) = nullptr) {
  ScriptedConsole console(typed);
  if (misbehave != nullptr) misbehave(console);
  Outcome outcome;
  testing::internal::CaptureStderr();
  outcome.status = RunMenu();
  outcome.errors = testing::internal::GetCapturedStderr();
  outcome.printed = console.TakePrinted();
  outcome.writes = console.writes();
  outcome.written_after_failure = console.written_after_failure();
  return outcome;
}

TEST(Streams, WhatEachWayOfMisbehavingDoesToTheRun) {
  // Output leaves in blocks of the output buffer's size. Building writes
  // more than 64 bytes a word, so these words fill at least four blocks
  // (with a few more writes before reading input), and the drawing of their
  // chain fills many more: a write that fails strikes while building, or
  // while drawing.
  const std::string drawn =
      SortedChainDrawnThenMore(static_cast<int>(4 * console::kOutputBufferBytes / 64));
  constexpr std::size_t kWhileBuilding = 3;
  constexpr std::size_t kWhileDrawing = 20;
  const std::string short_session = "1 m M n 1 5 2";
  constexpr std::size_t kAny = ScriptedConsole::kNever;
  const char* const kWellBehaved = nullptr;  // printed: what well-behaved streams print
  const struct {
    const char* what;
    const std::string& typed;
    void (*misbehave)(ScriptedConsole&);
    int status;
    const char* errors;       // the whole of standard error
    std::size_t writes;       // write calls made, or kAny
    const char* printed_end;  // how the output ends, or kWellBehaved
  } cases[] = {
      {"a read interrupted by a signal is retried",
       short_session,
       [](ScriptedConsole& c) { c.FailRead(0, EINTR); },
       0,
       "",
       kAny,
       kWellBehaved},
      {"a write interrupted by a signal is retried",
       short_session,
       [](ScriptedConsole& c) { c.FailWrite(0, -1, EINTR); },
       0,
       "",
       kAny,
       kWellBehaved},
      {"writes that take part of what they are offered lose nothing",
       SortedChainDrawnThenMore(300),
       [](ScriptedConsole& c) { c.ShortWrites(); },
       0,
       "",
       kAny,
       kWellBehaved},
      // The run ends at the first failed write, and nothing is written after
      // it, though later writes would work.
      {"the first write fails",
       drawn,
       [](ScriptedConsole& c) { c.FailWrite(0, -1, EIO); },
       1,
       "dictionary: write error: Input/output error\n",
       1,
       ""},
      {"the second write fails",
       drawn,
       [](ScriptedConsole& c) { c.FailWrite(1, -1, EIO); },
       1,
       "dictionary: write error: Input/output error\n",
       2,
       ""},
      {"a write while building fails",
       drawn,
       [](ScriptedConsole& c) { c.FailWrite(kWhileBuilding, -1, ENOSPC); },
       1,
       "dictionary: write error: No space left on device\n",
       kWhileBuilding + 1,
       ""},
      {"a write while drawing fails",
       drawn,
       [](ScriptedConsole& c) { c.FailWrite(kWhileDrawing, -1, EPIPE); },
       1,
       "dictionary: write error: Broken pipe\n",
       kWhileDrawing + 1,
       ""},
      // A write that moves nothing would move nothing again: retried, it
      // would hang the run.
      {"a write that moves nothing",
       drawn,
       [](ScriptedConsole& c) { c.FailWrite(0, 0); },
       1,
       "dictionary: write error: Input/output error\n",
       1,
       ""},
      {"a write while drawing moves nothing",
       drawn,
       [](ScriptedConsole& c) { c.FailWrite(kWhileDrawing, 0); },
       1,
       "dictionary: write error: Input/output error\n",
       kWhileDrawing + 1,
       ""},
      // A read that fails ends the run as the end of input does: here the
      // next word was asked for, and the line in progress is ended.
      {"standard input is a folder",
       "1 m M y",
       [](ScriptedConsole& c) { c.FailRead(1, EISDIR); },
       1,
       "dictionary: read error: Is a directory\n",
       kAny,
       "(y/n) :INSERT THE WORD: \n\n"},
      {"standard input is closed",
       "1 m M y",
       [](ScriptedConsole& c) { c.FailRead(1, EBADF); },
       1,
       "dictionary: read error: Bad file descriptor\n",
       kAny,
       "(y/n) :INSERT THE WORD: \n\n"},
      {"the first read fails",
       "1 m M y",
       [](ScriptedConsole& c) { c.FailRead(0, EIO); },
       1,
       "dictionary: read error: Input/output error\n",
       kAny,
       "Enter your Choice : \n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome got = RunSession(c.typed, c.misbehave);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.errors, c.errors);
    if (c.writes != kAny) {
      EXPECT_EQ(got.writes, c.writes);
    }
    if (c.status == 1) {
      EXPECT_EQ(got.written_after_failure, 0u) << "nothing is written once the run has failed";
    }
    if (c.printed_end == kWellBehaved) {
      EXPECT_PRED_FORMAT2(SameText, got.printed, RunSession(c.typed).printed);
    } else {
      const std::string end = c.printed_end;
      ASSERT_GE(got.printed.size(), end.size());
      EXPECT_EQ(got.printed.substr(got.printed.size() - end.size()), end);
    }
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
    const Outcome got = RunSession(c.typed, [](ScriptedConsole& s) { s.FailRead(1, EIO); });
    EXPECT_EQ(got.status, 1) << c.typed;
    EXPECT_EQ(Occurrences(got.printed, c.text), c.times) << c.typed;
  }
}

}  // namespace
