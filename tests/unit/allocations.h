// Counts the unit tests' heap allocations, to check where the program must
// allocate nothing.
#pragma once

#include <cstddef>

// Allocations made through operator new since the program started, in all
// and of exactly `size` bytes.
std::size_t AllocationsSoFar();
std::size_t AllocationsOfSize(std::size_t size);
