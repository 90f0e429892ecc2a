// The key order, in one place: byte-wise, bytes as unsigned values, a prefix
// before its extensions; so "Zebra" < "apple" and "car" < "card". Every fast
// form of it used elsewhere (a compare from a known shared prefix, a number
// made of a word's first bytes) is derived here from the same rule, and
// tests/unit/key_order_test.cpp holds each against KeyLess.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "builtins.h"

// One byte of a word as the order sees it: unsigned, whatever `char` is.
inline unsigned KeyByte(const std::string& word, std::size_t at) {
  return static_cast<unsigned char>(word[at]);
}

// The first place from `from` on where `left` and `right` differ, or the
// shorter one's size; both must have the same bytes before `from`. Compared
// eight bytes at a time, which words that share long prefixes (paths,
// generated names) need, and which costs short words nothing.
inline std::size_t CommonPrefix(const std::string& left, const std::string& right,
                                std::size_t from = 0) {
  const std::size_t common = std::min(left.size(), right.size());
  std::size_t i = std::min(from, common);
  for (; i + 8 <= common; i += 8) {
    std::uint64_t l;
    std::uint64_t r;
    std::memcpy(&l, left.data() + i, 8);
    std::memcpy(&r, right.data() + i, 8);
    if (l != r) break;
  }
  while (i < common && left[i] == right[i]) ++i;
  return i;
}

// Less than, equal to or greater than 0 as `left` sorts before, as, or after
// `right`, given `at`, their CommonPrefix.
inline int CompareAt(const std::string& left, const std::string& right, std::size_t at) {
  if (at < left.size() && at < right.size()) {
    return KeyByte(left, at) < KeyByte(right, at) ? -1 : 1;
  }
  return left.size() < right.size() ? -1 : left.size() > right.size() ? 1 : 0;
}

// Whether `word` sorts before `key`, given `at`, their CommonPrefix.
inline bool LessAt(const std::string& word, const std::string& key, std::size_t at) {
  return CompareAt(word, key, at) < 0;
}

// Whether two words are the same key: the same length and the same bytes.
inline bool SameKey(const std::string& left, const std::string& right) {
  return left.size() == right.size() &&
         (left.empty() || std::memcmp(left.data(), right.data(), left.size()) == 0);
}

// The order itself. memcmp compares bytes as unsigned values, many at a time.
inline bool KeyLess(const std::string& left, const std::string& right) {
  const std::size_t common = std::min(left.size(), right.size());
  const int order = common == 0 ? 0 : std::memcmp(left.data(), right.data(), common);
  return order != 0 ? order < 0 : left.size() < right.size();
}

// Bytes [depth, depth + count) of `word` as a number, the first byte highest,
// bytes past the end 0, shifted up by `shift` bits. Two words with the same
// bytes before `depth` whose numbers differ compare as the numbers: where the
// first difference lies within those bytes it decides both, and a 0 past the
// end of a word means that word is a prefix of the other there.
inline std::uint64_t KeyBytesAt(const std::string& word, std::size_t depth, std::size_t count,
                                unsigned shift) {
  const std::size_t left = word.size() > depth ? word.size() - depth : 0;
  const std::size_t taken = std::min(left, count);
  std::uint64_t number = 0;
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  if (taken == 8) {  // one load, turned first byte highest
    std::memcpy(&number, word.data() + depth, 8);
    return ByteSwap64(number) << shift;
  }
#endif
  for (std::size_t i = 0; i < count; ++i) {
    number = number << 8 | (i < taken ? KeyByte(word, depth + i) : 0u);
  }
  return number << shift;
}

// The first 8 bytes of `word` as a number (KeyBytesAt): numbers that differ
// order their words; equal numbers leave the words' order open.
inline std::uint64_t KeyPrefix8(const std::string& word) { return KeyBytesAt(word, 0, 8, 0); }

// A head of `word` at `depth`: seven of its bytes from `depth` on, highest
// first (KeyBytesAt), and in the lowest byte how many of the seven the word
// has. Heads compare as the words' bytes from `depth` on do, as far as seven
// bytes; equal heads that hold fewer than seven bytes mean equal words.
constexpr std::size_t kHeadBytes = 7;
inline std::uint64_t KeyHead7(const std::string& word, std::size_t depth) {
  const std::size_t left = word.size() > depth ? word.size() - depth : 0;
  return KeyBytesAt(word, depth, kHeadBytes, 8) | std::min(left, kHeadBytes);
}

// Whether a head holds all of its word's remaining bytes.
inline bool HeadComplete(std::uint64_t head) { return (head & 0xff) < kHeadBytes; }
