#pragma once

#include <algorithm>
#include <cmath>

// Quarter-sine fade-in and quarter-cosine fade-out at the edges of a slice or cycle, so a
// repetition starts and stops without a click.
struct EdgeFade
{
    int fadeLength = 0;
    double sampleRate = 44100.0;

    void prepare (double newSampleRate, int fadeMilliseconds) noexcept;

    // Fades in over the first fadeLength positions, else out over the last ones; the fade-in
    // wins where the two overlap. The result is clamped to [-1, 1].
    float applyInOut (float x, int position, int length) const noexcept
    {
        auto y = x;

        if (position < fadeLength)
            y = x * std::sin (std::clamp (static_cast<float> (position) / static_cast<float> (fadeLength), 0.0f, 1.0f) *
                              halfPi);
        else if (position > length - fadeLength)
            y = x * fadeOutGain (position, length);

        return std::clamp (y, -1.0f, 1.0f);
    }

    // Fades out over the last fadeLength positions; no clamp.
    float applyOut (float x, int position, int length) const noexcept
    {
        return position > length - fadeLength ? x * fadeOutGain (position, length) : x;
    }

private:
    static constexpr float halfPi = 1.5707964f;

    float fadeOutGain (int position, int length) const noexcept
    {
        const auto into = static_cast<float> (position - (length - fadeLength)) / static_cast<float> (fadeLength);
        return std::cos (std::clamp (into, 0.0f, 1.0f) * halfPi);
    }
};
