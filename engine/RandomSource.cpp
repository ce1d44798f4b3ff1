#include "engine/RandomSource.h"

#include <atomic>
#include <chrono>

namespace
{
std::uint64_t splitMix (std::uint64_t x) noexcept
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

std::uint64_t freshSeed (const void* owner) noexcept
{
    static std::atomic<std::uint64_t> instanceCount { 0 };
    const auto now = static_cast<std::uint64_t> (std::chrono::steady_clock::now().time_since_epoch().count());
    return now ^ splitMix (reinterpret_cast<std::uintptr_t> (owner))
           ^ splitMix (instanceCount.fetch_add (1, std::memory_order_relaxed) + 0x1234567ULL);
}
} // namespace

RandomSource::RandomSource() noexcept : RandomSource (freshSeed (this)) {}

RandomSource::RandomSource (std::uint64_t seed) noexcept : state (splitMix (seed))
{
    if (state == 0)
        state = 0x9E3779B97F4A7C15ULL; // xorshift never leaves zero
}
