#include "Allocations.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace
{
std::atomic<int64_t> g_allocations{0};
std::atomic<bool> g_tracing{false};
thread_local bool t_inTrace = false;

// Writes the calling stack of one allocation to stderr, symbols resolved by the reader (addr2line).
void TraceAllocation(std::size_t size)
{
    if (t_inTrace)
        return;
    t_inTrace = true;
    void* frames[24];
    const int count = backtrace(frames, 24);
    char line[64];
    const int length = snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    if (length > 0)
        (void)!write(2, line, static_cast<size_t>(length));
    backtrace_symbols_fd(frames, count, 2);
    t_inTrace = false;
}
} // namespace

namespace Bench
{
int64_t AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}

void SetAllocationTracing(bool on)
{
    if (on)
    {
        // backtrace loads its unwinder on first use, which allocates: do that before tracing starts.
        void* frame[1];
        backtrace(frame, 1);
    }
    g_tracing.store(on, std::memory_order_relaxed);
}
} // namespace Bench

// Counting replacements of the global allocation functions, malloc and free underneath. Out of line,
// so the compiler never pairs an inlined malloc with a free it did not see allocated.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracing.load(std::memory_order_relaxed))
        TraceAllocation(size);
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
