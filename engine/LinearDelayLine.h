#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// One channel of delay read with linear interpolation. It computes what the framework's delay
// line (juce::dsp::DelayLine with linear interpolation) computes, push for push and pop for pop,
// without its per-channel bookkeeping and out-of-line calls, and its memory is made in a step of
// its own so that preparing it again allocates nothing.
class LinearDelayLine
{
public:
    // Makes room for delays up to maximumDelay samples; allocates only when the room differs,
    // and then aside, so that a failed allocation leaves the line as it was.
    void reserve (int maximumDelay)
    {
        const auto size = sizeFor (maximumDelay);
        if ((int) buffer.size() != size)
        {
            std::vector<float> fresh ((size_t) size, 0.0f);
            buffer.swap (fresh);
        }
    }

    // Holds delays up to maximumDelay samples and clears the line; allocates unless reserved.
    void prepare (int maximumDelay)
    {
        reserve (maximumDelay);
        totalSize = sizeFor (maximumDelay);
        reset();
    }

    void reset() noexcept
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        readPosition = writePosition = 0;
    }

    int getMaximumDelay() const noexcept { return totalSize - 1; }

    // Limited to 0 and the longest delay.
    void setDelay (float delayInSamples) noexcept
    {
        delay = std::clamp (delayInSamples, 0.0f, static_cast<float> (getMaximumDelay()));
        delayWhole = static_cast<int> (std::floor (delay));
        delayFraction = delay - static_cast<float> (delayWhole);
    }

    float getDelay() const noexcept { return delay; }

    void push (float sample) noexcept
    {
        buffer[(size_t) writePosition] = sample;
        writePosition = writePosition > 0 ? writePosition - 1 : totalSize - 1;
    }

    // The sample the set delay ago; a delay of 0 returns the one pushed last.
    float pop() noexcept
    {
        auto index1 = readPosition + delayWhole;
        auto index2 = index1 + 1;

        if (index2 >= totalSize)
        {
            index1 %= totalSize;
            index2 %= totalSize;
        }

        const auto value1 = buffer[(size_t) index1];
        const auto value2 = buffer[(size_t) index2];
        readPosition = readPosition > 0 ? readPosition - 1 : totalSize - 1;
        return value1 + delayFraction * (value2 - value1);
    }

private:
    static int sizeFor (int maximumDelay) noexcept { return std::max (4, maximumDelay + 1); }

    std::vector<float> buffer = std::vector<float> (4, 0.0f);
    int totalSize = 4;
    int readPosition = 0, writePosition = 0;
    float delay = 0.0f, delayFraction = 0.0f;
    int delayWhole = 0;
};
