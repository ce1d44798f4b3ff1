#include "engine/RandomSource.h"

#include <atomic>

namespace
{
std::uint64_t splitMix (std::uint64_t x) noexcept
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Every instance in the process gets its own sequence, and a process that builds the same
// instances in the same order hears the same noise: an offline render comes out the same
// every time.
std::uint64_t nextInstanceSeed() noexcept
{
    static std::atomic<std::uint64_t> instanceCount { 0 };
    return splitMix (instanceCount.fetch_add (1, std::memory_order_relaxed) + 0x5EEDULL);
}
} // namespace

RandomSource::RandomSource() noexcept : RandomSource (nextInstanceSeed()) {}

RandomSource::RandomSource (std::uint64_t seed) noexcept : state (splitMix (seed))
{
    if (state == 0)
        state = 0x9E3779B97F4A7C15ULL; // xorshift never leaves zero
}
