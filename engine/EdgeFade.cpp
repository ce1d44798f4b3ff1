/*
 * Converts the fade time to samples: 5 ms at 48000 Hz gives 240.
 */
#include "engine/EdgeFade.h"

void EdgeFade::prepare (double newSampleRate, int fadeMilliseconds) noexcept
{
    sampleRate = newSampleRate;
    fadeLength = std::max (1, static_cast<int> (fadeMilliseconds / 1000.0 * newSampleRate));
}
