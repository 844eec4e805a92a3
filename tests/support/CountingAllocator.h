#pragma once

// Counting allocator hook, for the programs that check that the audio thread
// reaches no heap. Include it in exactly one source file of a program: it
// defines that program's malloc family.
//
// glibc lets a program put its own malloc in front of the library's and reach
// the library's through __libc_malloc; every call is forwarded unchanged and
// counted: all of them in allocationsInProcess, and those of a thread that set
// countingThisThread in its allocationsOnThisThread. With a sanitizer (which
// has its own allocator) or another C library nothing is counted, and
// allocationsCounted says so.
#include <atomic>
#include <cstddef>

#if defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer)
  #define KARVEX_UNDER_SANITIZER 1
 #endif
#endif

#if defined (__GLIBC__) && ! defined (__SANITIZE_ADDRESS__) && ! defined (__SANITIZE_THREAD__) \
    && ! defined (KARVEX_UNDER_SANITIZER)
 #define KARVEX_COUNTS_ALLOCATIONS 1
#endif

namespace
{
    thread_local bool countingThisThread = false;
    thread_local long long allocationsOnThisThread = 0;
    std::atomic<long long> allocationsInProcess { 0 };
}

#if defined (KARVEX_COUNTS_ALLOCATIONS)
#include <cerrno>
#include <malloc.h>

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
}

namespace
{
    inline void countAllocation() noexcept
    {
        allocationsInProcess.fetch_add (1, std::memory_order_relaxed);
        if (countingThisThread)
            ++allocationsOnThisThread;
    }
}

extern "C"
{
    void* malloc (size_t size)                     { countAllocation(); return __libc_malloc (size); }
    void* calloc (size_t count, size_t size)       { countAllocation(); return __libc_calloc (count, size); }
    void* realloc (void* p, size_t size)           { countAllocation(); return __libc_realloc (p, size); }
    void* memalign (size_t alignment, size_t size) { countAllocation(); return __libc_memalign (alignment, size); }
    void* aligned_alloc (size_t alignment, size_t size) { countAllocation(); return __libc_memalign (alignment, size); }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        countAllocation();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }
}

constexpr bool allocationsCounted = true;
#else
constexpr bool allocationsCounted = false;
#endif
