#include "platform/pages.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

void AdviseHugePages([[maybe_unused]] void* start, [[maybe_unused]] std::size_t bytes) noexcept {
#if defined(MADV_HUGEPAGE)
  // Where the kernel declines (huge pages off, or not at this size), nothing
  // changes.
  ::madvise(start, bytes, MADV_HUGEPAGE);
#endif
}

}  // namespace platform
