#pragma once

#include <cstddef>
#include <limits>

// Counts heap allocations made on the current thread while an instance is alive. The test
// binary replaces the global operator new in all its forms and the C allocator's entry points
// (malloc, calloc, realloc, posix_memalign, aligned_alloc and the rest) to do the counting.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount();

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

    long count() const noexcept;

private:
    long startCount;
    bool wasCounting;
};

// Makes heap allocations on the current thread fail while alive, to show what happens when
// memory runs out: operator new throws std::bad_alloc, the C allocator returns null. Only
// requests of smallest to largest bytes fail; by default every one does.
class ScopedAllocationFailure
{
public:
    explicit ScopedAllocationFailure (std::size_t smallest = 0,
                                      std::size_t largest = std::numeric_limits<std::size_t>::max()) noexcept;
    ~ScopedAllocationFailure();

    ScopedAllocationFailure (const ScopedAllocationFailure&) = delete;
    ScopedAllocationFailure& operator= (const ScopedAllocationFailure&) = delete;

private:
    bool wasFailing;
    std::size_t previousSmallest, previousLargest;
};
