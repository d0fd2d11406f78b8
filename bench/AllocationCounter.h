#pragma once

#include <cstdint>

namespace tumble::bench {

/// Heap allocations made through operator new since the program started (this library replaces it).
std::uint64_t AllocationCount();

}  // namespace tumble::bench
