#pragma once

#include <cstdint>

// A small, lock-free uniform generator owned by one module instance, so noise sources never
// share or lock a process-wide state on the audio thread.
class RandomSource
{
public:
    // Seeded differently for every instance in the process.
    RandomSource() noexcept;
    explicit RandomSource (std::uint64_t seed) noexcept;

    // Uniform in [0, 1).
    float nextFloat() noexcept { return static_cast<float> (nextBits() >> 40) * (1.0f / 16777216.0f); }

    // Uniform in [-1, 1).
    float nextBipolar() noexcept { return 2.0f * nextFloat() - 1.0f; }

private:
    std::uint64_t nextBits() noexcept
    {
        // xorshift64*
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1DULL;
    }

    std::uint64_t state;
};
