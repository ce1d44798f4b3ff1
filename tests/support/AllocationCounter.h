#pragma once

// Counts heap allocations made on the current thread while an instance is alive. The test
// binary replaces the global operator new to do the counting.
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
