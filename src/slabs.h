// Where entries live: a slab set hands them out from large chunks, in order,
// and releases all of them at once.
//
// Why slabs. An entry on its own would be one heap block each, rounded up
// by the allocator to a larger block, faulted in a page at a time, and
// freed one by one by a walk of the whole tree at the end of the run.
// Handed out back to back from 2 MiB chunks, entries take their own size,
// their chunks can be backed by huge pages, and freeing is one pass along
// the chunks, which reads memory in order, instead of a walk that waits on
// memory at every entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "node.h"
#include "platform/pages.h"

// The entries of one tree. An entry is made by Make and freed by Free or,
// with every other entry, when the slab set is released: when it is
// destroyed or another is moved into it.
class Slabs {
 public:
  // The size of a chunk, which is also its alignment: one huge page.
  static constexpr std::size_t kChunkBytes = platform::kHugePageBytes;

  Slabs() = default;  // no chunk until the first entry is made
  Slabs(const Slabs&) = delete;
  Slabs& operator=(const Slabs&) = delete;
  // Takes over the chunks of `other`, which is left empty; when moved into,
  // first releases its own.
  Slabs(Slabs&& other) noexcept;
  Slabs& operator=(Slabs&& other) noexcept;
  ~Slabs();

  // A new entry holding `word` and `meaning`, with both links empty: one
  // that Free gave back, else the next of the newest chunk, else the first
  // of a new chunk. Throws std::bad_alloc when a chunk, or the block of a
  // long meaning, cannot be had; then nothing is made and `word` is left as
  // it was.
  Link Make(std::string&& word, std::string_view meaning);
  // Frees the entry `gone` leads to, whose links must be empty, and empties
  // `gone`: the entry's words are freed and its place kept for the next
  // Make. `gone` must be the only link to it, so no tree reaches it after.
  void Free(Link&& gone) noexcept;

  // A number for `entry` that grows with each Make of its set, for a set
  // that has freed none (a new tree's, while Create builds it), so that it
  // gives the order the entries were made in: its chunk's place among the
  // set's chunks, then its place in the chunk. Reads the chunk's header only.
  static std::uint64_t MadeOrder(const node* entry) {
    const auto address = reinterpret_cast<std::uintptr_t>(entry);
    const auto* chunk = reinterpret_cast<const Chunk*>(address & ~std::uintptr_t{kChunkBytes - 1});
    return chunk->place * kChunkBytes + (address - reinterpret_cast<std::uintptr_t>(chunk));
  }

  // The entries made and not freed.
  std::size_t Live() const { return made_ - freed_; }
  // The entries that Free gave back and Make has not reused; for checks.
  std::vector<const node*> FreeEntries() const;

 private:
  // A chunk starts with this header, padded to an entry's alignment (a cache
  // line); its places for entries follow it.
  struct alignas(node) Chunk {
    Chunk* older;         // the chunk made before this one, or null
    std::uint64_t place;  // the chunks made before this one

    node* first() { return reinterpret_cast<node*>(this + 1); }
  };
  // Destroys every entry, then frees the chunks; the set is left empty.
  void Release() noexcept;
  // Takes the chunks and entries of `other`, which is left empty, into this
  // set, which must be empty.
  void TakeOver(Slabs& other) noexcept;

  Chunk* newest_ = nullptr;  // the chunk handing out entries, linked to the older ones
  node* next_ = nullptr;     // the newest chunk's first place not yet handed out
  node* end_ = nullptr;      // past the newest chunk's last place
  node* free_ = nullptr;     // entries given back, linked through their ptr
  std::size_t made_ = 0;     // entries handed out from chunks
  std::size_t freed_ = 0;    // of them, those now given back
};
