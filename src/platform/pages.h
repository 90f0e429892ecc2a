// The operating system's side of the slabs: advice on the pages behind a
// chunk of memory.
#pragma once

#include <cstddef>

namespace platform {

// Asks for the `bytes` from `start` on, a chunk aligned to its size, to be
// backed by huge pages, which spares the page faults of many small pages and
// keeps the address translations of walks over it in fewer cache entries.
// Only advice, taken on Linux (transparent huge pages). Elsewhere, macOS,
// the BSDs and Windows, it does nothing and the chunk has ordinary pages:
// their huge pages must be asked for when memory is mapped, or need a
// privilege, and the program runs the same without them, a little slower.
void AdviseHugePages(void* start, std::size_t bytes) noexcept;

}  // namespace platform
