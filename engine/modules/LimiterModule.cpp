#include "engine/modules/LimiterModule.h"

using namespace modulesupport;

namespace
{
constexpr float gainTolerance = 0.001f; // dB: a gain this close to 0 dB is skipped
constexpr float fullMix = 99.9f;        // from here on the limited block is the result

// Multiplies the block by the gain of a setting in dB, unless it is 0 dB or not finite.
void applyDecibels (juce::AudioBuffer<float>& block, float decibels) noexcept
{
    const auto gain = dbToGain (decibels);
    if (std::abs (decibels) > gainTolerance && std::isfinite (gain))
        block.applyGain (gain);
}

template <typename Replace>
void replaceEachSample (juce::AudioBuffer<float>& block, Replace&& replace) noexcept
{
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* samples = block.getWritePointer (ch);
        for (int i = 0; i < block.getNumSamples(); ++i)
            samples[i] = replace (samples[i]);
    }
}
} // namespace

void LimiterModule::reserve (const juce::dsp::ProcessSpec& processSpec)
{
    limiter.prepare (processSpec);

    const auto channels = static_cast<int> (processSpec.numChannels);
    const auto blockSize = static_cast<int> (processSpec.maximumBlockSize);
    // Made aside and moved in: a failed allocation leaves the copy in use as it was.
    if (dryBuffer.getNumChannels() != channels || dryBuffer.getNumSamples() != blockSize)
        dryBuffer = juce::AudioBuffer<float> (channels, blockSize);
}

void LimiterModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    numChannels = static_cast<int> (processSpec.numChannels);
    reserve (processSpec);

    latencySamples = 0;
    setThresholdAndRelease (threshold, release);
    limiter.reset();
    dryBuffer.clear();
}

void LimiterModule::reset() noexcept
{
    limiter.reset();
    dryBuffer.clear();
}

void LimiterModule::setThresholdAndRelease (float thresholdDb, float releaseMs) noexcept
{
    limiter.setThreshold (std::clamp (thresholdDb, -24.0f, 0.0f));
    limiter.setRelease (std::clamp (releaseMs, 1.0f, 100.0f));
}

void LimiterModule::processBlock (juce::AudioBuffer<float>& block, int slicePosition, int stutterLength,
                                  int refreshPosition, int refreshLength) noexcept
{
    const auto channels = block.getNumChannels();
    const auto n = block.getNumSamples();

    if (channels > dryBuffer.getNumChannels() || n > dryBuffer.getNumSamples() || channels < 1 || n <= 0)
        return;

    const auto progress = followedProgress (followMode, refreshItemFollows,
                                            { slicePosition, stutterLength, refreshPosition, refreshLength });
    const auto m = glide (mix, mixRange, progress);
    const auto inputDb = glide (input, inputRange, progress);
    const auto outputDb = glide (output, outputRange, progress);

    // The input gain reaches the dry copy as well.
    applyDecibels (block, inputDb);

    if (isMixOff (m))
    {
        applyDecibels (block, outputDb);
        return;
    }

    for (int ch = 0; ch < channels; ++ch)
        dryBuffer.copyFrom (ch, 0, block, ch, 0, n);

    setThresholdAndRelease (glide (threshold, thresholdRange, progress), glide (release, releaseRange, progress));

    replaceEachSample (block, [] (float x) { return std::isfinite (x) ? x : 0.0f; });

    juce::dsp::AudioBlock<float> audio (block);
    limiter.process (juce::dsp::ProcessContextReplacing<float> (audio));

    replaceEachSample (block, [] (float x) { return std::isfinite (x) ? clampUnit (x) : 0.0f; });

    if (m < fullMix)
    {
        const auto k = std::clamp (m * 0.01f, 0.0f, 1.0f);

        for (int ch = 0; ch < channels; ++ch)
        {
            auto* wet = block.getWritePointer (ch);
            const auto* dry = dryBuffer.getReadPointer (ch);

            for (int i = 0; i < n; ++i)
            {
                const auto w = wet[i];
                const auto d = dry[i];

                if (! std::isfinite (d))
                    wet[i] = 0.0f;
                else if (std::isfinite (w))
                    wet[i] = k * w + (1.0f - k) * d;
                else
                    wet[i] = d;
            }
        }
    }

    // The output gain applies to the mixed result, and may raise it beyond full scale.
    applyDecibels (block, outputDb);
}
