#include "Allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<int64_t> g_allocations{0};
} // namespace

namespace Bench
{
int64_t AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}
} // namespace Bench

// Counting replacements of the global allocation functions, malloc and free underneath. Out of line,
// so the compiler never pairs an inlined malloc with a free it did not see allocated.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
