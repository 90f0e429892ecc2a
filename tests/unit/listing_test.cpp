// The depth-first listings and the drawing, checked against their recursive
// definitions on many random trees, and on hand-made examples.
#include <gtest/gtest.h>

#include <random>

#include "dictionary.h"
#include "support.h"

namespace {

// Checks what dictionary prints for a tree against strings worked out separately. Each test hangs
// words into a tree, has dictionary print it to a ScriptedConsole and compares the captured text,
// either with a literal or with what the recursive helpers build from the same nodes. Those
// helpers return strings and never touch the console, so the two sides share only the tree and its
// links.
std::string Text(const node& entry) {
  return entry.Word + "->" + std::string(entry.Meaning.view());
}

// The listings' definitions, written as plain recursion for small trees.
std::string InOrder(const node* e) {
  return e ? InOrder(e->tl.get()) + Text(*e) + " " + InOrder(e->ptr.get()) : "";
}
std::string PreOrder(const node* e) {
  return e ? Text(*e) + " " + PreOrder(e->tl.get()) + PreOrder(e->ptr.get()) : "";
}
std::string PostOrder(const node* e) {
  return e ? PostOrder(e->tl.get()) + PostOrder(e->ptr.get()) + Text(*e) + " " : "";
}
// The greater side comes first, so it ends up above its parent. The root is recognised by address,
// not by word, so a later copy of the root's word is still indented; the root's own line ignores
// `lev`.
std::string Drawing(const node* root, const node* e, int lev) {
  if (e == nullptr) return "";
  std::string label = e == root ? "ROOT->:  " : std::string(7 * static_cast<std::size_t>(lev), ' ');
  return Drawing(root, e->ptr.get(), lev + 1) + "\n" + label + Text(*e) +
         Drawing(root, e->tl.get(), lev + 1);
}

struct Listings {
  std::string in, pre, post, drawing;
};

// All four outputs share one console, so each must be taken before the next is printed. Drawing
// starts at level 1, which puts the root's children at level 2, behind 14 blanks.
Listings ListAll(const node* root) {
  ScriptedConsole console;
  dictionary Obj;
  Listings out;
  Obj.DisplayIna(root);
  out.in = console.TakePrinted();
  Obj.DisplayPre(root);
  out.pre = console.TakePrinted();
  Obj.DisplayPos(root);
  out.post = console.TakePrinted();
  Obj.Display(root, root, 1);
  out.drawing = console.TakePrinted();
  return out;
}

TEST(Listings, ExampleOfFourWords) {
  auto root = TreeOf({"m", "c", "t", "a"});
  Listings out = ListAll(root.get());
  EXPECT_EQ(out.in, "a->A c->C m->M t->T ");
  EXPECT_EQ(out.pre, "m->M c->C a->A t->T ");
  EXPECT_EQ(out.post, "a->A c->C t->T m->M ");
  EXPECT_EQ(out.drawing,
            "\n              t->T"
            "\nROOT->:  m->M"
            "\n              c->C"
            "\n                     a->A");
}

// Here t has both p and w below it, so printing t after p would show.
TEST(Listings, PreOrderListsEachEntryBeforeBothSubtrees) {
  auto root = TreeOf({"m", "t", "p", "w"});
  EXPECT_EQ(ListAll(root.get()).pre, "m->M t->T p->P w->W ");
}

TEST(Listings, EmptyAndSingleEntry) {
  Listings empty = ListAll(nullptr);
  EXPECT_EQ(empty.in + empty.pre + empty.post + empty.drawing, "");
  auto root = TreeOf({"only"});
  Listings one = ListAll(root.get());
  EXPECT_EQ(one.in, "only->ONLY ");
  EXPECT_EQ(one.pre, "only->ONLY ");
  EXPECT_EQ(one.post, "only->ONLY ");
  EXPECT_EQ(one.drawing, "\nROOT->:  only->ONLY");
}

// The second k is not greater than the first, so it goes to the lesser side, then right of a.
TEST(Listings, LaterCopyOfARepeatedWordComesFirstInOrder) {
  Tree root;
  Hang(root, "k", "first");
  Hang(root, "a", "A");
  Hang(root, "k", "second");
  EXPECT_EQ(ListAll(root.get()).in, "a->A k->second k->first ");
}

TEST(Listings, CaseOrder) {
  auto root = TreeOf({"apple", "Apple", "Zebra"});
  EXPECT_EQ(ListAll(root.get()).in, "Apple->APPLE Zebra->ZEBRA apple->APPLE ");
}

// c is not the root passed in, so it gets 7 * 3 = 21 blanks instead of the label, and a gets 28.
TEST(Listings, DrawingOfASubtreeIndentsFromTheGivenLevel) {
  auto root = TreeOf({"m", "c", "a"});
  ScriptedConsole console;
  dictionary().Display(root.get(), root->tl.get(), 3);
  EXPECT_EQ(console.TakePrinted(),
            "\n" + std::string(21, ' ') + "c->C" + "\n" + std::string(28, ' ') + "a->A");
}

TEST(Listings, MatchTheirRecursiveDefinitionsOnRandomTrees) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 300; ++round) {
    Tree root;
    std::uniform_int_distribution<int> size(0, 60);
    std::uniform_int_distribution<int> letter('a', 'h');
    for (int n = size(random); n > 0; --n) {
      // One to three letters out of eight make repeated words common; a size of 0 leaves the tree
      // empty.
      std::string word(1 + static_cast<std::size_t>(random() % 3), 'a');
      for (char& c : word) c = static_cast<char>(letter(random));
      // `n` differs for each entry of a tree, so copies of a word listed in the wrong order are
      // noticed.
      Hang(root, word, std::to_string(n));
    }
    Listings out = ListAll(root.get());
    ASSERT_EQ(out.in, InOrder(root.get()));
    ASSERT_EQ(out.pre, PreOrder(root.get()));
    ASSERT_EQ(out.post, PostOrder(root.get()));
    ASSERT_EQ(out.drawing, Drawing(root.get(), root.get(), 1));
  }
}

}  // namespace
