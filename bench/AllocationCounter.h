#pragma once
// Counts every allocation made through the global operator new in the benchmark binary, so that
// a benchmark can report how many allocations one call of the measured work makes.

#include <cstddef>

namespace bench {

/// Allocations made through operator new since the program started.
std::size_t AllocationCount();

}  // namespace bench
