// The slab set: entries handed out from chunks, given back by Delete and
// reused, and released all at once, with the heap parts of long words and
// meanings, whatever the tree holds; and the checker that holds a tree to it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "allocations.h"
#include "dictionary.h"
#include "invariants.h"
#include "support.h"

namespace {

// Words past the length a string keeps inside itself, so that each entry
// owns two heap blocks besides its place in a chunk.
std::string Long(std::size_t i) {
  return "a word too long to sit inside its string #" + std::to_string(i);
}

// More entries than one chunk holds.
constexpr std::size_t kMany = Slabs::kChunkBytes / sizeof(node) * 2 + 100;

TEST(Slabs, ReleasingFreesEveryEntryAndItsWordsWhateverTheTreeHolds) {
  const struct {
    const char* name;
    std::size_t made;
    std::size_t hung;     // of them, the first this many are hung in the tree
    std::size_t removed;  // then this many words are removed from the tree
  } cases[] = {
      {"no entry", 0, 0, 0},
      {"one entry", 1, 1, 0},
      {"several chunks", kMany, kMany, 0},
      {"several chunks, some removed", kMany, kMany, kMany / 3},
      {"every entry removed", 500, 500, 500},
      {"entries in no tree", kMany, 10, 0},
  };
  for (const auto& c : cases) {
    const std::size_t live = LiveAllocations();
    {
      Tree tree;
      std::vector<Link> loose;  // entries made and never hung
      for (std::size_t i = 0; i < c.made; ++i) {
        // Every seventh word short, so short and long entries mix.
        std::string word = i % 7 == 0 ? std::to_string(i) : Long(i);
        if (i < c.hung) {
          Hang(tree, word, Long(i));
        } else {
          loose.push_back(tree.slabs().Make(std::move(word), Long(i)));
        }
      }
      for (std::size_t i = 0; i < c.removed; ++i) {
        ScriptedConsole console;
        dictionary().Delete(tree, i % 7 == 0 ? std::to_string(i) : Long(i));
        ASSERT_EQ(console.TakePrinted().substr(0, 4), "NODE") << c.name << ", word " << i;
      }
      EXPECT_EQ(tree.slabs().Live(), c.made - c.removed) << c.name;
    }
    EXPECT_EQ(LiveAllocations(), live) << c.name;
  }
}

TEST(Slabs, AnEntryGivenBackIsTheNextMadeAndTakesNoNewChunk) {
  Tree tree = TreeOf({"m", "c", "t"});
  const node* c = tree->tl.get();
  ScriptedConsole console;
  dictionary().Delete(tree, "c");
  EXPECT_EQ(tree.slabs().Live(), 2u);
  ASSERT_EQ(tree.slabs().FreeEntries(), std::vector<const node*>{c});
  const std::size_t allocations = AllocationsSoFar();
  Link made = tree.slabs().Make("new", "N");
  EXPECT_EQ(AllocationsSoFar(), allocations);
  EXPECT_EQ(made.get(), c);
  EXPECT_EQ(made->Word, "new");
  EXPECT_EQ(made->Meaning.view(), "N");
  EXPECT_EQ(made->tl.get(), nullptr);
  EXPECT_EQ(made->ptr.get(), nullptr);
  EXPECT_TRUE(tree.slabs().FreeEntries().empty());
}

// The order an entry was made in, which the sorted build takes as its
// typing order, grows with each Make of a new set, across its chunks too,
// and holds for a set moved into another.
TEST(Slabs, TheOrderMadeGrowsWithEachEntryAcrossChunks) {
  Tree tree;
  std::vector<Link> made;
  for (std::size_t i = 0; i < kMany; ++i) made.push_back(tree.slabs().Make("w", "m"));
  Tree moved = std::move(tree);
  for (std::size_t i = 1; i < kMany; ++i) {
    ASSERT_LT(Slabs::MadeOrder(made[i - 1].get()), Slabs::MadeOrder(made[i].get()))
        << "entry " << i;
  }
}

// A new Create releases the tree it replaces, entries and words, at once.
TEST(Slabs, ATreeMovedIntoAnotherReleasesTheOthersEntries) {
  const std::size_t live = LiveAllocations();
  Tree tree = TreeOf({Long(1), Long(2), Long(3)});
  const std::size_t with_first = LiveAllocations();
  tree = TreeOf({Long(4)});
  EXPECT_EQ(InOrderWords(tree.get()), std::vector<std::string>{Long(4)});
  EXPECT_LT(LiveAllocations(), with_first);
  tree = Tree();
  EXPECT_EQ(LiveAllocations(), live);
}

// The checker holds a tree to its slab set: an entry made and hung nowhere
// is a fault, as a freed entry still in the tree would be.
TEST(Slabs, TheCheckerFindsAnEntryOutsideTheTree) {
  Tree tree = TreeOf({"m", "c"});
  EXPECT_TRUE(InspectTree(tree).sound());
  Link lost = tree.slabs().Make("z", "Z");
  EXPECT_EQ(InspectTree(tree).fault, "2 entries in the tree, 3 made and not freed");
  Link root = tree.ReplaceRoot(Link());
  root->ptr = std::move(lost);
  tree.ReplaceRoot(std::move(root));
  EXPECT_TRUE(InspectTree(tree).sound());
}

// And an entry reached by two links is a fault, though the entries reached
// are in order and as many as the slab set holds, when counted once each.
TEST(Slabs, TheCheckerFindsAnEntryReachedByTwoLinks) {
  Tree tree = TreeOf({"m", "m"});  // the second copy on the first's lesser side
  Link root = tree.ReplaceRoot(Link());
  Link& greater = root->ptr;
  // A second link to the second copy, as a copy of a link would make it.
  std::memcpy(static_cast<void*>(&greater), &root->tl, sizeof(Link));
  tree.ReplaceRoot(std::move(root));
  EXPECT_EQ(InspectTree(tree).fault, "an entry is reached by two links");
  std::memset(static_cast<void*>(&greater), 0, sizeof(Link));  // undone: the link is empty again
}

}  // namespace
