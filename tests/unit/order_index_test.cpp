// The order index on its own, against a plain sequence, and the tree's use of
// it against the walk from the root: random operations on trees of every
// shape, with blocks of a few slots so that splits, emptied blocks dropped,
// roots giving way to their one child, and packing happen often. These are
// the contract of any structure that keeps the sequence, but for the tests
// named BPlusTreeOnly, which hold the B+tree's own policy.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "allocations.h"
#include "dictionary.h"
#include "invariants.h"
#include "order_index.h"
#include "support.h"
#include "tree.h"

namespace {

constexpr IndexUse kAlwaysSmall{IndexUse::When::kAlways, 3};
constexpr IndexUse kNever{IndexUse::When::kNever, OrderIndex::kMaxSlots};

TEST(OrderIndex, AgreesWithAPlainSequenceUnderRandomChanges) {
  for (const std::size_t slots : {3u, 4u, 7u, 64u}) {
    std::mt19937 rng(static_cast<unsigned>(slots));
    Tree owner;  // the entries' slab set; the entries are not linked
    std::vector<node*> words;
    for (int w = 0; w < 12; ++w)
      words.push_back(owner.slabs().Make("w" + std::to_string(10 + w), "m").get());
    OrderIndex index(slots);
    std::vector<OrderIndex::Slot> model;
    const auto word_at = [&](std::size_t i) { return model[i].entry->Word; };
    const auto pick = [&](std::size_t below) {
      return std::uniform_int_distribution<std::size_t>(0, below - 1)(rng);
    };
    for (int step = 0; step < 6000; ++step) {
      const std::size_t what = pick(10);
      if (what < 5 || model.empty()) {
        // A copy of a word, anywhere among its copies, so the sequence stays sorted.
        node* entry = words[pick(words.size())];
        const auto less = [](const OrderIndex::Slot& s, const std::string& key) {
          return KeyLess(s.entry->Word, key);
        };
        const auto first = std::lower_bound(model.begin(), model.end(), entry->Word, less);
        auto last = first;
        while (last != model.end() && last->entry->Word == entry->Word) ++last;
        const std::size_t at = static_cast<std::size_t>(first - model.begin()) +
                               pick(static_cast<std::size_t>(last - first) + 1);
        const auto depth = static_cast<OrderIndex::Depth>(pick(40));
        index.Insert(at, entry, depth);
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), {entry, depth});
      } else if (what < 7) {
        const std::size_t at = pick(model.size());
        index.EraseAndLift(at, true, 0, 0);  // no lift
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
      } else {
        // The entries after it, or before it, up to the first no deeper
        // than the limit.
        const bool forward = what < 8;
        const std::size_t at = pick(model.size());
        const auto limit = static_cast<OrderIndex::Depth>(pick(45)) - 3;
        const OrderIndex::Depth delta = pick(2) == 0 ? -1 : 3;
        index.EraseAndLift(at, forward, limit, delta);
        for (std::size_t i = forward ? at + 1 : at - 1; i < model.size() && model[i].depth > limit;
             forward ? ++i : --i) {
          model[i].depth += delta;
        }
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
      }

      ASSERT_EQ(index.size(), model.size()) << "slots " << slots << ", step " << step;
      const auto same = [&](const OrderIndex::Slot& got, std::size_t i) {
        if (i >= model.size()) return got.entry == nullptr;
        return got.entry == model[i].entry && got.depth == model[i].depth;
      };
      OrderIndex::Cursor cursor(index, 0);
      for (std::size_t i = 0; i <= model.size(); ++i) {
        ASSERT_TRUE(same(cursor.Next(), i))
            << "slots " << slots << ", step " << step << " at " << i;
      }
      if (model.empty()) continue;
      // Both neighbours, whatever block they are in.
      const std::size_t at = pick(model.size());
      const OrderIndex::Around around = index.AroundAt(at);
      ASSERT_TRUE(same(around.at, at) && same(index.Before(around), at - 1) &&
                  same(index.After(around), at + 1))
          << "slots " << slots << ", step " << step << " around " << at;
      const std::string key = "w" + std::to_string(9 + pick(14));
      std::size_t lower = 0;
      while (lower < model.size() && KeyLess(word_at(lower), key)) ++lower;
      std::size_t upper = lower;
      while (upper < model.size() && !KeyLess(key, word_at(upper))) ++upper;
      const OrderIndex::Around bound = index.LowerBound(key);
      ASSERT_EQ(bound.position, lower) << key;
      ASSERT_TRUE(same(bound.at, lower) && same(index.Before(bound), lower - 1) &&
                  same(index.After(bound), lower + 1))
          << key;
      ASSERT_EQ(index.UpperBound(key), upper) << key;
      const std::size_t from = pick(model.size());
      const std::size_t to = from + 1 + pick(model.size() - from);
      OrderIndex::Depth least = model[from].depth;
      for (std::size_t i = from; i < to; ++i) least = std::min(least, model[i].depth);
      ASSERT_EQ(index.LeastDepth(from, to), least);
      const auto limit = static_cast<OrderIndex::Depth>(pick(45)) - 3;
      std::size_t next = from;
      while (next < model.size() && model[next].depth > limit) ++next;
      ASSERT_EQ(index.NextNoDeeper(from, limit), next == model.size() ? OrderIndex::kNone : next);
      std::size_t previous = to;
      while (previous > 0 && model[previous - 1].depth > limit) --previous;
      ASSERT_EQ(index.PreviousNoDeeper(to, limit),
                previous == 0 ? OrderIndex::kNone : previous - 1);
    }
  }
}

// Word numbers in the typing orders that give a tree its shape.
std::vector<int> Shape(const std::string& shape, int count, std::mt19937& rng) {
  std::vector<int> numbers(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) numbers[static_cast<std::size_t>(i)] = i;
  if (shape == "reversed") std::reverse(numbers.begin(), numbers.end());
  if (shape == "zigzag") {
    std::vector<int> zigzag;
    for (int lo = 0, hi = count - 1; lo <= hi; ++lo, --hi) {
      zigzag.push_back(lo);
      if (lo != hi) zigzag.push_back(hi);
    }
    numbers = zigzag;
  }
  if (shape == "two branches") {
    std::vector<int> branches{count / 2};
    for (int step = 1; static_cast<int>(branches.size()) < count; ++step) {
      if (count / 2 + step < count) branches.push_back(count / 2 + step);
      if (count / 2 - step >= 0) branches.push_back(count / 2 - step);
    }
    numbers = branches;
  }
  if (shape == "no order") std::shuffle(numbers.begin(), numbers.end(), rng);
  return numbers;
}

// A number below `n`, for the tests' random choices.
int Below(std::mt19937& rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

std::string Word(int n) {
  char word[8];
  std::snprintf(word, sizeof word, "w%03d", n);
  return word;
}

// The tree's shape and contents, as the drawing would show them.
std::string Drawn(const Tree& tree) {
  std::string drawn;
  WalkSymmetric<&node::tl, &node::ptr>(tree.get(), 0, [&](const node& entry, int level) {
    drawn +=
        std::to_string(level) + ":" + entry.Word + "=" + std::string(entry.Meaning.view()) + " ";
  });
  return drawn;
}

// Two trees, one asking the index for every place and one walking, take the
// same random operations; after each they must be the same tree, and the
// index must agree with its tree.
TEST(OrderIndex, TreesThroughTheIndexAreTheTreesTheWalkMakes) {
  std::mt19937 rng(7);
  for (const char* shape : {"sorted", "reversed", "zigzag", "two branches", "no order"}) {
    for (int round = 0; round < 4; ++round) {
      Tree indexed(kAlwaysSmall);
      Tree walked(kNever);
      const int count = 1 + Below(rng, 300);
      std::vector<int> typed;
      for (int n : Shape(shape, count, rng)) {
        typed.push_back(n);
        if (Below(rng, 5) == 0) typed.push_back(Below(rng, 2) == 0 ? n : Below(rng, count));
      }
      int made = 0;
      const auto add = [&](int n) {
        const std::string meaning = "m" + std::to_string(made++);
        indexed.Hang(indexed.slabs().Make(Word(n), meaning));
        walked.Hang(walked.slabs().Make(Word(n), meaning));
      };
      for (int n : typed) add(n);
      for (int op = 0; op < 1500; ++op) {
        const int n = Below(rng, count + 2);
        const int what = Below(rng, 10);
        if (what < 3) {
          add(Below(rng, 4) == 0 ? count + op : n);
        } else if (what < 5) {
          node* in_indexed = indexed.Find(Word(n));
          node* in_walked = walked.Find(Word(n));
          ASSERT_EQ(in_indexed == nullptr, in_walked == nullptr) << shape << " op " << op;
          if (in_indexed != nullptr) {
            in_indexed->Meaning = "u" + std::to_string(op);
            in_walked->Meaning = "u" + std::to_string(op);
          }
        } else {
          const Tree::Removal from_indexed = indexed.Remove(Word(n));
          ASSERT_EQ(from_indexed, walked.Remove(Word(n))) << shape << " op " << op;
        }
        ASSERT_NE(indexed.index(), nullptr);
        ASSERT_EQ(walked.index(), nullptr);
        const TreeReport report = InspectTree(indexed);
        ASSERT_TRUE(report.sound()) << shape << " op " << op << ": " << report.fault;
        ASSERT_EQ(Drawn(indexed), Drawn(walked)) << shape << " op " << op;
      }
    }
  }
}

// A long chain, whose walks cost the most, hung without an index; from then
// on the tree uses the index as `use` says.
Tree AscendingTree(int count, const IndexUse& use) {
  Tree tree(kNever);
  for (int n = 0; n < count; ++n) tree.Hang(tree.slabs().Make(Word(n), "m"));
  tree.UseIndex(use);
  return tree;
}

TEST(OrderIndex, BuiltOnlyOnceWalksHaveCostMoreThanBuildingWould) {
  Tree chain = Chain(2000, &node::ptr);
  Tree bushy(kNever);
  std::mt19937 rng(3);
  for (int n : Shape("no order", 2000, rng)) bushy.Hang(bushy.slabs().Make(Word(n), "m"));
  bushy.UseIndex(IndexUse());
  for (int n = 0; n < 200; ++n) {
    bushy.Find(Word(n * 7 % 2000));
    bushy.Remove(Word(n * 11 % 2000));
    bushy.Hang(bushy.slabs().Make(Word(n * 13 % 2000), "m"));
  }
  EXPECT_EQ(bushy.index(), nullptr) << "a tree typed in no order paid for an index";
  chain.Find("w00001990");
  EXPECT_EQ(chain.index(), nullptr) << "built before walks cost anything";
  chain.Find("w00001990");
  EXPECT_NE(chain.index(), nullptr) << "walks of a whole chain, and still no index";
  // A new dictionary starts without one.
  ScriptedConsole console("w1 m n");
  chain = dictionary().Create();
  EXPECT_EQ(chain.index(), nullptr);
}

// Memory running out while the index is built or grown drops it: the
// operation goes on by walking and prints what it would have printed, the
// tree is the one the walk makes, and nothing leaks. Wherever memory runs
// out elsewhere, the operation ends with the exception, as before.
TEST(OrderIndex, MemoryRunningOutForTheIndexDropsItAndTheOperationGoesOn) {
  const struct {
    const char* name;
    const char* typed;
    void (*operation)(Tree&);
    bool built_before;  // whether the index exists before the operation
  } cases[] = {
      {"building, for an update", "w100 new", [](Tree& t) { dictionary().Update(t); }, false},
      {"building, for an addition", "w100x m", [](Tree& t) { dictionary().Add(t); }, false},
      {"growing, for an addition", "w100x m", [](Tree& t) { dictionary().Add(t); }, true},
  };
  for (const auto& c : cases) {
    const auto fresh = [&] {
      Tree tree = AscendingTree(400, kAlwaysSmall);
      if (c.built_before) tree.Find(Word(0));
      EXPECT_EQ(tree.index() != nullptr, c.built_before) << c.name;
      return tree;
    };
    CountingBuffer expected;  // takes the output without allocating
    Tree expected_tree = fresh();
    {
      ScriptedConsole console(c.typed, &expected);
      c.operation(expected_tree);
    }
    bool dropped = false;
    bool went_on = false;
    for (std::size_t nth = 1; !went_on && nth < 100; ++nth) {
      const std::size_t live = LiveAllocations();
      {
        Tree tree = fresh();
        CountingBuffer printed;
        bool ran_out = false;
        {
          ScriptedConsole console(c.typed, &printed);
          MemoryRunsOut out(nth);
          try {
            c.operation(tree);
          } catch (const std::bad_alloc&) {
            ran_out = true;
          }
        }
        EXPECT_TRUE(InspectTree(tree).sound()) << c.name << ", allocation " << nth;
        if (!ran_out) {
          EXPECT_EQ(printed.count(), expected.count()) << c.name << ", allocation " << nth;
          EXPECT_EQ(Drawn(tree), Drawn(expected_tree)) << c.name << ", allocation " << nth;
          dropped = dropped || tree.index() == nullptr;
          went_on = tree.index() != nullptr;  // memory ran out after the operation, if at all
        }
      }
      EXPECT_EQ(LiveAllocations(), live) << c.name << ", allocation " << nth;
    }
    EXPECT_TRUE(dropped) << c.name << ": memory never ran out for the index";
  }
}

// Only for the B+tree: packing its blocks after removals needs memory for
// the packed copy; with none to be had, the index stays as it is, unpacked,
// and tries again once it has halved.
TEST(BPlusTreeOnly, MemoryRunningOutWhilePackingLeavesTheIndexUnpackedTillItHalves) {
  Tree tree = AscendingTree(400, kAlwaysSmall);
  Tree walked = AscendingTree(400, kNever);
  tree.Find(Word(0));
  ASSERT_NE(tree.index(), nullptr);
  const auto remove = [&](int n) {
    ASSERT_EQ(tree.Remove(Word(n)), walked.Remove(Word(n))) << n;
    ASSERT_NE(tree.index(), nullptr) << n;
  };
  {
    // Three quarters of the words, a quarter at a time, so that most blocks
    // keep a slot in use and the rest of their slots lie empty.
    MemoryRunsOut out(1);
    for (int pass = 0; pass < 3; ++pass) {
      for (int n = pass; n < 400; n += 4) remove(n);
    }
  }
  const std::size_t unpacked = tree.index()->slots();
  EXPECT_GT(unpacked, 2 * tree.index()->size() + 6) << "packing was never due";
  for (int n = 3; n < 400; n += 8) remove(n);  // half of the rest
  EXPECT_LT(tree.index()->slots(), unpacked) << "not packed once memory came back";
  EXPECT_EQ(Drawn(tree), Drawn(walked));
  EXPECT_TRUE(InspectTree(tree).sound());
}

// A tree whose index cannot be built for want of memory walks, but it does
// not try the build again at every costly walk: only once the walks have
// cost twice as much as when it last tried, so that the tries cost at most
// as much as the walks.
TEST(OrderIndex, AfterRunningOutOfMemoryTheBuildWaitsForTheWalksToCostTwiceAsMuch) {
  Tree tree = Chain(2000, &node::tl);  // descending: each walk to the least word is the chain
  constexpr int kWalks = 256;
  const std::size_t refused = AllocationsRefused();
  {
    MemoryRunsOut out(1);
    for (int n = 0; n < kWalks; ++n) ASSERT_NE(tree.Find("w00000000"), nullptr);
  }
  EXPECT_EQ(tree.index(), nullptr);
  const std::size_t tries = AllocationsRefused() - refused;
  EXPECT_GE(tries, 2u) << "the index was never tried";
  EXPECT_LE(tries, 9u) << "tried again at " << tries << " of " << kWalks << " walks";
  tree.Find("w00000000");
  EXPECT_EQ(tree.index(), nullptr) << "tried again before the walks had cost twice as much";
  for (int n = 0; n < kWalks; ++n) tree.Find("w00000000");
  EXPECT_NE(tree.index(), nullptr) << "never tried again once memory came back";
}

}  // namespace
