// <execinfo.h> for the browser build: WebAssembly code cannot walk its own stack, so a trace asked for
// has no frames (the browser's console shows the stack of an error that reaches it).
#pragma once

static inline int backtrace(void** frames, int size)
{
    (void)frames;
    (void)size;
    return 0;
}

static inline char** backtrace_symbols(void* const* frames, int size)
{
    (void)frames;
    (void)size;
    return 0;
}
