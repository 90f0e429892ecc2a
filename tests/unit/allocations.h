// Counts the unit tests' heap allocations, to check where the program must
// allocate nothing and that it frees what it allocates; and makes them fail
// on demand, as when memory runs out.
#pragma once

#include <cstddef>

// Allocations made through operator new since the program started.
std::size_t AllocationsSoFar();
// Allocations made and not yet freed.
std::size_t LiveAllocations();
// Allocations refused while memory ran out.
std::size_t AllocationsRefused();

// For its lifetime, memory runs out: the `nth` allocation from its start
// (1: the first) and every one after it throw std::bad_alloc.
class MemoryRunsOut {
 public:
  explicit MemoryRunsOut(std::size_t nth);
  ~MemoryRunsOut();
  MemoryRunsOut(const MemoryRunsOut&) = delete;
  MemoryRunsOut& operator=(const MemoryRunsOut&) = delete;
};
