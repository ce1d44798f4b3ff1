#include "engine/modules/VibratoModule.h"

using namespace modulesupport;

void VibratoModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
    bufferLength = static_cast<int> (spec.maximumBlockSize) + static_cast<int> (sampleRate);

    // A mono host still gets both rows here: the audio thread must never resize the buffer.
    if (delayBuffer.getNumChannels() != numRows || delayBuffer.getNumSamples() != bufferLength)
        delayBuffer.setSize (numRows, bufferLength);

    reset();
}

void VibratoModule::reset() noexcept
{
    delayBuffer.clear();
    writeIndex = 0;
    lfoPhase = 0.0f;
}

float VibratoModule::getProgress (const PeriodPositions& positions) const noexcept
{
    return followedProgress (followMode, refreshItemFollows, positions);
}

float VibratoModule::interpolateToRange (float value, float rangeValue, const PeriodPositions& positions) const noexcept
{
    return glide (value, rangeValue, getProgress (positions));
}

float VibratoModule::processSample (float sample, int channel, int slicePosition, int stutterLength,
                                    int refreshPosition, int refreshLength) noexcept
{
    const auto progress = getProgress ({slicePosition, stutterLength, refreshPosition, refreshLength});

    const auto in = dbToGain (glide (input, inputRange, progress)) * clampUnit (sample);
    const auto m = glide (mix, mixRange, progress);
    const auto outputGain = dbToGain (glide (output, outputRange, progress));

    // At mix 0 the buffer is not written and the LFO stands still.
    if (isMixOff (m))
        return clampUnit (in * outputGain);

    const auto lfoRate = std::clamp (glide (rate, rateRange, progress), 0.01f, 50.0f);
    const auto d = glide (depth, depthRange, progress);

    // Full depth swings the delay between 0 and 50 ms.
    auto delay = (std::sin (lfoPhase) + 1.0f) * 0.5f * (d * 0.01f * 50.0f) / 1000.0f * sampleRate;
    delay = std::clamp (delay, 0.0f, static_cast<float> (bufferLength - 2));

    const auto row = std::clamp (channel, 0, numRows - 1);
    delayBuffer.getWritePointer (row)[writeIndex] = in;

    // Read after writing, so a delay of 0 returns the sample just written.
    auto read = static_cast<float> (writeIndex) - delay;
    if (read < 0.0f)
        read += static_cast<float> (bufferLength);

    const auto whole = static_cast<int> (read);
    const auto i0 = whole % bufferLength;
    const auto i1 = (i0 + 1) % bufferLength;
    const auto frac = std::clamp (read - static_cast<float> (whole), 0.0f, 1.0f);
    const auto* samples = delayBuffer.getReadPointer (row);
    const auto wet = (1.0f - frac) * samples[i0] + frac * samples[i1];

    // Channel 0 moves the shared LFO and write slot; channel 1 of the same frame follows it.
    if (channel == 0)
    {
        lfoPhase += lfoRate * twoPi / sampleRate;
        if (lfoPhase > twoPi)
            lfoPhase -= twoPi;

        writeIndex = (writeIndex + 1) % bufferLength;
    }

    // The output gain applies to the wet part only.
    return clampUnit (in + (outputGain * wet - in) * m * 0.01f);
}
