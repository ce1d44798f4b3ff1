#include "engine/modules/LimiterModule.h"

using namespace modulesupport;

namespace
{
constexpr float gainTolerance = 0.001f; // dB: a gain this close to 0 dB is skipped
constexpr float fullMix = 99.9f;        // from here on the limited block is the result

template <typename Replace>
void replaceEachSample (const ModuleBlock& block, Replace&& replace) noexcept
{
    for (int ch = 0; ch < block.numChannels; ++ch)
    {
        auto* samples = block.channels[ch];
        for (int i = 0; i < block.numSamples; ++i)
            samples[i] = replace (samples[i]);
    }
}

// Multiplies the block by the gain of a setting in dB, unless it is 0 dB or not finite; a gain
// of 0 clears it, as the framework's buffers do.
void applyDecibels (const ModuleBlock& block, float decibels) noexcept
{
    const auto gain = dbToGain (decibels);
    if (! (std::abs (decibels) > gainTolerance && std::isfinite (gain)) || gain == 1.0f)
        return;

    for (int ch = 0; ch < block.numChannels; ++ch)
    {
        if (gain == 0.0f)
            juce::FloatVectorOperations::clear (block.channels[ch], block.numSamples);
        else
            juce::FloatVectorOperations::multiply (block.channels[ch], gain, block.numSamples);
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
    // The framework's limiter settles its make-up gain on the threshold it holds when it is
    // reset: the stored settings, as after a preparation, not those of the last block.
    setThresholdAndRelease (threshold, release);
    limiter.reset();
    dryBuffer.clear();
}

void LimiterModule::setThresholdAndRelease (float thresholdDb, float releaseMs) noexcept
{
    limiter.setThreshold (std::clamp (thresholdDb, -24.0f, 0.0f));
    limiter.setRelease (std::clamp (releaseMs, 1.0f, 100.0f));
}

void LimiterModule::process (const ModuleBlock& block) noexcept
{
    const auto channels = block.numChannels;
    const auto n = block.numSamples;

    if (channels > dryBuffer.getNumChannels() || n > dryBuffer.getNumSamples() || channels < 1 || n <= 0)
        return;

    const auto progress = followedProgress (followMode, refreshItemFollows, block.end);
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
        dryBuffer.copyFrom (ch, 0, block.channels[ch], n);

    setThresholdAndRelease (glide (threshold, thresholdRange, progress), glide (release, releaseRange, progress));

    replaceEachSample (block, [] (float x) { return std::isfinite (x) ? x : 0.0f; });

    juce::dsp::AudioBlock<float> audio (block.channels, (size_t) channels, (size_t) n);
    limiter.process (juce::dsp::ProcessContextReplacing<float> (audio));

    replaceEachSample (block, [] (float x) { return std::isfinite (x) ? clampUnit (x) : 0.0f; });

    if (m < fullMix)
    {
        const auto k = std::clamp (m * 0.01f, 0.0f, 1.0f);

        for (int ch = 0; ch < channels; ++ch)
        {
            auto* wet = block.channels[ch];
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
