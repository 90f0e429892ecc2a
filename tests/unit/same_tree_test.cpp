// Create's sorted build against the plain walk from the root: for many
// orders of typing, both must give exactly the same tree, entry for entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "allocations.h"
#include "dictionary.h"
#include "invariants.h"
#include "sorted_build.h"
#include "support.h"

namespace {

// One entry as the pre-order walk meets it: its word, its meaning (the
// position at which it was typed, so that repeated words are told apart)
// and its depth.
struct Seen {
  std::string word;
  std::string meaning;
  std::size_t depth;
  bool operator==(const Seen& other) const {
    return word == other.word && meaning == other.meaning && depth == other.depth;
  }
};

// The tree's shape: every entry in pre-order with its depth. Two trees have
// the same shape and contents exactly when these sequences are equal.
std::vector<Seen> Shape(const node* root) {
  std::vector<Seen> seen;
  std::vector<std::pair<const node*, std::size_t>> pending;
  if (root != nullptr) pending.emplace_back(root, 0);
  while (!pending.empty()) {
    auto [entry, depth] = pending.back();
    pending.pop_back();
    seen.push_back({entry->Word, std::string(entry->Meaning.view()), depth});
    if (entry->ptr) pending.emplace_back(entry->ptr.get(), depth + 1);
    if (entry->tl) pending.emplace_back(entry->tl.get(), depth + 1);
  }
  return seen;
}

// Printable bytes as they are, others as \xNN.
std::string Shown(const std::string& text) {
  std::ostringstream out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte < 0x7f) {
      out << c;
    } else {
      out << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
    }
  }
  return out.str();
}

std::string Shown(const Seen& seen) {
  return Shown(seen.word) + " (typed #" + seen.meaning + ") at depth " + std::to_string(seen.depth);
}

// Success when both shapes are equal; else their sizes and the first place
// where they differ, never the whole sequences.
testing::AssertionResult SameShape(const std::vector<Seen>& plain, const std::vector<Seen>& built) {
  std::size_t first = 0;
  while (first < plain.size() && first < built.size() && plain[first] == built[first]) ++first;
  if (first == plain.size() && first == built.size()) return testing::AssertionSuccess();
  testing::AssertionResult failure = testing::AssertionFailure();
  failure << plain.size() << " entries walked from the root, " << built.size()
          << " built; first difference at pre-order position " << first << ": ";
  failure << "walked " << (first < plain.size() ? Shown(plain[first]) : "nothing");
  failure << ", built " << (first < built.size() ? Shown(built[first]) : "nothing");
  return failure;
}

// The tree of one-by-one insertion from the root, each entry's meaning the
// position it was typed at.
Tree PlainTree(const std::vector<std::string>& words) {
  Tree root;
  for (std::size_t i = 0; i < words.size(); ++i) Hang(root, words[i], std::to_string(i));
  return root;
}

Tree BuiltTree(const std::vector<std::string>& words) {
  Tree built;
  EntryChain typed;
  for (std::size_t i = 0; i < words.size(); ++i)
    typed.Append(built.slabs().Make(std::string(words[i]), std::to_string(i)));
  typed.BuildInto(built);
  return built;
}

using Rng = std::mt19937;

// A word of `length` letters drawn from the first `letters` of the alphabet:
// few letters give repeats and prefixes.
std::string RandomWord(Rng& rng, std::size_t length, int letters) {
  std::string word;
  std::uniform_int_distribution<int> letter(0, letters - 1);
  for (std::size_t i = 0; i < length; ++i) word.push_back(static_cast<char>('a' + letter(rng)));
  return word;
}

std::vector<std::string> RandomWords(Rng& rng, std::size_t count, std::size_t longest,
                                     int letters) {
  std::uniform_int_distribution<std::size_t> length(1, longest);
  std::vector<std::string> words;
  for (std::size_t i = 0; i < count; ++i) words.push_back(RandomWord(rng, length(rng), letters));
  return words;
}

std::vector<std::string> Sorted(std::vector<std::string> words) {
  std::sort(words.begin(), words.end(), KeyLess);
  return words;
}

std::vector<std::string> Reversed(std::vector<std::string> words) {
  std::reverse(words.begin(), words.end());
  return words;
}

// Sorted, then about one word in `every` swapped with a neighbour up to
// `reach` places on.
std::vector<std::string> NearlySorted(Rng& rng, std::vector<std::string> words, std::size_t every,
                                      std::size_t reach) {
  words = Sorted(std::move(words));
  std::uniform_int_distribution<std::size_t> chance(0, every - 1);
  std::uniform_int_distribution<std::size_t> distance(1, reach);
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (chance(rng) == 0) std::swap(words[i], words[std::min(words.size() - 1, i + distance(rng))]);
  }
  return words;
}

// Each word typed `times` times in a row.
std::vector<std::string> Repeated(const std::vector<std::string>& words, std::size_t times) {
  std::vector<std::string> repeated;
  for (const std::string& word : words) repeated.insert(repeated.end(), times, word);
  return repeated;
}

// Groups of words, each word in a group a prefix of the next: the first 1,
// 2, 3, ... letters of one longer word.
std::vector<std::string> Prefixes(std::size_t count) {
  constexpr std::size_t kGroup = 40;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < count; ++i) {
    std::string word;
    for (std::size_t n = 0; n <= i % kGroup; ++n)
      word.push_back(static_cast<char>('a' + (i / kGroup + n * 7) % 26));
    words.push_back(word);
  }
  return words;
}

// Words of bytes from the whole range but the blanks a token cannot hold,
// most of them at or above 0x80.
std::vector<std::string> HighBytes(Rng& rng, std::size_t count) {
  std::uniform_int_distribution<int> byte(0x21, 0xff);
  std::uniform_int_distribution<std::size_t> length(1, 4);
  std::vector<std::string> words;
  for (std::size_t i = 0; i < count; ++i) {
    std::string word;
    for (std::size_t n = length(rng); n > 0; --n) word.push_back(static_cast<char>(byte(rng)));
    words.push_back(word);
  }
  return words;
}

// Sorted runs of random lengths, one after another: neither typed in order
// nor random, so the sort meets runs it must merge across.
std::vector<std::string> SortedRuns(Rng& rng, std::vector<std::string> words, std::size_t longest) {
  std::uniform_int_distribution<std::size_t> length(1, longest);
  for (std::size_t begin = 0; begin < words.size();) {
    const std::size_t end = std::min(words.size(), begin + length(rng));
    std::sort(words.begin() + static_cast<std::ptrdiff_t>(begin),
              words.begin() + static_cast<std::ptrdiff_t>(end),
              KeyLess);
    begin = end;
  }
  return words;
}

// Taken alternately from the low and the high end of the sorted words: a
// zigzag chain, whose every new word hangs at the bottom of the one path.
std::vector<std::string> Zigzag(std::vector<std::string> words) {
  words = Sorted(std::move(words));
  std::vector<std::string> zigzag;
  for (std::size_t low = 0, high = words.size(); low < high;) {
    zigzag.push_back(words[low++]);
    if (low < high) zigzag.push_back(words[--high]);
  }
  return zigzag;
}

// From the middle word outwards, a greater and a lesser word in turn: two
// long branches, every new word far from the one before.
std::vector<std::string> TwoBranches(std::vector<std::string> words) {
  words = Sorted(std::move(words));
  std::vector<std::string> branches;
  const std::size_t middle = words.size() / 2;
  if (!words.empty()) branches.push_back(words[middle]);
  for (std::size_t step = 1; step <= middle; ++step) {
    if (middle + step < words.size()) branches.push_back(words[middle + step]);
    branches.push_back(words[middle - step]);
  }
  return branches;
}

using Words = std::vector<std::string>;

// The same `prefix` before each of `words`: the sort's heads are equal for
// many bytes before the words part.
Words WithPrefix(const std::string& prefix, Words words) {
  for (std::string& word : words) word.insert(0, prefix);
  return words;
}

// Words of up to 17 bytes drawn from 0, 1 and 'a': zero bytes where a word's
// head pads its end with zeros, and words that are prefixes of others.
Words ZeroBytes(Rng& rng, std::size_t count) {
  Words words = RandomWords(rng, count, 17, 3);
  for (std::string& word : words) {
    for (char& c : word) c = c == 'a' ? '\0' : c == 'b' ? '\1' : 'a';
  }
  return words;
}

// Words of 1 to 8 letters from the whole alphabet.
Words Letters(Rng& rng, std::size_t count) { return RandomWords(rng, count, 8, 26); }

// A ladder of prefixes, up to 60 'a's, each rung typed with a few short
// tails of 'a' and 'b' too: words that share long heads and part anywhere,
// in no order.
Words Ladder(Rng& rng, std::size_t count) {
  std::uniform_int_distribution<std::size_t> rung(0, 60);
  Words words;
  for (std::size_t i = 0; i < count; ++i) {
    words.push_back(std::string(rung(rng), 'a') + RandomWord(rng, i % 4, 2));
  }
  return words;
}

struct Order {
  std::string name;
  std::function<Words(Rng&, std::size_t)> make;  // about `count` words in this order
};

const std::vector<Order>& Orders() {
  using R = Rng&;
  using N = std::size_t;
  static const std::vector<Order> orders = {
      {"random", [](R rng, N n) { return Letters(rng, n); }},
      {"random, few letters", [](R rng, N n) { return RandomWords(rng, n, 3, 3); }},
      {"sorted", [](R rng, N n) { return Sorted(Letters(rng, n)); }},
      {"reverse-sorted", [](R rng, N n) { return Reversed(Sorted(Letters(rng, n))); }},
      {"nearly sorted", [](R rng, N n) { return NearlySorted(rng, Letters(rng, n), 8, 3); }},
      {"nearly sorted, far swaps",
       [](R rng, N n) { return NearlySorted(rng, Letters(rng, n), 20, 40); }},
      {"nearly reverse-sorted",
       [](R rng, N n) { return Reversed(NearlySorted(rng, Letters(rng, n), 8, 3)); }},
      {"sorted runs", [](R rng, N n) { return SortedRuns(rng, RandomWords(rng, n, 6, 26), 40); }},
      {"zigzag", [](R rng, N n) { return Zigzag(Letters(rng, n)); }},
      {"two branches", [](R rng, N n) { return TwoBranches(Letters(rng, n)); }},
      {"runs of a repeated word",
       [](R rng, N n) { return Repeated(RandomWords(rng, n / 5 + 1, 4, 4), 5); }},
      {"sorted runs of a repeated word",
       [](R rng, N n) { return Repeated(Sorted(RandomWords(rng, n / 7 + 1, 4, 26)), 7); }},
      {"one word only", [](R, N n) { return Words(n, "same"); }},
      {"prefixes, longest last", [](R, N n) { return Prefixes(n); }},
      {"prefixes, longest first", [](R, N n) { return Reversed(Prefixes(n)); }},
      {"prefixes, shuffled",
       [](R rng, N n) {
         Words words = Prefixes(n);
         std::shuffle(words.begin(), words.end(), rng);
         return words;
       }},
      {"bytes at or above 0x80", [](R rng, N n) { return HighBytes(rng, n); }},
      {"zero bytes, few values", [](R rng, N n) { return ZeroBytes(rng, n); }},
      {"a 100-byte prefix shared",
       [](R rng, N n) { return WithPrefix(std::string(100, 'p'), RandomWords(rng, n, 20, 3)); }},
      {"a 1,000-byte prefix shared, sorted",
       [](R rng, N n) { return WithPrefix(std::string(1000, 'q'), Sorted(Letters(rng, n))); }},
      {"bytes at or above 0x80, sorted", [](R rng, N n) { return Sorted(HighBytes(rng, n)); }},
      {"long words of two letters", [](R rng, N n) { return RandomWords(rng, n, 40, 2); }},
      {"a ladder with short branches", [](R rng, N n) { return Ladder(rng, n); }},
  };
  return orders;
}

// Around the length that insertion finishes and the radix sort's buckets,
// and well beyond.
const std::size_t kSizes[] = {0, 1, 2, 23, 24, 25, 31, 32, 33, 200, 3000};

TEST(SameTree, SortedBuildGivesTheTreeOfInsertionFromTheRoot) {
  for (const Order& order : Orders()) {
    for (std::size_t size : kSizes) {
      for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        Rng rng(seed);
        const std::vector<std::string> words = order.make(rng, size);
        EXPECT_TRUE(SameShape(Shape(PlainTree(words).get()), Shape(BuiltTree(words).get())))
            << order.name << ", " << words.size() << " words, seed " << seed;
      }
    }
  }
}

// The sort's scratch is all the build allocates. When memory runs out
// there, the chain of entries is sorted by merging instead: the same tree,
// and sound.
TEST(SameTree, SortedBuildGivesTheSameTreeWhenItsScratchCannotBeHad) {
  for (const char* name : {"random",
                           "random, few letters",
                           "sorted",
                           "reverse-sorted",
                           "sorted runs of a repeated word",
                           "one word only",
                           "two branches",
                           "nearly sorted",
                           "nearly reverse-sorted",
                           "prefixes, shuffled"}) {
    const Order& order = *std::find_if(
        Orders().begin(), Orders().end(), [&](const Order& o) { return o.name == name; });
    Rng rng(7);
    const std::vector<std::string> words = order.make(rng, 2000);
    const std::vector<Seen> plain = Shape(PlainTree(words).get());
    std::size_t needed = 0;
    {
      Tree built;
      EntryChain typed;
      for (std::size_t i = 0; i < words.size(); ++i)
        typed.Append(built.slabs().Make(std::string(words[i]), std::to_string(i)));
      const std::size_t before = AllocationsSoFar();
      typed.BuildInto(built);
      needed = AllocationsSoFar() - before;
    }
    ASSERT_GE(needed, 1u) << name;  // the records
    for (std::size_t nth = 1; nth <= needed; ++nth) {
      Tree built;
      EntryChain typed;
      for (std::size_t i = 0; i < words.size(); ++i)
        typed.Append(built.slabs().Make(std::string(words[i]), std::to_string(i)));
      {
        MemoryRunsOut out(nth);
        typed.BuildInto(built);
      }
      EXPECT_TRUE(SameShape(plain, Shape(built.get()))) << name << ", memory out from " << nth;
      EXPECT_TRUE(InspectTree(built).sound()) << name << ", memory out from " << nth;
    }
  }
}

// The complete pairs of `typed`, a run of "word meaning y" triples cut
// anywhere, as Create reads them: a pair counts once its meaning has begun.
std::vector<std::pair<std::string, std::string>> CompletePairs(const std::string& typed) {
  std::vector<std::string> tokens;
  std::istringstream in(typed);
  for (std::string token; in >> token;) tokens.push_back(token);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (std::size_t i = 0; i + 1 < tokens.size(); i += 3) {
    pairs.emplace_back(tokens[i], tokens[i + 1]);
    if (i + 2 >= tokens.size() || tokens[i + 2] != "y") break;
  }
  return pairs;
}

// Create builds whatever ends the run of pairs: the answer n, or the input
// running out after a complete pair, in the middle of one, or at any byte.
TEST(SameTree, CreateGivesTheTreeOfInsertionFromTheRoot) {
  const struct {
    const char* name;
    const char* after_last_pair;  // what follows the last complete pair
    bool cut;                     // whether the input is then cut at a random byte
  } endings[] = {{"answer n", " n", false},
                 {"input ends", "", false},
                 {"input ends mid-pair", " y half", false},
                 {"input cut at a random byte", "", true}};
  for (const auto& ending : endings) {
    for (std::size_t size : kSizes) {
      if (size == 0) continue;
      Rng rng(static_cast<std::uint32_t>(size));
      const std::vector<std::string> words = RandomWords(rng, size, 5, 6);
      std::string typed;
      for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) typed += " y ";
        typed += words[i] + " " + std::to_string(i);
      }
      typed += ending.after_last_pair;
      if (ending.cut)
        typed.resize(std::uniform_int_distribution<std::size_t>(0, typed.size())(rng));
      Tree plain;
      for (const auto& [word, meaning] : CompletePairs(typed)) Hang(plain, word, meaning);
      ScriptedConsole console(typed);
      auto built = dictionary().Create();
      EXPECT_TRUE(SameShape(Shape(plain.get()), Shape(built.get())))
          << ending.name << ", " << typed.size() << " bytes typed";
      EXPECT_EQ(built.index(), nullptr) << "the index stays lazy";
    }
  }
}

}  // namespace
