// Updating a meaning and removing a word: each removal case, and long random
// runs checked against a plain model of the contents.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "dictionary.h"
#include "invariants.h"
#include "support.h"

namespace {

// Removes `word` from the tree and returns what the removal printed.
std::string Remove(Tree& root, const std::string& word) {
  ScriptedConsole console;
  dictionary().Delete(root, word);
  return console.TakePrinted();
}

// The two success messages differ only in the blank before the line break: a removed leaf prints
// none, the other cases print one. The exact comparisons below depend on it.
constexpr const char* kLeafGone = "NODE HAS BEEN DELETED\n";
constexpr const char* kGone = "NODE HAS BEEN DELETED \n";
constexpr const char* kMissing = "WORD COULD NOT BE FOUND \n";

// The removed word is c in each case, the lesser child of the root m, so root->tl shows what took
// its place. With a and e on its two sides, the successor e does.
TEST(Delete, EachCaseBelowTheRoot) {
  const struct {
    const char* name;
    std::vector<std::string> words;
    std::string removed;
    const char* message;
    const char* parent_side_after;  // the word now where the removed entry was, or ""
  } cases[] = {
      {"leaf", {"m", "c"}, "c", kLeafGone, ""},
      {"greater side only", {"m", "c", "e"}, "c", kGone, "e"},
      {"lesser side only", {"m", "c", "a"}, "c", kGone, "a"},
      {"both sides", {"m", "c", "a", "e"}, "c", kGone, "e"},
  };
  for (const auto& c : cases) {
    auto root = TreeOf(c.words);
    EXPECT_EQ(Remove(root, c.removed), c.message) << c.name;
    ASSERT_EQ(root->Word, "m") << c.name;
    EXPECT_EQ(root->tl ? root->tl->Word : "", c.parent_side_after) << c.name;
    auto expected = c.words;
    expected.erase(std::find(expected.begin(), expected.end(), c.removed));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(InOrderWords(root.get()), expected) << c.name;
  }
}

// With both sides present the new root is the least word of the greater side: p, which hangs below
// t. With one side only, that side's top entry moves up, so t becomes the root and keeps p below
// it.
TEST(Delete, TheRootInEveryCase) {
  const struct {
    const char* name;
    std::vector<std::string> words;
    const char* message;
    const char* new_root;  // "" for an empty tree
  } cases[] = {
      {"alone", {"m"}, kLeafGone, ""},
      {"greater side only", {"m", "t", "p"}, kGone, "t"},
      {"lesser side only", {"m", "c", "e"}, kGone, "c"},
      {"both sides", {"m", "c", "t", "p"}, kGone, "p"},
  };
  for (const auto& c : cases) {
    auto root = TreeOf(c.words);
    EXPECT_EQ(Remove(root, "m"), c.message) << c.name;
    EXPECT_EQ(root ? root->Word : "", c.new_root) << c.name;
    EXPECT_TRUE(InspectTree(root).sound()) << c.name;
    EXPECT_EQ(InspectTree(root.get()).entries, c.words.size() - 1) << c.name;
  }
}

// The address of the root must not change: the entry of m stays and receives p and P, while the
// entry that held p leaves the tree. That is why t has no lesser side afterwards.
TEST(Delete, BothSidesKeepsTheEntryAndTakesTheSuccessorsWordAndMeaning) {
  auto root = TreeOf({"m", "c", "t", "p"});
  const node* kept = root.get();
  Remove(root, "m");
  EXPECT_EQ(root.get(), kept);
  EXPECT_EQ(root->Meaning.view(), "P");
  EXPECT_EQ(root->ptr->Word, "t");
  EXPECT_EQ(root->ptr->tl.get(), nullptr);
}

// The successor f is the leftmost entry below h and has no lesser side, but g hangs on its greater
// side. Once f moves up to the root, g must become h's lesser child or it would be lost.
TEST(Delete, SuccessorsGreaterSideTakesItsPlace) {
  auto root = TreeOf({"d", "b", "h", "f", "g"});
  Remove(root, "d");
  EXPECT_EQ(root->Word, "f");
  EXPECT_EQ(root->ptr->Word, "h");
  EXPECT_EQ(root->ptr->tl->Word, "g");
  EXPECT_EQ(InOrderWords(root.get()), (std::vector<std::string>{"b", "f", "g", "h"}));
}

// An equal word hangs on the lesser side, so E2 lies below E1 and is the successor of c. The root
// takes E2 and E1 must stay. Looking up e by its word from the top of the greater side would meet
// E1 first and remove the wrong copy.
TEST(Delete, SuccessorStoredTwiceLeavesItsOtherCopyInPlace) {
  Tree root;
  Hang(root, "c", "C");
  Hang(root, "a", "A");
  Hang(root, "e", "E1");
  Hang(root, "e", "E2");
  Remove(root, "c");
  ScriptedConsole console;
  dictionary().DisplayIna(root.get());
  EXPECT_EQ(console.TakePrinted(), "a->A e->E2 e->E1 ");
}

// The second k hangs on the root's lesser side, so the search meets "one" first, and the entry
// with "two" moves up to be the root.
TEST(Delete, RepeatedWordLosesTheCopyNearestTheRoot) {
  Tree root;
  Hang(root, "k", "one");
  Hang(root, "k", "two");
  Remove(root, "k");
  ASSERT_NE(root.get(), nullptr);
  EXPECT_EQ(root->Meaning.view(), "two");
  EXPECT_EQ(InspectTree(root.get()).entries, 1u);
}

TEST(Delete, MissingWordLeavesTheTreeAlone) {
  Tree empty;
  EXPECT_EQ(Remove(empty, "ghost"), kMissing);
  EXPECT_EQ(empty.get(), nullptr);
  auto root = TreeOf({"m", "c", "t"});
  // The search for cc goes from m to c and ends at c's empty greater side, so it fails below an
  // existing word and not only at the root.
  EXPECT_EQ(Remove(root, "cc"), kMissing);
  EXPECT_EQ(InOrderWords(root.get()), (std::vector<std::string>{"c", "m", "t"}));
}

TEST(Update, ChangesOnlyTheMeaningOfTheCopyNearestTheRoot) {
  Tree root;
  Hang(root, "k", "one");
  Hang(root, "k", "two");
  ScriptedConsole console("k big dog");
  dictionary().Update(root);
  EXPECT_EQ(root->Meaning.view(), "big");
  EXPECT_EQ(root->tl->Meaning.view(), "two");
  // Update takes a single word as the new meaning, so the rest of the line stays in the input,
  // with its leading blank.
  EXPECT_EQ(console.Unread(), " dog");
  EXPECT_EQ(console.TakePrinted(),
            "ENTER THE WORD YOU WANT TO UPDATE: \nENTER THE MEANING OF THE WORD: \n"
            "UPDATE THE MEANING OF THE WORD: \n");
}

TEST(Update, ReportsAMissingWordAlsoOnAnEmptyDictionary) {
  for (bool empty : {true, false}) {
    Tree root = empty ? Tree() : TreeOf({"m"});
    ScriptedConsole console("ghost NEW");
    dictionary().Update(root);
    EXPECT_EQ(console.TakePrinted(),
              "ENTER THE WORD YOU WANT TO UPDATE: \nWORD COULD NOT BE FOUND \n");
    // The new meaning is not read when the word is missing: it is left for whatever reads the
    // input next.
    EXPECT_EQ(console.Unread(), " NEW");
  }
}

// Random runs of building, adding and removing, with a few distinct words so
// that repeats and every removal case come up often.
TEST(RandomRuns, TreeAlwaysHoldsExactlyTheModelsWordsInOrder) {
  std::mt19937 random(7);
  dictionary Obj;
  for (int run = 0; run < 40; ++run) {
    Tree root;
    // A multiset, since the dictionary keeps repeated words as separate entries.
    std::multiset<std::string> model;
    for (int step = 0; step < 400; ++step) {
      // There are 48 possible words: 12 single letters, drawn two times in three, and 36 of two
      // letters.
      std::string word(1, static_cast<char>('a' + random() % 12));
      if (random() % 3 == 0) word += static_cast<char>('a' + random() % 3);
      switch (random() % 10) {
        case 0: {  // a new dictionary of a few pairs
          std::string typed;
          model.clear();
          for (int n = 1 + static_cast<int>(random() % 6); n > 0; --n) {
            std::string w(1, static_cast<char>('a' + random() % 12));
            // Each pair is followed by the answer y except the last, which gets n: three pairs
            // could read "a m y c m y a m n ".
            typed += w + " m " + (n > 1 ? "y " : "n ");
            model.insert(w);
          }
          ScriptedConsole console(typed);
          root = Obj.Create();
          break;
        }
        case 1:
        case 2:
        case 3:
        case 4: {
          ScriptedConsole console(word + " meaning");
          Obj.Add(root);
          model.insert(word);
          break;
        }
        default: {
          ScriptedConsole console;
          Obj.Delete(root, word);
          auto found = model.find(word);
          // The message is compared before the model changes: the word must be reported missing
          // exactly when the model has no copy of it.
          EXPECT_EQ(console.TakePrinted() == kMissing, found == model.end());
          // Erasing through the iterator drops one copy, as Delete does; erasing by word would
          // drop every repeat.
          if (found != model.end()) model.erase(found);
        }
      }
      // Checked after each step, with assertions, so that a run stops at the step that broke the
      // tree and later steps don't work on it.
      TreeReport report = InspectTree(root);
      ASSERT_TRUE(report.sound()) << report.fault;
      ASSERT_EQ(report.entries, model.size());
      ASSERT_EQ(InOrderWords(root.get()), std::vector<std::string>(model.begin(), model.end()));
    }
  }
}

}  // namespace
