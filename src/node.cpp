#include "node.h"

#include <utility>

#include "prefetch.h"

namespace {

// Frees a whole tree. While the top entry has both sides, a right rotation
// lifts its lesser side up; an entry with one side or none is freed, and
// that side becomes the top. Each rotation moves one entry off the left
// spine for good, so the work is linear, and no stack or allocation is
// needed. A chain, which sorted words make, is freed without any rotation.
void Release(std::unique_ptr<node> top) {
  while (top) {
    if (top->tl && top->ptr) {
      std::unique_ptr<node> lifted = std::move(top->tl);
      // The greater side of `lifted` becomes the lesser side of the old top,
      // which is freed only after everything on the lesser side of `lifted`:
      // ask for it now, so that it has arrived by then.
      if (lifted->ptr) PrefetchEntry(lifted->ptr.get());
      top->tl = std::move(lifted->ptr);
      lifted->ptr = std::move(top);
      top = std::move(lifted);
    } else {
      // Frees the old top, which is left with no links.
      top = std::move(top->tl ? top->tl : top->ptr);
    }
  }
}

}  // namespace

node::~node() {
  if (tl) Release(std::move(tl));
  if (ptr) Release(std::move(ptr));
}
