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
// finished by comparisons. Copies of one word go later-typed first, by the
// order their slab set made them in.
//
// Without memory for the records, words typed in order or in reverse are
// linked as they stand, and others ordered by a merge sort of the chain of
// entries itself. Then one pass builds the tree, its stack kept in the
// records or, without them, in the links of the entries on it.
#include "sorted_build.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/pages.h"
#include "slabs.h"

namespace {

// An entry on its way through the sort.
struct Record {
  // Its head; or for a while, how its word stands against another; or in
  // the pass, an entry's address (SpineInRecords).
  std::uint64_t head;
  Link entry;
};
static_assert(std::is_trivially_destructible_v<Record>, "records are dropped without a pass");

// The typing order of an entry of the chain (see EntryChain::Append).
std::uint64_t TypedOrder(const node* entry) { return Slabs::MadeOrder(entry); }

// Whether `a` goes before `b` in the in-order sequence: by word, and a later
// copy of a word before an earlier one.
bool InOrderBefore(const node& a, const node& b) {
  const int order = CompareAt(a.Word, b.Word, CommonPrefix(a.Word, b.Word));
  if (order != 0) return order < 0;
  return TypedOrder(&a) > TypedOrder(&b);
}

// Less than, equal to or greater than 0 as the word of `a` sorts before,
// as, or after the word of `b`; their heads are taken at `depth`.
int CompareWords(const Record& a, const Record& b, std::size_t depth) {
  if (a.head != b.head) return a.head < b.head ? -1 : 1;
  if (HeadComplete(a.head)) return 0;
  const std::string& l = a.entry->Word;
  const std::string& r = b.entry->Word;
  return CompareAt(l, r, CommonPrefix(l, r, depth + kHeadBytes));
}

// Where `word` stands against `pivot`, given `at`, their CommonPrefix, as a
// number: words placed against one pivot sort as their numbers do, and the
// words of one number share their first `at` bytes. Of the words that part
// from the pivot at `at`, one that ends there comes before one whose byte
// there is less, and both before every word that agrees with the pivot
// further. One whose byte there is greater, or that goes on past the
// pivot's end, comes after all of those: the sooner it parts, the later.
std::uint64_t PlaceAgainst(const std::string& pivot, const std::string& word, std::size_t at) {
  if (CompareAt(word, pivot, at) > 0) return ~std::uint64_t{at};
  return 2 * std::uint64_t{at} + (at < word.size() ? 1 : 0);
}

// The `at` of a number that PlaceAgainst gave: how far its word, and every
// word of the same number, agrees with the pivot.
std::size_t PartsAt(std::uint64_t place) {
  return static_cast<std::size_t>(place >> 63 != 0 ? ~place : place / 2);
}

class Sorter {
 public:
  explicit Sorter(VisitCount& visits) : visits_(visits) {}

  // Sorts [first, last), whose words share their first `depth` bytes and
  // whose heads are taken at `depth` and equal in their first `digit`
  // bytes.
  void Sort(Record* first, Record* last, std::size_t depth, int digit);

 private:
  static constexpr std::size_t kShort = 24;  // ranges finished by comparisons

  // Whether `a` goes before `b` in the in-order sequence; their heads are
  // taken at `depth`.
  static bool Before(const Record& a, const Record& b, std::size_t depth) {
    const int order = CompareWords(a, b, depth);
    if (order != 0) return order < 0;
    return TypedOrder(a.entry.get()) > TypedOrder(b.entry.get());  // the later copy first
  }
  // Copies of one word: the later typed first.
  static void SortCopies(Record* first, Record* last);
  // Takes [first, last), whose heads are equal and full, past the bytes
  // their words share; leaves in it the records still to sort, with their
  // heads taken at the new `depth`, having sorted the others.
  void PastEqualHeads(Record*& first, Record*& last, std::size_t& depth);
  // Takes the heads of [first, last) at `depth`.
  void TakeHeads(Record* first, Record* last, std::size_t depth);

  VisitCount& visits_;
};

void Sorter::SortCopies(Record* first, Record* last) {
  for (Record* r = first; r != last; ++r) r->head = TypedOrder(r->entry.get());
  std::sort(first, last, [](const Record& a, const Record& b) { return a.head > b.head; });
}

void Sorter::TakeHeads(Record* first, Record* last, std::size_t depth) {
  for (Record* r = first; r != last; ++r) r->head = KeyHead7(r->entry->Word, depth);
  visits_.Add(static_cast<std::size_t>(last - first));
}

// Every word goes as far as it agrees with the first, read once. Where at
// most half of them agree with it past the least such place, all go on
// from there: a radix pass at that depth parts most of them, and the rest,
// at most half, meet this again. Otherwise, as in a ladder of prefixes (a,
// aa, aaa, ...), where all but a few agree with the first further, each
// word goes as far as it agrees with the longest, the pivot, and they are
// sorted by their places against it (PlaceAgainst): on a ladder every word
// then has a place of its own. Each group of one place, whose words share
// the bytes up to it, goes on from there on its own.
void Sorter::PastEqualHeads(Record*& first, Record*& last, std::size_t& depth) {
  const auto size = static_cast<std::size_t>(last - first);
  const std::string& word = first->entry->Word;
  const node* longest = first->entry.get();
  std::size_t least = word.size();
  for (Record* r = first; r != last; ++r) {
    const std::string& other = r->entry->Word;
    const std::size_t at = CommonPrefix(word, other, depth + kHeadBytes);
    r->head = at;
    least = std::min(least, at);
    if (other.size() > longest->Word.size()) longest = r->entry.get();
  }
  visits_.Add(size);
  std::size_t further = 0;  // the words that agree with the first past `least`
  for (Record* r = first; r != last; ++r) further += r->head > least ? 1u : 0u;
  if (2 * further <= size) {
    depth = least;
    TakeHeads(first, last, depth);
    return;
  }
  const std::string& pivot = longest->Word;
  for (Record* r = first; r != last; ++r) {
    const std::string& other = r->entry->Word;
    r->head = PlaceAgainst(pivot, other, CommonPrefix(pivot, other, depth + kHeadBytes));
  }
  visits_.Add(size);
  std::sort(first, last, [](const Record& a, const Record& b) { return a.head < b.head; });
  visits_.Add(size);
  // The largest group is left to the caller, the others sorted by a call,
  // so that calls never nest deeper than the log of the records' number.
  Record* largest = first;
  Record* largest_end = first;
  for (Record* group = first; group != last;) {
    Record* end = group + 1;
    while (end != last && end->head == group->head) ++end;
    if (end - group > largest_end - largest) {
      largest = group;
      largest_end = end;
    }
    group = end;
  }
  for (Record* group = first; group != last;) {
    Record* end = group + 1;
    while (end != last && end->head == group->head) ++end;
    if (group != largest && end - group > 1) {
      const std::size_t at = PartsAt(group->head);
      TakeHeads(group, end, at);
      Sort(group, end, at, 0);
    }
    group = end;
  }
  first = largest;
  last = largest_end;
  depth = PartsAt(first->head);
  TakeHeads(first, last, depth);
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
// them too. Where all the heads are equal and full, the words go on past
// the bytes they share (PastEqualHeads) and the heads are taken again
// there. The largest bucket is sorted by the loop, the others by a call,
// so that calls never nest deeper than the log of the records' number.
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
      PastEqualHeads(first, last, depth);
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

// The chain `from` leads to, through the entries' greater sides, without
// its first entry, which is handed back with both links empty.
Link TakeFirst(Link& from) {
  Link first = std::move(from);
  from = std::move(first->ptr);
  return first;
}

// Two chains through the entries' greater sides, each in the in-order
// sequence, merged into one.
Link Merge(Link a, Link b, VisitCount& visits) {
  Link merged;
  Link* end = &merged;
  while (a && b) {
    *end = TakeFirst(InOrderBefore(*a, *b) ? a : b);
    end = &(*end)->ptr;
    visits.Add(1);
  }
  *end = std::move(a ? a : b);
  return merged;
}

// The chain `chain` leads to, put in the in-order sequence by a merge sort
// that needs no memory beyond a few dozen links: sorted chains of 1, 2, 4,
// ... entries are kept, each merged with the next of its length as it
// comes, as a binary counter carries.
Link SortChain(Link chain, VisitCount& visits) {
  Link sorted[64];  // empty, or a sorted chain of 2^i entries
  std::size_t used = 0;
  while (chain) {
    Link carry = TakeFirst(chain);
    std::size_t i = 0;
    for (; i < used && sorted[i]; ++i)
      carry = Merge(std::move(sorted[i]), std::move(carry), visits);
    sorted[i] = std::move(carry);
    used = std::max(used, i + 1);
  }
  Link all;
  for (std::size_t i = 0; i < used; ++i) all = Merge(std::move(sorted[i]), std::move(all), visits);
  return all;
}

// Where the words of `chain` were typed in order, or in reverse, links them
// into their tree with one pass and no memory, and hands over its root,
// leaving `chain` empty; else leaves `chain` as it was and hands over
// nothing. Words that never rise each go to the lesser-or-equal side of all
// before them: one chain along tl. Words that never fall each go to the
// greater side of every different word before them: the first of each run
// of copies on one chain along ptr, the later copies of the run on a chain
// along tl below it. So those orders cost one step a word without the
// scratch, as with it.
Link LinkTypedOrder(Link& chain, VisitCount& visits) {
  bool ascending = true;   // each word no less than the one before
  bool descending = true;  // each word no greater than the one before
  for (const node* e = chain.get(); e->ptr && (ascending || descending); e = e->ptr.get()) {
    visits.Add(1);
    ascending = ascending && !KeyLess(e->ptr->Word, e->Word);
    descending = descending && !KeyLess(e->Word, e->ptr->Word);
  }
  if (!ascending && !descending) return Link();
  if (descending) {
    for (node* e = chain.get(); e != nullptr; e = e->tl.get()) e->tl = std::move(e->ptr);
  } else {
    for (node* run = chain.get(); run != nullptr; run = run->ptr.get()) {
      node* last_copy = run;
      while (run->ptr && SameKey(run->ptr->Word, run->Word)) {
        Link copy = std::move(run->ptr);
        run->ptr = std::move(copy->ptr);
        last_copy->tl = std::move(copy);
        last_copy = last_copy->tl.get();
      }
    }
  }
  return std::move(chain);
}

// The stack of the pass below (CartesianPass): the greater-side spine of
// the tree built so far, typing orders rising from the root down, the entry
// typed last on it lowest. PopTypedAfter takes off every entry typed after
// `typed` and hands over the subtree of the highest of them, or nothing;
// Push hangs an entry on the greater side of the lowest, or at the root, and
// makes it the lowest; Root hands over the tree. Two forms, one for each
// build: in the records, or in the entries' own links.

// Kept in the records already taken, each head holding an entry's address,
// so that taking entries off reads no entry: only the one left lowest is
// read, for its greater side. Measured: the build 5% faster than in links.
class SpineInRecords {
 public:
  explicit SpineInRecords(Record* records) : records_(records) {}
  Link PopTypedAfter(std::uint64_t typed) {
    const std::size_t before = size_;
    while (size_ > 0 && TypedOrder(At(size_ - 1)) > typed) --size_;
    return size_ != before ? std::move(Lowest()) : Link();
  }
  void Push(Link entry) {
    const auto address = reinterpret_cast<std::uintptr_t>(entry.get());
    Lowest() = std::move(entry);
    records_[size_++].head = address;
  }
  Link Root() { return std::move(root_); }

 private:
  node* At(std::size_t i) const {
    return reinterpret_cast<node*>(static_cast<std::uintptr_t>(records_[i].head));
  }
  // The greater side of the lowest entry, or the root while there is none.
  Link& Lowest() { return size_ > 0 ? At(size_ - 1)->ptr : root_; }

  Record* records_;       // the first size_ are the spine, from the root down
  std::size_t size_ = 0;  // the entries on the spine
  Link root_;
};

// Kept in the entries on it, with no memory beyond them: while on it, an
// entry's greater side leads up to the entry above it instead of down, as
// in a pointer-reversal walk, and is turned back as the entry leaves it.
class SpineInLinks {
 public:
  Link PopTypedAfter(std::uint64_t typed) {
    Link below;
    while (lowest_ && TypedOrder(lowest_.get()) > typed) LiftLowest(below);
    return below;
  }
  void Push(Link entry) {
    entry->ptr = std::move(lowest_);
    lowest_ = std::move(entry);
  }
  Link Root() {
    Link root;
    while (lowest_) LiftLowest(root);
    return root;
  }

 private:
  // Takes the lowest entry off: lowest_ moves up to the entry above it, and
  // the entry taken gets `below` back as its greater side, then becomes
  // `below`.
  void LiftLowest(Link& below) {
    Link above = std::move(lowest_->ptr);
    lowest_->ptr = std::move(below);
    below = std::move(lowest_);
    lowest_ = std::move(above);
  }

  Link lowest_;  // the lowest entry of the spine, or empty while there is none
};

// Builds the tree of the entries that `next` hands out, each with both links
// empty, in the in-order sequence, and hands over its root. A new entry, the
// greatest so far in order, takes off the spine every entry typed after it,
// whose subtree goes to its lesser side, and hangs on the greater side of
// the entry left lowest. Each entry goes on the spine once and off it at
// most once.
template <class Spine, class Next>
Link CartesianPass(Spine spine, Next next, VisitCount& visits) {
  for (Link entry = next(); entry; entry = next()) {
    entry->tl = spine.PopTypedAfter(TypedOrder(entry.get()));
    spine.Push(std::move(entry));
    visits.Add(1);
  }
  return spine.Root();
}

// The sort's scratch: a record for each entry, made as they are filled in.
// From a huge page's size on, it is aligned to huge pages and asks for them,
// as a slab chunk does: the sort sweeps it several times, and on fewer,
// larger pages its faults and address translations cost less. Smaller, it
// takes ordinary pages only.
class Scratch {
 public:
  // Throws std::bad_alloc when the memory cannot be had.
  explicit Scratch(std::size_t size) : bytes_(size * sizeof(Record)) {
    if (bytes_ < platform::kHugePageBytes) {
      records_ = static_cast<Record*>(::operator new(bytes_));
    } else {
      records_ = static_cast<Record*>(::operator new(bytes_, kHugePageAlignment));
      platform::AdviseHugePages(records_, bytes_);
    }
  }
  ~Scratch() {
    if (bytes_ < platform::kHugePageBytes) {
      ::operator delete(records_);
    } else {
      ::operator delete(records_, kHugePageAlignment);
    }
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  Record* records() const { return records_; }

 private:
  static constexpr std::align_val_t kHugePageAlignment{platform::kHugePageBytes};
  std::size_t bytes_;
  Record* records_;
};

// The tree of the `size` entries of `chain`, in the order typed, as
// EntryChain::BuildInto builds it.
Link BuildTree(Link chain, std::size_t size, VisitCount& visits) noexcept {
  std::optional<Scratch> scratch;
  try {
    scratch.emplace(size);
  } catch (const std::bad_alloc&) {
    Link root = LinkTypedOrder(chain, visits);
    if (root) return root;
    Link sorted = SortChain(std::move(chain), visits);
    return CartesianPass(
        SpineInLinks(), [&] { return sorted ? TakeFirst(sorted) : Link(); }, visits);
  }
  Record* const first = scratch->records();
  Record* const last = first + size;
  for (Record* r = first; r != last; ++r) {
    Link entry = TakeFirst(chain);
    const std::uint64_t head = KeyHead7(entry->Word, 0);
    new (r) Record{head, std::move(entry)};
  }
  visits.Add(size);
  if (!TakeTypedOrder(first, last, visits)) Sorter(visits).Sort(first, last, 0, 0);
  Record* r = first;
  return CartesianPass(
      SpineInRecords(first), [&] { return r != last ? std::move(r++->entry) : Link(); }, visits);
}

}  // namespace

void EntryChain::Append(Link entry) {
  node* appended = entry.get();
  assert(last_ == nullptr || TypedOrder(appended) > TypedOrder(last_));
  if (last_ == nullptr) {
    first_ = std::move(entry);
  } else {
    last_->ptr = std::move(entry);
  }
  last_ = appended;
  ++size_;
}

void EntryChain::BuildInto(Tree& tree) noexcept {
  const std::size_t size = std::exchange(size_, 0);
  last_ = nullptr;
  if (size > 0) tree.ReplaceRoot(BuildTree(std::move(first_), size, visits_));
}
