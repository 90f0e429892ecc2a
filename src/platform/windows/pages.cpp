#include "platform/pages.h"

namespace platform {

// Windows has large pages only for memory allocated as such by a process
// that holds the privilege to lock pages; a chunk keeps its ordinary pages.
void AdviseHugePages(void*, std::size_t) noexcept {}

}  // namespace platform
