// The level-order listing and the queue behind it.
#include <gtest/gtest.h>

#include <random>

#include "allocations.h"
#include "dictionary.h"
#include "queue.h"
#include "same_text.h"
#include "support.h"

namespace {

TEST(Queue, FirstInFirstOutWellPastItsInlineSlots) {
  // Declared before the entries made from it, so destruction, which runs in reverse order, ends
  // the links first and the slabs last.
  Slabs slabs;
  std::vector<Link> entries;
  for (int i = 0; i < 100; ++i) entries.push_back(slabs.Make("", ""));
  Queue queue;
  EXPECT_EQ(queue.Itisempty(), 1);
  // Interleave insertions and removals so the front and rear cross the
  // 30th slot at different times.
  std::size_t taken = 0;
  // One removal follows every third insertion: 33 entries come out here, the last when i is 98,
  // and 67 are left for the loop below. At i = 44 the queue holds 31 entries for the first time.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    queue.Insert(entries[i].get());
    EXPECT_EQ(queue.Itisempty(), 0);
    if (i % 3 == 2) {
      EXPECT_EQ(queue.Delete(), entries[taken++].get());
    }
  }
  while (taken < entries.size()) {
    // An assertion, so that a queue empty too early ends the test before Delete is called on it.
    ASSERT_EQ(queue.Itisempty(), 0);
    EXPECT_EQ(queue.Delete(), entries[taken++].get());
  }
  EXPECT_EQ(queue.Itisempty(), 1);
}

std::string LevelOrder(const node* root) {
  ScriptedConsole console;
  dictionary().DisplayLev(root);
  return console.TakePrinted();
}

// The level order by its definition: depth by depth, each depth from the
// lesser side to the greater, here gathered by depth-first recursion.
void GatherByDepth(const node* e, std::size_t depth, std::vector<std::string>& lines) {
  if (e == nullptr) return;
  // A parent is gathered before its children, so depth is at most lines.size() and each resize
  // adds a single empty text.
  if (lines.size() <= depth) lines.resize(depth + 1);
  lines[depth] += e->Word + "->" + std::string(e->Meaning.view()) + "\n";
  GatherByDepth(e->tl.get(), depth + 1, lines);
  GatherByDepth(e->ptr.get(), depth + 1, lines);
}

std::string ByDepth(const node* root) {
  std::vector<std::string> lines;
  GatherByDepth(root, 0, lines);
  std::string all;
  for (const std::string& line : lines) all += line;
  return all;
}

TEST(DisplayLev, ExampleEmptyAndOne) {
  auto root = TreeOf({"m", "c", "t", "a"});
  EXPECT_EQ(LevelOrder(root.get()), "m->M\nc->C\nt->T\na->A\n");
  EXPECT_EQ(LevelOrder(nullptr), "");
  auto one = TreeOf({"only"});
  EXPECT_EQ(LevelOrder(one.get()), "only->ONLY\n");
}

Tree RandomTree(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  Tree root;
  for (std::size_t i = 0; i < size; ++i) Hang(root, std::to_string(random()), std::to_string(i));
  return root;
}

TEST(DisplayLev, ListsEveryEntryWhateverTheSize) {
  for (std::size_t size : {29u, 30u, 31u, 100u, 100000u}) {
    auto root = RandomTree(size, static_cast<unsigned>(size));
    std::string listed = LevelOrder(root.get());
    // Words and meanings here are only digits, so each line break stands for exactly one entry.
    EXPECT_EQ(static_cast<std::size_t>(std::count(listed.begin(), listed.end(), '\n')), size);
    EXPECT_PRED_FORMAT2(SameText, listed, ByDepth(root.get())) << size << " entries";
  }
}

TEST(DisplayLev, AllocatesNothingUpToThirtyEntries) {
  for (std::size_t size : {1u, 29u, 30u}) {
    auto root = RandomTree(size, 3);
    CountingBuffer discard;
    ScriptedConsole console("", &discard);
    // Read after the tree and the console are made, so that the difference counts only what
    // DisplayLev allocates.
    const std::size_t before = AllocationsSoFar();
    dictionary().DisplayLev(root.get());
    EXPECT_EQ(AllocationsSoFar() - before, 0u) << size << " entries";
    console::Flush();
    EXPECT_EQ(discard.count(), ByDepth(root.get()).size());
  }
}

TEST(DisplayLev, LongChain) {
  auto chain = Chain(100000, &node::tl);
  std::string listed = LevelOrder(chain.get());
  std::string expected;
  // Each depth of the chain holds one entry, so the walk down tl is already the level order.
  // ByDepth would recurse 100,000 calls deep here.
  for (const node* e = chain.get(); e != nullptr; e = e->tl.get()) expected += e->Word + "->m\n";
  EXPECT_PRED_FORMAT2(SameText, listed, expected);
}

}  // namespace
