#include "queue.h"

#include <cassert>

Queue::Queue() : a{} {
  c = 0;
  b = c;
}

void Queue::Insert(const NODE* d) {
  if (c < kInlineSlots) {
    a[c] = d;
  } else {
    more.push_back(d);
  }
  ++c;
}

const NODE* Queue::Delete() {
  assert(Itisempty() == 0);
  const NODE* front = b < kInlineSlots ? a[b] : more[b - kInlineSlots];
  ++b;
  return front;
}

int Queue::Itisempty() const { return b == c ? 1 : 0; }
