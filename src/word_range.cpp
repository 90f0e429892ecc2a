#include "word_range.h"

#include <algorithm>
#include <string>
#include <vector>

#include "utf8.h"

namespace {

bool StartsWith(const std::string& word, const std::string& prefix) {
  return CommonPrefix(word, prefix) == prefix.size();
}

// `length`, or less when a cut there would split a valid UTF-8 character of
// `word`: then the start of that character, but never less than `least`. So
// a completion never ends in part of a character.
std::size_t WholeCharacters(std::string_view word, std::size_t length, std::size_t least) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(word[i]); };
  if (length >= word.size() || !IsUtf8Continuation(at(length))) return length;
  for (std::size_t start = length; start > 0 && length - start < 3;) {
    if (IsUtf8Continuation(at(--start))) continue;
    return Utf8Length(word.substr(start)) > length - start ? std::max(start, least) : length;
  }
  return length;
}

// The matches among the words that `next` hands out in order, from the
// first word not below the prefix. Repeated words are adjacent in order, so
// a word is listed once by comparing it with the one before; and since the
// range is sorted, what every match shares is what its first and last share.
template <class Next>
Completions Collect(const std::string& prefix, std::size_t cap, Next next) {
  Completions found;
  const std::string* first = nullptr;
  const std::string* last = nullptr;
  for (const node* entry = next(); entry != nullptr && StartsWith(entry->Word, prefix);
       entry = next()) {
    if (last == nullptr || !SameKey(*last, entry->Word)) {
      if (found.count++ < cap) found.words.push_back(entry->Word);
      if (first == nullptr) first = &entry->Word;
      last = &entry->Word;
    }
  }
  if (first != nullptr) {
    found.common =
        first->substr(0, WholeCharacters(*first, CommonPrefix(*first, *last), prefix.size()));
  }
  return found;
}

}  // namespace

// The words that start with the prefix are one in-order range of the tree,
// from the first word not below the prefix. The walk descends towards it,
// keeping on a stack the entries it passes to their lesser side (those come
// later in order), then steps through the range in order until a word no
// longer starts with the prefix.
Completions WordsStartingWith(const node* root, std::string_view prefix, std::size_t cap,
                              std::size_t* visited) {
  const std::string key(prefix);
  std::vector<const node*> later;  // entries still to take, the next in order on top
  std::size_t looked_at = 0;
  for (const node* entry = root; entry != nullptr;) {
    ++looked_at;
    if (KeyLess(entry->Word, key)) {
      entry = entry->ptr.get();
    } else {
      later.push_back(entry);
      entry = entry->tl.get();
    }
  }
  Completions found = Collect(key, cap, [&]() -> const node* {
    if (later.empty()) return nullptr;
    const node* entry = later.back();
    later.pop_back();
    // The least entries of the greater side come next.
    for (const node* next = entry->ptr.get(); next != nullptr; next = next->tl.get()) {
      ++looked_at;
      later.push_back(next);
    }
    return entry;
  });
  if (visited != nullptr) *visited = looked_at;
  return found;
}

// Along the sequence with the index's cursor, which descends once for each
// block rather than for each word.
Completions WordsStartingWith(const OrderIndex& index, std::string_view prefix, std::size_t cap) {
  const std::string key(prefix);
  OrderIndex::Cursor cursor(index, index.LowerBound(key).position);
  return Collect(key, cap, [&]() -> const node* { return cursor.Next().entry; });
}

CompletionSource StoredWords(const Tree& tree) {
  return [&tree](std::string_view prefix, std::size_t cap) {
    if (const OrderIndex* index = tree.index()) return WordsStartingWith(*index, prefix, cap);
    return WordsStartingWith(tree.get(), prefix, cap);
  };
}
