// The sort, and the pass that builds the tree from the sorted entries.
//
// The sort works on records of 16 bytes: an entry's link and a head, seven
// bytes of its word from a known depth with, in the lowest byte, how many of
// those seven the word has. Every record of a range being sorted shares its
// first `depth` bytes with the others, so heads order the range exactly as
// far as they reach; only records whose heads are equal and full need a
// deeper look, which loads the next seven bytes past those known to be
// shared and never compares the shared ones again. Words typed sorted, or in
// reverse, are found so by one pass and not sorted at all. Otherwise a radix
// sort on the heads' bytes, in place, orders them, and short ranges are
// finished by comparisons. Copies of one word go later-typed first, by their
// place in the slabs.
#include "sorted_build.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "slabs.h"

namespace {

// An entry on its way through the sort. After the sort, `head` holds the
// entry's typing rank instead, and, once its link is in the tree, the
// record's place serves the pass's stack.
struct Record {
  std::uint64_t head;
  Link entry;
};

// Typing ranks from entries' addresses. A new tree's slab set hands its
// entries out in order, chunk after chunk, and a chunk is aligned to its
// size; so an entry's rank is its chunk's place among the chunks, in the
// order they were first used, then its offset in the chunk.
class Ranks {
 public:
  static constexpr std::size_t kChunkBytes = Slabs::kChunkBytes;
  static_assert((kChunkBytes & (kChunkBytes - 1)) == 0, "a chunk's size is a power of two");

  static std::uintptr_t ChunkOf(const node* entry) {
    return reinterpret_cast<std::uintptr_t>(entry) & ~(kChunkBytes - 1);
  }

  // Takes the chunks in the order first used; may throw std::bad_alloc.
  explicit Ranks(std::vector<std::uintptr_t> chunks) : chunks_(std::move(chunks)) {
    std::size_t size = 4;
    while (size < 2 * chunks_.size()) size *= 2;
    slots_.assign(size, Slot{0, 0});
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
      std::size_t at = SlotFor(chunks_[i]);
      while (slots_[at].chunk != 0) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = Slot{chunks_[i], static_cast<std::uint32_t>(i)};
    }
  }

  std::uint64_t Of(const node* entry) const {
    const std::uintptr_t chunk = ChunkOf(entry);
    std::size_t at = SlotFor(chunk);
    while (slots_[at].chunk != chunk) at = (at + 1) & (slots_.size() - 1);
    return std::uint64_t{slots_[at].place} * kChunkBytes +
           (reinterpret_cast<std::uintptr_t>(entry) - chunk);
  }

  node* EntryOf(std::uint64_t rank) const {
    // A rank made by Of: its chunk's number indexes chunks_, so it fits a size_t.
    char* chunk = reinterpret_cast<char*>(chunks_[static_cast<std::size_t>(rank / kChunkBytes)]);
    return reinterpret_cast<node*>(chunk + rank % kChunkBytes);
  }

 private:
  struct Slot {
    std::uintptr_t chunk;  // 0: free
    std::uint32_t place;
  };
  std::size_t SlotFor(std::uintptr_t chunk) const {
    return static_cast<std::size_t>((chunk / kChunkBytes) * 0x9E3779B97F4A7C15u >> 40) &
           (slots_.size() - 1);
  }

  std::vector<std::uintptr_t> chunks_;  // in the order first used
  std::vector<Slot> slots_;             // open addressing over the chunks
};

// Less than, equal to or greater than 0 as the word of `a` sorts before,
// as, or after the word of `b`; their heads are taken at `depth`.
int CompareWords(const Record& a, const Record& b, std::size_t depth) {
  if (a.head != b.head) return a.head < b.head ? -1 : 1;
  if (HeadComplete(a.head)) return 0;
  const std::string& l = a.entry->Word;
  const std::string& r = b.entry->Word;
  return CompareAt(l, r, CommonPrefix(l, r, depth + kHeadBytes));
}

class Sorter {
 public:
  Sorter(const Ranks& ranks, VisitCount& visits) : ranks_(ranks), visits_(visits) {}

  // Sorts [first, last), whose words share their first `depth` bytes and
  // whose heads are taken at `depth` and equal in their first `digit`
  // bytes.
  void Sort(Record* first, Record* last, std::size_t depth, int digit);

 private:
  static constexpr std::size_t kShort = 24;  // ranges finished by comparisons

  // Whether `a` goes before `b` in the in-order sequence; their heads are
  // taken at `depth`.
  bool Before(const Record& a, const Record& b, std::size_t depth) const {
    const int order = CompareWords(a, b, depth);
    if (order != 0) return order < 0;
    return ranks_.Of(a.entry.get()) > ranks_.Of(b.entry.get());  // the later copy first
  }
  // Copies of one word: the later typed first.
  void SortCopies(Record* first, Record* last) const;

  const Ranks& ranks_;
  VisitCount& visits_;
};

void Sorter::SortCopies(Record* first, Record* last) const {
  for (Record* r = first; r != last; ++r) r->head = ranks_.Of(r->entry.get());
  std::sort(first, last, [](const Record& a, const Record& b) { return a.head > b.head; });
}

// The first of the eight bytes in which `diff`, two heads' difference, is
// not zero; `diff` must not be zero.
int FirstDifferentByte(std::uint64_t diff) {
  int digit = 0;
  while ((diff >> (56 - 8 * digit) & 0xff) == 0) ++digit;
  return digit;
}

// A radix sort on one byte of the heads at a time, in place: the records
// are counted into 256 buckets, then swapped round until each sits in its
// bucket. Bytes that all the records share are skipped: the count finds
// them too. Where all the heads are equal and full, every word goes on
// past them with the same bytes as far as the words' common prefix, which
// one pass finds, and the heads are taken again from its end. The largest
// bucket is sorted by the loop, the others by a call, so that calls never
// nest deeper than the log of the records' number.
void Sorter::Sort(Record* first, Record* last, std::size_t depth, int digit) {
  for (;;) {
    const auto size = static_cast<std::size_t>(last - first);
    if (size < 2) return;
    if (size <= kShort) {
      visits_.Add(size);
      std::sort(first, last, [&](const Record& a, const Record& b) { return Before(a, b, depth); });
      return;
    }
    const int shift = 56 - 8 * digit;
    std::size_t count[256] = {};
    std::uint64_t diff = 0;  // the bits in which some head differs from the first
    std::size_t low = 255;   // the least and greatest byte counted
    std::size_t high = 0;
    for (Record* r = first; r != last; ++r) {
      const std::size_t value = (r->head >> shift) & 0xff;
      ++count[value];
      low = std::min(low, value);
      high = std::max(high, value);
      diff |= r->head ^ first->head;
    }
    visits_.Add(size);
    if (diff == 0) {
      if (HeadComplete(first->head)) {
        SortCopies(first, last);
        return;
      }
      // Every word has its head's seven bytes and more: skip all they share.
      const std::string& word = first->entry->Word;
      std::size_t common = word.size();
      for (Record* r = first + 1; r != last; ++r)
        common = std::min(common, CommonPrefix(word, r->entry->Word, depth + kHeadBytes));
      depth = common;
      for (Record* r = first; r != last; ++r) r->head = KeyHead7(r->entry->Word, depth);
      visits_.Add(2 * size);
      digit = 0;
      continue;
    }
    if (low == high) {
      digit = FirstDifferentByte(diff);
      continue;
    }
    Record* end[256];
    Record* fill[256];
    std::size_t largest = low;
    Record* place = first;
    for (std::size_t b = low; b <= high; ++b) {
      fill[b] = place;
      place += count[b];
      end[b] = place;
      if (count[b] > count[largest]) largest = b;
    }
    for (std::size_t b = low; b <= high; ++b) {
      while (fill[b] != end[b]) {
        std::size_t value = (fill[b]->head >> shift) & 0xff;
        while (value != b) {
          std::swap(*fill[b], *fill[value]++);
          value = (fill[b]->head >> shift) & 0xff;
        }
        ++fill[b];
      }
    }
    // After the last byte, how many word bytes the heads hold, each bucket's
    // heads are equal: the next look is at the words past them.
    const int next = digit < 7 ? digit + 1 : 0;
    for (std::size_t b = low; b <= high; ++b) {
      if (b != largest && count[b] > 1) Sort(end[b] - count[b], end[b], depth, next);
    }
    first = end[largest] - count[largest];
    last = end[largest];
    digit = next;
  }
}

// Puts the words typed in order, or in reverse, in the in-order sequence,
// with one pass to find them so, and says whether it did. Copies typed in a
// row must then go later-typed first: a reversed run is so already, and in
// an ascending one each run of copies is reversed.
bool TakeTypedOrder(Record* first, Record* last, VisitCount& visits) {
  bool ascending = true;   // each word no less than the one before
  bool descending = true;  // each word no greater than the one before
  bool copies = false;     // whether two words in a row are equal
  for (Record* r = first + 1; r < last && (ascending || descending); ++r) {
    const int order = CompareWords(*(r - 1), *r, 0);
    ascending = ascending && order <= 0;
    descending = descending && order >= 0;
    copies = copies || order == 0;
  }
  visits.Add(static_cast<std::size_t>(last - first));
  if (descending) {
    std::reverse(first, last);
  } else if (ascending && copies) {
    for (Record* run = first; run != last;) {
      Record* end = run + 1;
      while (end != last && CompareWords(*run, *end, 0) == 0) ++end;
      std::reverse(run, end);
      run = end;
    }
  }
  return ascending || descending;
}

// Builds the tree of the sorted records, whose heads hold typing ranks, and
// hands over its root. The stack holds the greater-side spine of the tree
// built so far, from the root down: ranks rising, the entry typed last on
// it at the top. A new entry, the greatest so far in order, takes off the
// stack every entry typed after it, whose subtree goes to its lesser side,
// and hangs on the greater side of the entry left on top. The stack grows
// by one at most per record, in the records already taken.
Link CartesianPass(Record* records, std::size_t size, const Ranks& ranks, VisitCount& visits) {
  Link root;
  std::size_t top = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint64_t rank = records[i].head;
    Link entry = std::move(records[i].entry);
    const std::size_t before = top;
    while (top > 0 && records[top - 1].head > rank) --top;
    Link& spot = top > 0 ? ranks.EntryOf(records[top - 1].head)->ptr : root;
    if (top != before) entry->tl = std::move(spot);
    spot = std::move(entry);
    records[top++].head = rank;
  }
  visits.Add(size);
  return root;
}

}  // namespace

void TypedRun::Append(Link entry) {
  node* appended = entry.get();
  assert(last_ == nullptr || appended == last_ + 1 ||
         Ranks::ChunkOf(appended) != Ranks::ChunkOf(last_));
  if (last_ == nullptr) {
    first_ = std::move(entry);
  } else {
    last_->ptr = std::move(entry);
  }
  last_ = appended;
  ++size_;
}

bool TypedRun::LinkTypedOrder(Tree& tree) noexcept {
  bool ascending = true;   // each word no less than the one before
  bool descending = true;  // each word no greater than the one before
  for (const node* e = first_.get(); e->ptr && (ascending || descending); e = e->ptr.get()) {
    visits_.Add(1);
    ascending = ascending && !KeyLess(e->ptr->Word, e->Word);
    descending = descending && !KeyLess(e->Word, e->ptr->Word);
  }
  if (!ascending && !descending) return false;
  if (descending) {
    for (node* e = first_.get(); e != nullptr; e = e->tl.get()) e->tl = std::move(e->ptr);
  } else {
    for (node* run = first_.get(); run != nullptr; run = run->ptr.get()) {
      node* last_copy = run;
      while (run->ptr && SameKey(run->ptr->Word, run->Word)) {
        Link copy = std::move(run->ptr);
        run->ptr = std::move(copy->ptr);
        last_copy->tl = std::move(copy);
        last_copy = last_copy->tl.get();
      }
    }
  }
  tree.root() = std::move(first_);
  return true;
}

void TypedRun::HangOneByOne(Tree& tree) noexcept {
  while (first_) {
    Link entry = std::move(first_);
    first_ = std::move(entry->ptr);
    tree.Hang(std::move(entry));
  }
}

void TypedRun::BuildInto(Tree& tree) noexcept {
  const std::size_t size = std::exchange(size_, 0);
  last_ = nullptr;
  if (size == 0) return;
  std::unique_ptr<Record[]> records;
  std::unique_ptr<Ranks> ranks;
  try {
    std::vector<std::uintptr_t> chunks;
    for (const node* entry = first_.get(); entry != nullptr; entry = entry->ptr.get()) {
      if (chunks.empty() || chunks.back() != Ranks::ChunkOf(entry))
        chunks.push_back(Ranks::ChunkOf(entry));
    }
    ranks = std::make_unique<Ranks>(std::move(chunks));
    records.reset(new Record[size]);
  } catch (const std::bad_alloc&) {
    if (!LinkTypedOrder(tree)) HangOneByOne(tree);
    return;
  }
  visits_.Add(size);
  for (std::size_t i = 0; i < size; ++i) {
    Link entry = std::move(first_);
    first_ = std::move(entry->ptr);
    records[i].head = KeyHead7(entry->Word, 0);
    records[i].entry = std::move(entry);
  }
  Record* const first = records.get();
  Record* const last = first + size;
  if (!TakeTypedOrder(first, last, visits_)) Sorter(*ranks, visits_).Sort(first, last, 0, 0);
  for (Record* r = first; r != last; ++r) r->head = ranks->Of(r->entry.get());
  tree.root() = CartesianPass(first, size, *ranks, visits_);
}
