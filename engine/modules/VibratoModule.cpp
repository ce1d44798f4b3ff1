#include "engine/modules/VibratoModule.h"

using namespace modulesupport;

void VibratoModule::reserve (const juce::dsp::ProcessSpec& processSpec)
{
    const auto length = static_cast<int> (processSpec.maximumBlockSize) +
                        static_cast<int> (static_cast<float> (processSpec.sampleRate));

    // A mono host still gets both rows here: the audio thread must never resize the buffer.
    // Made aside and moved in: a failed allocation leaves the buffer in use as it was.
    if (delayBuffer.getNumChannels() != numRows || delayBuffer.getNumSamples() != length)
        delayBuffer = juce::AudioBuffer<float> (numRows, length);
}

void VibratoModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    reserve (processSpec);
    sampleRate = static_cast<float> (processSpec.sampleRate);
    bufferLength = static_cast<int> (processSpec.maximumBlockSize) + static_cast<int> (sampleRate);
    reset();
}

void VibratoModule::reset() noexcept
{
    delayBuffer.clear();
    writeIndex = 0;
    lfoPhase = 0.0f;
    forgetRateDependents();
}

void VibratoModule::forgetRateDependents() noexcept
{
    // Both depend on the sample rate, the delay also on the buffer length.
    incrementRate = std::numeric_limits<float>::quiet_NaN();
    delayPhase = std::numeric_limits<float>::quiet_NaN();
}

float VibratoModule::delayFor (float phase, float depthPercent) noexcept
{
    if (phase != delayPhase || depthPercent != delayDepth)
    {
        delayPhase = phase;
        delayDepth = depthPercent;

        // Full depth swings the delay between 0 and 50 ms.
        const auto delay = (std::sin (phase) + 1.0f) * 0.5f * (depthPercent * 0.01f * 50.0f) / 1000.0f * sampleRate;
        delaySamples = std::clamp (delay, 0.0f, static_cast<float> (bufferLength - 2));
    }

    return delaySamples;
}

void VibratoModule::process (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide inputs (input, inputRange), mixes (mix, mixRange), outputs (output, outputRange),
        rates (rate, rateRange), depths (depth, depthRange);

    // What both channels of a frame share: the gains, the mix, the rate and the depth.
    struct Shared : FrameLevels
    {
        float rate, depth;
    };

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto progress = frame.progress (slice);
            const auto levels = frameLevels (progress, inputs, mixes, outputs, inputGain, outputGain);

            // At mix 0 the buffer is not written and the LFO stands still.
            if (levels.mixOff)
                return Shared { levels, 0.0f, 0.0f };

            return Shared { levels, std::clamp (rates.at (progress), 0.01f, 50.0f), depths.at (progress) };
        },
        [&] (float sample, int channel, const Shared& shared) RIVETFALL_INLINE_STEP
        {
            const auto in = shared.gainIn * clampUnit (sample);
            const auto m = shared.mix;
            const auto gainOut = shared.gainOut;

            if (shared.mixOff)
                return clampUnit (in * gainOut);

            const auto lfoRate = shared.rate;
            const auto delay = delayFor (lfoPhase, shared.depth);

            const auto row = std::clamp (channel, 0, numRows - 1);
            delayBuffer.getWritePointer (row)[writeIndex] = in;

            // Read after writing, so a delay of 0 returns the sample just written.
            auto read = static_cast<float> (writeIndex) - delay;
            if (read < 0.0f)
                read += static_cast<float> (bufferLength);

            // read lies in [0, bufferLength], so one subtraction wraps the index.
            const auto whole = static_cast<int> (read);
            const auto i0 = whole < bufferLength ? whole : whole - bufferLength;
            const auto i1 = i0 + 1 < bufferLength ? i0 + 1 : 0;
            const auto frac = std::clamp (read - static_cast<float> (whole), 0.0f, 1.0f);
            const auto* samples = delayBuffer.getReadPointer (row);
            const auto wet = (1.0f - frac) * samples[i0] + frac * samples[i1];

            // Channel 0 moves the shared LFO and write slot; channel 1 of the same frame
            // follows it.
            if (channel == 0)
            {
                if (lfoRate != incrementRate)
                {
                    incrementRate = lfoRate;
                    phaseIncrement = lfoRate * twoPi / sampleRate;
                }

                lfoPhase += phaseIncrement;
                if (lfoPhase > twoPi)
                    lfoPhase -= twoPi;

                writeIndex = writeIndex + 1 < bufferLength ? writeIndex + 1 : 0;
            }

            // The output gain applies to the wet part only.
            return clampUnit (in + (gainOut * wet - in) * m * 0.01f);
        });
}
