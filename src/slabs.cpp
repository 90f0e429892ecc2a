#include "slabs.h"

#include <new>
#include <utility>

#include "platform/pages.h"

namespace {
constexpr std::align_val_t kChunkAlignment{Slabs::kChunkBytes};
// The places for entries in a chunk, after its header.
constexpr std::size_t kPlaces = (Slabs::kChunkBytes - alignof(node)) / sizeof(node);
}  // namespace

Slabs::Slabs(Slabs&& other) noexcept { TakeOver(other); }

Slabs& Slabs::operator=(Slabs&& other) noexcept {
  if (this != &other) {
    Release();
    TakeOver(other);
  }
  return *this;
}

void Slabs::TakeOver(Slabs& other) noexcept {
  newest_ = std::exchange(other.newest_, nullptr);
  next_ = std::exchange(other.next_, nullptr);
  end_ = std::exchange(other.end_, nullptr);
  free_ = std::exchange(other.free_, nullptr);
  made_ = std::exchange(other.made_, 0);
  freed_ = std::exchange(other.freed_, 0);
}

Slabs::~Slabs() { Release(); }

Link Slabs::Make(std::string&& word, std::string_view meaning_typed) {
  CompactString meaning(meaning_typed);  // first, as it may throw
  if (free_ != nullptr) {
    node* entry = std::exchange(free_, free_->ptr.entry_);
    entry->ptr.entry_ = nullptr;
    entry->Word = std::move(word);
    entry->Meaning = std::move(meaning);
    --freed_;
    return Link(entry);
  }
  if (next_ == end_) {
    static_assert(sizeof(Chunk) == alignof(node), "the header takes the room of one alignment");
    auto* chunk = static_cast<Chunk*>(::operator new(kChunkBytes, kChunkAlignment));
    // Backing a chunk with one huge page rather than 512 small ones spares
    // 511 page faults and keeps the walks' address translations in fewer
    // cache entries. Not the first chunk: a small dictionary would hold a
    // whole huge page where its small pages are taken only as it fills them.
    // Only advice: where it is not taken, nothing changes.
    if (newest_ != nullptr) platform::AdviseHugePages(chunk, kChunkBytes);
    chunk->place = newest_ != nullptr ? newest_->place + 1 : 0;
    chunk->older = newest_;
    newest_ = chunk;
    next_ = chunk->first();
    end_ = next_ + kPlaces;
  }
  ++made_;
  return Link(new (next_++) node(std::move(word), std::move(meaning)));
}

void Slabs::Free(Link&& gone) noexcept {
  node* entry = std::exchange(gone.entry_, nullptr);
  assert(entry != nullptr && !entry->tl && !entry->ptr);
  // The entry stays constructed, with empty words that hold no memory, so
  // that releasing the set destroys it just once, as it does every other.
  std::string().swap(entry->Word);
  entry->Meaning = CompactString();
  entry->ptr.entry_ = free_;
  free_ = entry;
  ++freed_;
}

std::vector<const node*> Slabs::FreeEntries() const {
  std::vector<const node*> entries;
  for (const node* entry = free_; entry != nullptr; entry = entry->ptr.entry_)
    entries.push_back(entry);
  return entries;
}

void Slabs::Release() noexcept {
  if (newest_ == nullptr) return;
  // Every place handed out holds a constructed entry, given back or not:
  // all of the older chunks' places, the newest chunk's up to next_. Most
  // words are short and live inside their entry, whose destruction then
  // frees nothing; a long word's or meaning's block is freed here.
  for (node* last = next_; newest_ != nullptr;) {
    Chunk* chunk = newest_;
    for (node* entry = chunk->first(); entry != last; ++entry) entry->~node();
    newest_ = chunk->older;
    ::operator delete(chunk, kChunkAlignment);
    if (newest_ != nullptr) last = newest_->first() + kPlaces;
  }
  next_ = end_ = free_ = nullptr;
  made_ = freed_ = 0;
}
