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

// Makes every heap allocation on the current thread fail with std::bad_alloc while alive, to
// show what happens when memory runs out.
class ScopedAllocationFailure
{
public:
    ScopedAllocationFailure() noexcept;
    ~ScopedAllocationFailure();

    ScopedAllocationFailure (const ScopedAllocationFailure&) = delete;
    ScopedAllocationFailure& operator= (const ScopedAllocationFailure&) = delete;

private:
    bool wasFailing;
};
