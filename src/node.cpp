#include "node.h"

#include <utility>

#include "prefetch.h"

namespace {

// Frees a whole tree. While the top entry has a lesser side, a right
// rotation lifts that side up, so the entry on top eventually has none; it
// is then freed as a leaf and its greater side becomes the top. Each
// rotation moves one entry off the left spine for good, so the work is
// linear, and no stack or allocation is needed.
void Release(std::unique_ptr<node> top) {
  while (top) {
    if (top->tl) {
      std::unique_ptr<node> lifted = std::move(top->tl);
      // The greater side of `lifted` becomes the lesser side of the old top,
      // which is freed only after everything on the lesser side of `lifted`:
      // ask for it now, so that it has arrived by then.
      if (lifted->ptr) PrefetchEntry(lifted->ptr.get());
      top->tl = std::move(lifted->ptr);
      lifted->ptr = std::move(top);
      top = std::move(lifted);
    } else {
      top = std::move(top->ptr);  // frees the old top, which has no links left
    }
  }
}

}  // namespace

node::~node() {
  if (tl) Release(std::move(tl));
  if (ptr) Release(std::move(ptr));
}
