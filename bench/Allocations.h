#pragma once
#include <cstdint>

namespace Bench
{
// Heap allocations made through the global operator new since the program started. A benchmark that
// calls this links the counting replacements of the global allocation functions (Allocations.cpp).
int64_t AllocationCount();
// While on, every allocation writes its calling stack to stderr (for finding where allocations are made).
void SetAllocationTracing(bool on);
} // namespace Bench
