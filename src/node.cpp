#include "node.h"

#include <cstddef>
#include <utility>

#include "phase_clock.h"
#include "prefetch.h"

namespace {

// Frees a whole tree, in constant stack space and without allocating. The
// tree is cut into up to kParts subtrees, freed in turn a step at a time:
// each step asks for the entry its part will look at next, so that while
// it waits for memory the other parts go on. An entry with both sides gives
// its greater side to a part of its own while there is room; when there is
// none, a right rotation lifts its lesser side up instead. An entry with one
// side or none is freed, and that side takes its place. Each rotation puts
// one more entry on the path of greater sides down from its part's top, and
// an entry on such a path stays on one until it is freed, so there are
// fewer rotations than entries: the work is linear.
void Release(std::unique_ptr<node> top) {
  PhaseClock freeing(Phase::kFreeing);
  constexpr std::size_t kParts = 16;
  std::unique_ptr<node> parts[kParts];  // the subtrees still to free
  std::size_t count = 0;
  parts[count++] = std::move(top);
  for (std::size_t i = 0; count > 0;) {
    std::unique_ptr<node>& part = parts[i];
    node& entry = *part;
    if (entry.tl && entry.ptr && count < kParts) {
      PrefetchEntry(entry.ptr.get());
      parts[count++] = std::move(entry.ptr);
    }
    if (entry.tl && entry.ptr) {
      std::unique_ptr<node> lifted = std::move(entry.tl);
      entry.tl = std::move(lifted->ptr);
      lifted->ptr = std::move(part);
      part = std::move(lifted);
    } else {
      // Frees the entry, which is left with no links.
      part = std::move(entry.tl ? entry.tl : entry.ptr);
    }
    if (part) {
      PrefetchEntry(part.get());
      ++i;
    } else {
      part = std::move(parts[--count]);  // the last part takes the freed one's place
    }
    if (i >= count) i = 0;
  }
}

}  // namespace

node::~node() {
  if (tl) Release(std::move(tl));
  if (ptr) Release(std::move(ptr));
}
