// The operating system's side of the slabs and of the sort's scratch: advice
// on the pages behind a large block of memory.
#pragma once

#include <cstddef>

namespace platform {

// The size of a huge page on x86-64, and the usual one on other systems that
// have them.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Asks for the `bytes` from `start` on, a block aligned to kHugePageBytes,
// to be backed by huge pages, which spares the page faults of many small
// pages and keeps the address translations of walks over it in fewer cache
// entries. Only advice, taken on Linux (transparent huge pages). Elsewhere,
// macOS, the BSDs and Windows, it does nothing and the block has ordinary
// pages: their huge pages must be asked for when memory is mapped, or need
// a privilege, and the program runs the same without them, a little slower.
void AdviseHugePages(void* start, std::size_t bytes) noexcept;

}  // namespace platform
