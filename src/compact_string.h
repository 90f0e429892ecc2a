// A compact string for an entry's meaning: 16 bytes, half a std::string,
// which leaves the entry the size node.h gives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

// Bytes of any value. Up to 15 are kept inside the object, as most meanings
// typed at a console are that short; longer ones are kept in a block on the
// heap of exactly their size. Why not std::string: it takes 32 bytes, and a
// meaning is read only by listings and changed only by Update and Delete,
// never by the walks down the tree, so the branch that tells the two forms
// apart costs nothing where time matters.
class CompactString {
 public:
  CompactString() noexcept { bytes_[kTag] = 0; }
  // Throws std::bad_alloc, leaving nothing allocated, when a text too long
  // to keep inside cannot have its block.
  explicit CompactString(std::string_view text) { Set(text); }
  CompactString(const CompactString&) = delete;
  CompactString& operator=(const CompactString&) = delete;
  CompactString(CompactString&& other) noexcept { Take(other); }
  CompactString& operator=(CompactString&& other) noexcept {
    if (this != &other) {
      Drop();
      Take(other);
    }
    return *this;
  }
  // Replaces the text; when the new one cannot have its block, throws and
  // keeps the old one.
  CompactString& operator=(std::string_view text) { return *this = CompactString(text); }
  ~CompactString() { Drop(); }

  std::string_view view() const noexcept {
    if (bytes_[kTag] != kOnHeap) return {reinterpret_cast<const char*>(bytes_), bytes_[kTag]};
    return {Block(), Size()};
  }
  operator std::string_view() const noexcept { return view(); }

 private:
  // The last byte tells the forms apart: the length of a text kept inside,
  // or kOnHeap for one on the heap, whose block's address is in the first
  // bytes and its length, lowest byte first, in those up to the last.
  static constexpr std::size_t kTag = 15;
  static constexpr unsigned char kOnHeap = 0xff;
  static constexpr std::size_t kLengthBytes = kTag - sizeof(char*);

  void Set(std::string_view text) {
    if (text.size() <= kTag) {
      if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
      bytes_[kTag] = static_cast<unsigned char>(text.size());
      return;
    }
    char* block = static_cast<char*>(::operator new(text.size()));
    std::memcpy(block, text.data(), text.size());
    std::memcpy(bytes_, &block, sizeof block);
    std::uint64_t size = text.size();
    for (std::size_t i = 0; i < kLengthBytes; ++i, size >>= 8)
      bytes_[sizeof block + i] = static_cast<unsigned char>(size & 0xff);
    bytes_[kTag] = kOnHeap;
  }
  char* Block() const noexcept {
    char* block = nullptr;
    std::memcpy(&block, bytes_, sizeof block);
    return block;
  }
  std::size_t Size() const noexcept {
    std::size_t size = 0;
    for (std::size_t i = kLengthBytes; i-- > 0;) size = size << 8 | bytes_[sizeof(char*) + i];
    return size;
  }
  // Takes `other`'s text, leaving it empty.
  void Take(CompactString& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.bytes_[kTag] = 0;
  }
  void Drop() noexcept {
    if (bytes_[kTag] == kOnHeap) ::operator delete(Block());
  }

  unsigned char bytes_[16];
};
static_assert(sizeof(CompactString) == 16, "half a std::string");
