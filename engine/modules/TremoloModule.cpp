#include "engine/modules/TremoloModule.h"

using namespace modulesupport;

void TremoloModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    phase = 0.0f;
    sampleRate = static_cast<float> (processSpec.sampleRate);
    incrementSpeed = std::numeric_limits<float>::quiet_NaN(); // the increment depends on the sample rate
}

void TremoloModule::reset() noexcept
{
    phase = 0.0f;
}

float TremoloModule::getProgress (const PeriodPositions& positions) const noexcept
{
    return followedProgress (followMode, refreshItemFollows, positions);
}

float TremoloModule::interpolateToRange (float value, float rangeValue, const PeriodPositions& positions) const noexcept
{
    return glide (value, rangeValue, getProgress (positions));
}

float TremoloModule::processSample (float sample, int channel, int slicePosition, int stutterLength,
                                    int refreshPosition, int refreshLength) noexcept
{
    auto progress = progressOnDemand (followMode, refreshItemFollows,
                                      { slicePosition, stutterLength, refreshPosition, refreshLength });

    const auto in = inputGain (glide (input, inputRange, progress)) * clampUnit (sample);
    const auto m = glide (mix, mixRange, progress);
    const auto gainOut = outputGain (glide (output, outputRange, progress));

    // At mix 0 the phase stands still.
    if (isMixOff (m))
        return clampUnit (in * gainOut);

    const auto d = glide (depth, depthRange, progress);

    // Both channels of a frame use the phase that channel 0 has just advanced.
    if (channel == 0)
    {
        const auto lfoSpeed = glide (speed, speedRange, progress);
        if (lfoSpeed != incrementSpeed)
        {
            incrementSpeed = lfoSpeed;
            phaseIncrement = lfoSpeed / sampleRate;
        }

        phase += phaseIncrement;
        if (phase >= 1.0f)
            phase -= 1.0f;
    }

    const auto k = std::clamp (d * 0.01f, 0.0f, 1.0f);
    const auto level = 1.0f - k * 0.5f + k * lfoSine (phase) * 0.5f;
    const auto wet = level * in;

    // The output gain applies to the wet part only.
    return clampUnit (in + (gainOut * wet - in) * m * 0.01f);
}
