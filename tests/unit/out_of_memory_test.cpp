// When memory runs out while Create builds its tree, or Add makes an entry,
// the allocation's exception leaves the operation with nothing leaked,
// wherever it strikes.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "allocations.h"
#include "console_streams.h"
#include "dictionary.h"
#include "editor/wide_text.h"
#include "menu.h"
#include "support.h"

namespace {

// Pairs with sorted runs between words in no order; every fifth meaning too
// long to sit inside its string, so that the words' own allocations come
// between the slab set's.
std::string Session() {
  std::string typed;
  for (int i = 0; i < 150; ++i) {
    const int word = i % 3 == 0 ? (i * 7919) % 1000 : i;
    const std::string meaning = i % 5 == 0 ? "a-meaning-longer-than-a-short-string-holds" : "m";
    typed += "w" + std::to_string(1000 + word) + " " + meaning + std::to_string(i) + " y ";
  }
  return typed + "last M n";
}

TEST(OutOfMemory, CreateLeaksNothingWhereverAnAllocationFails) {
  const std::string typed = Session();
  CountingBuffer discarded;  // takes the output without allocating
  std::size_t needed = 0;
  {
    ScriptedConsole console(typed, &discarded);
    const std::size_t before = AllocationsSoFar();
    auto root = dictionary().Create();
    needed = AllocationsSoFar() - before;
  }
  ASSERT_GT(needed, 30u);           // the long meanings, the chunk, the sort's scratch
  std::size_t went_round_from = 0;  // the first allocation whose failure Create went round
  for (std::size_t nth = 1; nth <= needed; ++nth) {
    ScriptedConsole console(typed, &discarded);
    const std::size_t live = LiveAllocations();
    bool ran_out = false;
    {
      MemoryRunsOut out(nth);
      try {
        auto root = dictionary().Create();
      } catch (const std::bad_alloc&) {
        ran_out = true;
      }
    }
    // The last allocations are the sort's scratch, which the build goes
    // round when it cannot be had: from the first of them on, Create ends
    // with its tree built.
    if (!ran_out && went_round_from == 0) went_round_from = nth;
    EXPECT_EQ(ran_out, went_round_from == 0) << "allocation " << nth;
    EXPECT_EQ(LiveAllocations(), live) << "allocation " << nth;
  }
  EXPECT_GT(went_round_from, needed - 5) << "only the scratch is gone round";
}

// Add on a dictionary with no chunk yet makes the first one: when that or a
// word's allocation fails, nothing leaks and the tree stays as it was.
TEST(OutOfMemory, AddLeaksNothingWhereverAnAllocationFails) {
  const std::string typed = "a-word-longer-than-a-short-string-holds a-meaning-as-long-as-that";
  CountingBuffer discarded;
  std::size_t needed = 0;
  {
    ScriptedConsole console(typed, &discarded);
    Tree tree;
    const std::size_t before = AllocationsSoFar();
    dictionary().Add(tree);
    needed = AllocationsSoFar() - before;
  }
  ASSERT_GE(needed, 3u);  // the word, the meaning, the chunk
  for (std::size_t nth = 1; nth <= needed; ++nth) {
    ScriptedConsole console(typed, &discarded);
    const std::size_t live = LiveAllocations();
    bool ran_out = false;
    {
      Tree tree;
      MemoryRunsOut out(nth);
      try {
        dictionary().Add(tree);
      } catch (const std::bad_alloc&) {
        ran_out = true;
      }
      EXPECT_EQ(tree.get(), nullptr) << "allocation " << nth;
    }
    EXPECT_TRUE(ran_out) << "allocation " << nth;
    EXPECT_EQ(LiveAllocations(), live) << "allocation " << nth;
  }
}

// The program's start-up with scripted readers in place of libedit's editor
// and of the key reader, which allocate as those do: keys widened, a reader
// that holds state. The terminal's TERM is too long to be kept inside its
// string; with a TERM that is dumb, the key reader starts.
editor::LineReader StartScriptedEditor() {
  const std::wstring keys = editor::Widen("\x1b[A\x1b[B\x1b[1;5D\xc3\xa9");
  return [keys](std::string_view, editor::Answer, const CompletionSource&, std::string&) {
    return static_cast<long>(keys.size() - keys.size());  // the end of input
  };
}

editor::LineReader StartScriptedKeyReader(bool) {
  const std::string keys(100, 'k');
  return [keys](std::string_view, editor::Answer, const CompletionSource&, std::string&) {
    return static_cast<long>(keys.size() - keys.size());  // the end of input
  };
}

const char* term = "xterm";  // what StartUp's terminal is

void StartUp() {
  const editor::Terminal terminal{
      true, true, true, true, term + std::string("-with-a-long-name-") + std::string(40, 't')};
  console::Use(console::StandardStreams(terminal, {StartScriptedEditor, StartScriptedKeyReader}));
}

// Memory running out at any allocation of start-up ends the run as it does
// elsewhere: one line on standard error, status 1, nothing on standard
// output, nothing leaked; with the editor and with the key reader.
TEST(OutOfMemory, AtStartUpWhereverAnAllocationFails) {
  for (const char* started : {"xterm", "dumb"}) {
    term = started;
    std::size_t needed = 0;
    {
      const std::size_t before = AllocationsSoFar();
      StartUp();
      needed = AllocationsSoFar() - before;
      console::Prepare();
    }
    ASSERT_GE(needed, 3u) << term;  // the TERM, the reader's keys, the reader
    for (std::size_t nth = 1; nth <= needed; ++nth) {
      testing::internal::CaptureStdout();
      testing::internal::CaptureStderr();
      const std::size_t live = LiveAllocations();
      int status = 0;
      {
        MemoryRunsOut out(nth);
        status = RunMenu(StartUp);
      }
      EXPECT_EQ(LiveAllocations(), live) << term << " allocation " << nth;
      const std::string errors = testing::internal::GetCapturedStderr();
      const std::string printed = testing::internal::GetCapturedStdout();
      EXPECT_EQ(status, 1) << term << " allocation " << nth;
      EXPECT_EQ(errors, "dictionary: out of memory\n") << term << " allocation " << nth;
      EXPECT_EQ(printed, "") << term << " allocation " << nth;
      console::Prepare();
    }
  }
}

}  // namespace
