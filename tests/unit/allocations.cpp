// Replaces the global operator new of the unit-test binary with one that
// counts; the tests are single-threaded.
#include "allocations.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t all_allocations = 0;
constexpr std::size_t kSizes = 256;
std::size_t allocations_by_size[kSizes] = {};
}  // namespace

std::size_t AllocationsSoFar() { return all_allocations; }
std::size_t AllocationsOfSize(std::size_t size) {
  return size < kSizes ? allocations_by_size[size] : 0;
}

void* operator new(std::size_t size) {
  ++all_allocations;
  if (size < kSizes) ++allocations_by_size[size];
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
