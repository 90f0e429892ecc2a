// Replaces the global operator new and delete of the unit-test binary, the
// plain and the aligned forms, with ones that count, and that fail while
// memory is made to run out; the tests are single-threaded.
//
// They also bound what one allocation may ask for: text collected without
// end, as by an echo or a callback that runs away, grows by doubling, and
// its first request past the bound stops the test process with a message,
// before it holds more than a few hundred MiB.
#include "allocations.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::size_t all_allocations = 0;
std::size_t live_allocations = 0;
std::size_t refused_allocations = 0;
// While memory runs out: the allocations still allowed, plus one; 0 when
// memory does not run out.
std::size_t allowed_plus_one = 0;
}  // namespace

std::size_t AllocationsSoFar() { return all_allocations; }
std::size_t LiveAllocations() { return live_allocations; }
std::size_t AllocationsRefused() { return refused_allocations; }

MemoryRunsOut::MemoryRunsOut(std::size_t nth) { allowed_plus_one = nth; }
MemoryRunsOut::~MemoryRunsOut() { allowed_plus_one = 0; }

namespace {

// Far above what any test asks for at once.
constexpr std::size_t kMostBytes = std::size_t{256} << 20;

// Counts an allocation of `size` bytes, or fails it while memory runs out.
void Count(std::size_t size) {
  if (size > kMostBytes) {
    std::fprintf(
        stderr, "an allocation of %zu bytes, past %zu: output that runs away?\n", size, kMostBytes);
    std::fflush(stderr);
    ::_exit(3);
  }
  if (allowed_plus_one == 1) {
    ++refused_allocations;
    throw std::bad_alloc();
  }
  if (allowed_plus_one > 1) --allowed_plus_one;
  ++all_allocations;
}

void* Counted(void* memory) {
  if (memory == nullptr) throw std::bad_alloc();
  ++live_allocations;
  return memory;
}

void Uncount(void* memory) {
  if (memory != nullptr) --live_allocations;
}

}  // namespace

void* operator new(std::size_t size) {
  Count(size);
  return Counted(std::malloc(size == 0 ? 1 : size));
}
void operator delete(void* memory) noexcept {
  Uncount(memory);
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }

// The aligned forms, which the slab set's chunks come from. Windows's C
// library has no aligned_alloc, and its aligned blocks are freed apart.
void* operator new(std::size_t size, std::align_val_t alignment) {
  Count(size);
  const auto align = static_cast<std::size_t>(alignment);
#if defined(_WIN32)
  return Counted(_aligned_malloc(size == 0 ? 1 : size, align));
#else
  return Counted(std::aligned_alloc(align, (size + align - 1) / align * align));
#endif
}
void operator delete(void* memory, std::align_val_t) noexcept {
  Uncount(memory);
#if defined(_WIN32)
  _aligned_free(memory);
#else
  std::free(memory);
#endif
}
void operator delete(void* memory, std::size_t, std::align_val_t alignment) noexcept {
  operator delete(memory, alignment);
}
