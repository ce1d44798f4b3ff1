#include "engine/modules/FadeModule.h"

using namespace modulesupport;

void FadeModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    edgeFade.prepare (processSpec.sampleRate, 10);
}

float FadeModule::shapedProgress (const PeriodPositions& positions) const noexcept
{
    const auto p = followedProgress (followMode, refreshItemFollows, positions);

    switch (static_cast<int> (curve.load()))
    {
        case 1:
            return p * p; // starts slowly, ends fast
        case 2:
            return (std::sin ((p - 0.5f) * pi) + 1.0f) * 0.5f; // eases in and out
        default:
            return p;
    }
}

float FadeModule::interpolateToRange (float value, float rangeValue, const PeriodPositions& positions) const noexcept
{
    if (std::abs (rangeValue - value) < glideTolerance)
        return value;

    return value + (rangeValue - value) * shapedProgress (positions);
}

float FadeModule::processSample (float sample, int slicePosition, int stutterLength, int refreshPosition,
                                 int refreshLength) noexcept
{
    if (stutterLength <= 0 || refreshLength <= 0)
        return sample;

    const PeriodPositions positions { slicePosition, stutterLength, refreshPosition, refreshLength };
    auto progress = OnDemand ([this, &positions] { return shapedProgress (positions); });

    const auto dry = clampUnit (sample) * inputGain (glide (input, inputRange, progress));
    const auto m = glide (mix, mixRange, progress);
    const auto gainOut = outputGain (glide (output, outputRange, progress));

    if (isMixOff (m))
        return clampUnit (dry * gainOut);

    const auto v = glide (vol, volRange, progress);
    auto w = (v <= -60.1f ? 0.0f : volumeGain (v)) * dry;

    if (followMode == 1)
        w = edgeFade.applyOut (edgeFade.applyInOut (w, refreshPosition, refreshLength), refreshPosition, refreshLength);
    else
        w = edgeFade.applyInOut (w, slicePosition, stutterLength);

    return clampUnit (mixPercent (dry, w, m) * gainOut);
}
