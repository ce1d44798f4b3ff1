#include "engine/EdgeFade.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float halfPi = 1.5707964f;

float fadeOutGain (int position, int length, int fadeLength) noexcept
{
    const auto into = static_cast<float> (position - (length - fadeLength)) / static_cast<float> (fadeLength);
    return std::cos (std::clamp (into, 0.0f, 1.0f) * halfPi);
}
} // namespace

void EdgeFade::prepare (double newSampleRate, int fadeMilliseconds) noexcept
{
    sampleRate = newSampleRate;
    fadeLength = std::max (1, static_cast<int> (fadeMilliseconds / 1000.0 * newSampleRate));
}

float EdgeFade::applyInOut (float x, int position, int length) const noexcept
{
    auto y = x;

    if (position < fadeLength)
        y = x * std::sin (std::clamp (static_cast<float> (position) / static_cast<float> (fadeLength), 0.0f, 1.0f) * halfPi);
    else if (position > length - fadeLength)
        y = x * fadeOutGain (position, length, fadeLength);

    return std::clamp (y, -1.0f, 1.0f);
}

float EdgeFade::applyOut (float x, int position, int length) const noexcept
{
    if (position > length - fadeLength)
        return x * fadeOutGain (position, length, fadeLength);

    return x;
}
