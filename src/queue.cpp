/*
 * Hands entries back in insertion order, stepping each counter before use, so equal counters mean
 * empty.
 */
#include "queue.h"

#include <cassert>

Queue::Queue() : a{} {
  c = -1;
  b = c;
}

void Queue::Insert(const NODE* d) {
  ++c;
  if (c < kInlineSlots) {
    a[c] = d;
  } else {
    more.push_back(d);
  }
}

const NODE* Queue::Delete() {
  assert(Itisempty() == 0);
  ++b;
  // Slot 30 is more[0].
  return b < kInlineSlots ? a[b] : more[static_cast<std::size_t>(b - kInlineSlots)];
}

int Queue::Itisempty() const { return b == c ? 1 : 0; }
