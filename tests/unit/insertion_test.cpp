// Building the tree: the key order, where entries hang, Create and Add.
#include <gtest/gtest.h>

#include "allocations.h"
#include "console.h"
#include "dictionary.h"
#include "invariants.h"
#include "support.h"

namespace {

struct OrderCase {
  std::string less;
  std::string greater;
};

TEST(KeyOrder, ComparesBytesAsUnsignedValues) {
  const OrderCase cases[] = {
      {"Zebra", "apple"},              // every upper-case letter before every lower-case one
      {"Apple", "apple"},              // case decides
      {"car", "card"},                 // a prefix before its extensions
      {"", "a"},                       // the empty word first of all
      {std::string("a\0b", 3), "ab"},  // a NUL byte is an ordinary, least byte
      {"z", "\xc3\xa9"},               // bytes above 127 after every ASCII byte
      {"\x7f", "\x80"},                // bytes compared as unsigned values
      {"\xc3\xa9", "\xff"},            // invalid UTF-8 is just bytes
  };
  for (const OrderCase& c : cases) {
    EXPECT_TRUE(KeyLess(c.less, c.greater)) << c.less << " < " << c.greater;
    EXPECT_FALSE(KeyLess(c.greater, c.less)) << c.greater << " < " << c.less;
  }
  EXPECT_FALSE(KeyLess("same", "same"));
}

TEST(Placement, SortedWordsChainAlongOneSide) {
  const struct {
    std::vector<std::string> words;
    Link node::*along;  // the link from each entry to the next
    Link node::*empty;  // the link that stays empty
  } cases[] = {
      {{"a", "b", "c", "d"}, &node::ptr, &node::tl},  // ascending: the greater side
      {{"d", "c", "b", "a"}, &node::tl, &node::ptr},  // descending: the lesser-or-equal side
  };
  for (const auto& c : cases) {
    auto root = TreeOf(c.words);
    const node* at = root.get();
    for (const std::string& word : c.words) {
      ASSERT_NE(at, nullptr);
      EXPECT_EQ(at->Word, word);
      EXPECT_EQ((at->*c.empty).get(), nullptr);
      at = (at->*c.along).get();
    }
    EXPECT_EQ(at, nullptr);
  }
}

TEST(Placement, MixedOrderGivesTheExpectedShape) {
  auto root = TreeOf({"m", "c", "t", "a", "e", "w", "p"});
  EXPECT_EQ(root->Word, "m");
  EXPECT_EQ(root->tl->Word, "c");
  EXPECT_EQ(root->ptr->Word, "t");
  EXPECT_EQ(root->tl->tl->Word, "a");
  EXPECT_EQ(root->tl->ptr->Word, "e");
  EXPECT_EQ(root->ptr->tl->Word, "p");
  EXPECT_EQ(root->ptr->ptr->Word, "w");
}

TEST(Placement, RepeatedWordGoesIntoTheLesserSideOfItsEarlierCopy) {
  auto root = TreeOf({"m", "c", "m", "x"});
  const node& earlier = *root.get();
  ASSERT_EQ(earlier.tl->Word, "c");
  ASSERT_NE(earlier.tl->ptr.get(), nullptr);  // the later m: greater than c, so right of it
  EXPECT_EQ(earlier.tl->ptr->Word, "m");
  EXPECT_EQ(earlier.ptr->Word, "x");
  EXPECT_EQ(InspectTree(root.get()).entries, 4u);
}

TEST(Create, BuildsWhileTheAnswerIsYOrUpperY) {
  ScriptedConsole console("m M y c C Y t T n rest");
  auto root = dictionary().Create();
  EXPECT_EQ(InOrderWords(root.get()), (std::vector<std::string>{"c", "m", "t"}));
  EXPECT_EQ(root->Word, "m");
  EXPECT_EQ(console.Unread(), " rest");
  EXPECT_EQ(
      console.TakePrinted(),
      "INSERT THE WORD: \nENTER THE MEANING OF THE WORD: \nWOULD YOU LIKE TO CONTINUE(y/n) :"
      "INSERT THE WORD: \nENTER THE MEANING OF THE WORD: \nWOULD YOU LIKE TO CONTINUE(y/n) :"
      "INSERT THE WORD: \nENTER THE MEANING OF THE WORD: \nWOULD YOU LIKE TO CONTINUE(y/n) :");
}

// Input that ends part way through the dialogue: the pairs typed in full are
// kept, and no entry is made for the rest.
TEST(Create, KeepsAndAllocatesOnlyCompletePairsWhenTheInputEnds) {
  const struct {
    const char* typed;
    std::vector<std::string> kept;  // in order
    std::size_t made;               // entries made
  } cases[] = {
      {"", {}, 0},
      {"m", {}, 0},
      {"m M", {"m"}, 1},
      {"m M y", {"m"}, 1},
      {"m M y c", {"m"}, 1},
      {"m M y c C", {"c", "m"}, 2},
  };
  for (const auto& c : cases) {
    ScriptedConsole console(c.typed);
    auto root = dictionary().Create();
    EXPECT_EQ(root.slabs().Live(), c.made) << '"' << c.typed << '"';
    EXPECT_EQ(InOrderWords(root.get()), c.kept) << '"' << c.typed << '"';
    EXPECT_TRUE(console::RunEnded()) << '"' << c.typed << '"';
  }
}

TEST(Add, OnAnEmptyDictionaryTheEntryBecomesTheRoot) {
  ScriptedConsole console("solo S");
  Tree root;
  dictionary().Add(root);
  ASSERT_NE(root.get(), nullptr);
  EXPECT_EQ(root->Word, "solo");
  EXPECT_EQ(root->Meaning.view(), "S");
  EXPECT_EQ(console.TakePrinted(),
            "ENTER YOUR WORD: \nENTER THE MEANING OF THE WORD:\n"
            "WORD HAS BEEN ADDED IN THE DICTIONARY \n");
}

TEST(Add, LeavesTheRootAndHangsTheEntryByTheRule) {
  auto root = TreeOf({"m", "c"});
  const node* old_root = root.get();
  ScriptedConsole console("d D");
  dictionary().Add(root);
  EXPECT_EQ(root.get(), old_root);
  EXPECT_EQ(root->tl->ptr->Word, "d");
}

TEST(Add, AddsNothingWhenTheInputEndsBeforeTheMeaning) {
  auto root = TreeOf({"m"});
  ScriptedConsole console("lonely");
  dictionary().Add(root);
  EXPECT_EQ(InspectTree(root.get()).entries, 1u);
  EXPECT_EQ(console.TakePrinted(), "ENTER YOUR WORD: \nENTER THE MEANING OF THE WORD:\n");
}

}  // namespace
