// A hint to the memory system that an entry is about to be read. Walks over a
// large tree wait on memory at nearly every entry; asking for an entry that
// will be needed soon, while other work goes on, lets those waits overlap.
#pragma once

#include <string>

#include "node.h"

// Asks for the part of `entry` that a walk reads: its two links and its word
// (whose bytes sit inside it when the word is short). Changes nothing but
// when those bytes arrive. Only for an entry that exists.
inline void PrefetchEntry(const node* entry) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(entry);
  __builtin_prefetch(reinterpret_cast<const char*>(&entry->Word + 1) - 1);
#else
  (void)entry;
#endif
}
