// Input through a line editor: what it is handed as its prompt, what is
// written before it, and that the dialogue reads its lines as it reads a pipe.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "console.h"
#include "console_streams.h"
#include "menu.h"
#include "support.h"

namespace {

// A console whose input comes from a scripted line editor, one line per
// call. The editor shows its prompt as a terminal would, after what was
// written before it, and notes each call.
class EditedConsole {
 public:
  explicit EditedConsole(std::vector<std::string> lines, long at_end = 0)
      : lines_(std::move(lines)), at_end_(at_end) {
    console::Streams streams{[](char*, std::size_t) { return -1L; },  // never used
                             [this](const char* from, std::size_t size) {
                               shown_.append(from, size);
                               return static_cast<long>(size);
                             },
                             true};
    streams.utf8 = true;
    streams.edit = [this](std::string_view prompt,
                          editor::Answer answer,
                          const CompletionSource& complete,
                          std::string& line) {
      calls_.push_back(
          {shown_, std::string(prompt), answer, complete ? complete("", 10).count : 0});
      shown_.append(prompt);
      if (next_ == lines_.size()) {
        errno = EIO;
        return at_end_;
      }
      line = lines_[next_++] + "\n";
      return static_cast<long>(line.size());
    };
    console::Use(std::move(streams));
  }
  ~EditedConsole() { console::Prepare(); }
  EditedConsole(const EditedConsole&) = delete;
  EditedConsole& operator=(const EditedConsole&) = delete;

  struct Call {
    std::string shown_before;  // everything on the screen when the editor started
    std::string prompt;
    editor::Answer answer;        // the kind of answer the read said it takes
    std::size_t completions = 0;  // how many words the completion source offered, if any
  };
  const std::vector<Call>& calls() const { return calls_; }
  std::string Shown() {
    console::Flush();
    return shown_;
  }

 private:
  std::vector<std::string> lines_;
  long at_end_;
  std::size_t next_ = 0;
  std::string shown_;
  std::vector<Call> calls_;
};

TEST(LineEditorInput, TheLastLineIsThePromptAndWhatPrecedesItIsWrittenFirst) {
  EditedConsole console({"first second", "third", "fourth"});
  std::string token;
  console::Write("menu\nline two\nENTER: ");
  ASSERT_TRUE(console::ReadWord(token));
  EXPECT_EQ(token, "first");
  console::Write("\nNEXT: ");
  ASSERT_TRUE(console::ReadWord(token));  // the rest of the line waits for this read
  EXPECT_EQ(token, "second");
  console::Write("done\n");
  ASSERT_TRUE(console::ReadWord(token));  // output that ends its line: that line is the prompt
  EXPECT_EQ(token, "third");
  console::Write("LAST: ");
  ASSERT_TRUE(console::ReadWord(token));
  EXPECT_EQ(token, "fourth");
  ASSERT_EQ(console.calls().size(), 3U);
  EXPECT_EQ(console.calls()[0].shown_before, "menu\nline two\n");
  EXPECT_EQ(console.calls()[0].prompt, "ENTER: ");
  EXPECT_EQ(console.calls()[1].shown_before, "menu\nline two\nENTER: \n");
  EXPECT_EQ(console.calls()[1].prompt, "NEXT: done\n");
  EXPECT_EQ(console.calls()[2].prompt, "LAST: ");
  EXPECT_FALSE(console::ReadWord(token));
  EXPECT_TRUE(console::RunEnded());
  EXPECT_EQ(console::Finish(), 0);  // the end of input is no failure
}

// An empty Enter, or a line of blanks, holds nothing for the read: the
// editor is handed the same prompt again, which it shows on the new line.
TEST(LineEditorInput, ALineWithNothingForTheReadGetsThePromptAgain) {
  EditedConsole console({"", "  \t", "word", "", "next"});
  std::string token;
  console::Write("menu\n ENTER: \n");
  ASSERT_TRUE(console::ReadWord(token));
  EXPECT_EQ(token, "word");
  console::Write("SECOND: ");
  ASSERT_TRUE(console::ReadWord(token));
  EXPECT_EQ(token, "next");
  ASSERT_EQ(console.calls().size(), 5U);
  for (std::size_t call = 0; call < 3; ++call)
    EXPECT_EQ(console.calls()[call].prompt, " ENTER: \n");
  EXPECT_EQ(console.calls()[3].prompt, "SECOND: ");
  EXPECT_EQ(console.calls()[4].prompt, "SECOND: ");
  EXPECT_EQ(console.Shown(), "menu\n ENTER: \n ENTER: \n ENTER: \nSECOND: SECOND: ");
}

TEST(LineEditorInput, ACompletionSourceOnlyForTheReadThatGivesOne) {
  EditedConsole console({"a", "b", "c"});
  const CompletionSource source = [](std::string_view, std::size_t) {
    Completions found;
    found.count = 7;
    return found;
  };
  std::string token;
  ASSERT_TRUE(console::ReadWord(token, source));
  ASSERT_TRUE(console::ReadWord(token));
  char answer = 0;
  ASSERT_TRUE(console::ReadChar(answer));
  ASSERT_EQ(console.calls().size(), 3U);
  EXPECT_EQ(console.calls()[0].completions, 7U);
  EXPECT_EQ(console.calls()[1].completions, 0U);
  EXPECT_EQ(console.calls()[2].completions, 0U);
}

TEST(LineEditorInput, ALineLongerThanTheBufferIsReadWhole) {
  const std::string word(300000, 'w');
  EditedConsole console({word + " meaning"});
  std::string token;
  ASSERT_TRUE(console::ReadWord(token));
  EXPECT_EQ(token.size(), word.size());
  console::Write("PROMPT: ");
  ASSERT_TRUE(console::ReadWord(token));
  EXPECT_EQ(token, "meaning");
  EXPECT_EQ(console.calls().size(), 1U);
  EXPECT_EQ(console.Shown(), "PROMPT: ");  // written plainly, as no line is being edited
}

// However the output buffer's hand-overs fall, the editor is handed the
// whole prompt, and nothing is shown twice or lost: a listing line of any
// length up to the buffer's size and beyond, then a prompt cut by the
// boundary of the output buffer at every offset, twice over.
TEST(LineEditorInput, ThePromptIsWholeAtEveryOffsetOfTheBufferBoundary) {
  constexpr std::size_t kBuffer = console::kOutputBufferBytes;
  const struct {
    std::string before;  // what ends the listing: the prompt's own line breaks come after it
    std::string prompt;  // what the dialogue writes
    std::string shown;   // the editor's prompt
  } prompts[] = {
      {"", "\n ENTER  1 TO CONTINUE AND 2 TO EXIT ", " ENTER  1 TO CONTINUE AND 2 TO EXIT "},
      {"", "\n\n Enter your Choice : \n", " Enter your Choice : \n"},
      {"line\n", "ENTER THE WORD YOU WANT TO UPDATE: \n", "ENTER THE WORD YOU WANT TO UPDATE: \n"},
  };
  for (const auto& p : prompts) {
    for (const std::size_t boundary : {kBuffer, 2 * kBuffer}) {
      const std::size_t around = p.before.size() + p.prompt.size() + 2;
      for (std::size_t cut = 0; cut <= around; ++cut) {
        EditedConsole console({"1"});
        const std::string listing =
            std::string(boundary - p.before.size() - p.prompt.size() + cut - 1, 'w') + p.before;
        console::Write(listing);
        console::Write(p.prompt);
        char answer = 0;
        ASSERT_TRUE(console::ReadChar(answer));
        ASSERT_EQ(console.calls().size(), 1U);
        const auto& call = console.calls()[0];
        EXPECT_EQ(call.prompt, p.shown) << "cut " << cut << " of " << boundary;
        EXPECT_EQ(call.shown_before + call.prompt, listing + p.prompt)
            << "cut " << cut << " of " << boundary;
      }
    }
  }
}

TEST(LineEditorInput, AFailingEditorIsAReadError) {
  EditedConsole console({}, -1);
  std::string token;
  EXPECT_FALSE(console::ReadWord(token));
  EXPECT_TRUE(console::RunEnded());
  EXPECT_EQ(console::Finish(), 1);
}

// A whole session typed line by line into the editor shows exactly what the
// same session piped prints, its prompts drawn by the editor included.
TEST(LineEditorInput, TheScreenShowsWhatThePipedRunPrints) {
  const std::vector<std::string> lines = {"1",
                                          "sun star y",
                                          "moon",
                                          "satellite",
                                          "n",
                                          "1",
                                          "4",
                                          "moon",
                                          "1",
                                          "3",
                                          "sun",
                                          "light",
                                          "1",
                                          "2 comet ice",
                                          "1",
                                          "9",
                                          "1 5",
                                          "x",
                                          "8"};
  std::string typed;
  for (const std::string& line : lines) typed += line + "\n";
  std::string piped;
  {
    ScriptedConsole console(typed);
    EXPECT_EQ(RunMenu(), 0);
    piped = console.TakePrinted();
  }
  EditedConsole console(lines);
  EXPECT_EQ(RunMenu(), 0);
  EXPECT_EQ(console.Shown(), piped);
}

}  // namespace

// Each read of the dialogue tells the editor the kind of answer it takes,
// whose history the line goes to: a session with one answer a line meets
// every read.
TEST(LineEditorInput, EachReadOfTheDialogueTellsTheKindOfItsAnswer) {
  constexpr editor::Answer kChoice = editor::Answer::kChoice;
  constexpr editor::Answer kWord = editor::Answer::kWord;
  constexpr editor::Answer kMeaning = editor::Answer::kMeaning;
  constexpr editor::Answer kChar = editor::Answer::kCharacter;
  const std::vector<std::pair<std::string, editor::Answer>> answers = {{"1", kChoice},
                                                                       {"sun", kWord},
                                                                       {"star", kMeaning},
                                                                       {"y", kChar},
                                                                       {"moon", kWord},
                                                                       {"sat", kMeaning},
                                                                       {"n", kChar},
                                                                       {"1", kChar},
                                                                       {"2", kChoice},
                                                                       {"comet", kWord},
                                                                       {"ice", kMeaning},
                                                                       {"1", kChar},
                                                                       {"3", kChoice},
                                                                       {"sun", kWord},
                                                                       {"light", kMeaning},
                                                                       {"1", kChar},
                                                                       {"4", kChoice},
                                                                       {"moon", kWord},
                                                                       {"2", kChar}};
  std::vector<std::string> lines;
  for (const auto& answer : answers) lines.push_back(answer.first);
  EditedConsole console(lines);
  EXPECT_EQ(RunMenu(), 0);
  ASSERT_EQ(console.calls().size(), answers.size());
  for (std::size_t i = 0; i < answers.size(); ++i) {
    EXPECT_EQ(console.calls()[i].answer, answers[i].second)
        << "answer " << i << " at " << console.calls()[i].prompt;
  }
}
