// The first-in first-out store of entries behind the level-order listing.
#pragma once

#include <cstddef>
#include <vector>

#include "node.h"

// Slots are used in order and never reused: one queue serves one listing,
// which inserts every entry exactly once. The first 30 slots live inside the
// object, so a listing of up to 30 entries allocates nothing; later slots
// grow on the heap.
class Queue {
 public:
  Queue();
  // Stores `d` in the next slot.
  void Insert(const NODE* d);
  // Takes the entry at the front; only on a non-empty queue.
  const NODE* Delete();
  // 1 when every stored entry has been taken, else 0.
  int Itisempty() const;

 private:
  static constexpr std::size_t kInlineSlots = 30;

  const NODE* a[kInlineSlots];    // the slots inside the object
  std::vector<const NODE*> more;  // the slots after them
  std::size_t b;                  // front: the slots taken so far, so the next to take
  std::size_t c;                  // rear: the slots filled so far, so the next to fill
};
