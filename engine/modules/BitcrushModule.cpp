/*
 * Crushes audio by holding quantised, dithered samples and blending them with the dry signal. Each
 * frame's mix and bit depth come from glides over its slice or cycle progress, and each sample
 * then refreshes its channel's held value once every holdLengthFor samples. Held values and
 * counters persist across blocks until prepare or reset clears them.
 */
#include "engine/modules/BitcrushModule.h"

using namespace modulesupport;

void BitcrushModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    clearHold();
}

void BitcrushModule::reset() noexcept
{
    clearHold();
}

void BitcrushModule::clearHold() noexcept
{
    heldSample = {};
    sampleCounter = {};
    holdFactor = { 1, 1 };
}

int BitcrushModule::holdLengthFor (float bits) noexcept
{
    // 1 bit gives 15 × 0.3 + 1 = 5.5, truncated to 5; 8 bits give 3.4, so 3.
    const auto length = (16.0f - bits) * 0.3f + 1.0f;

    // The setters keep the depth within 1..16; the bounds only keep a stray value from
    // overflowing the conversion.
    if (! (length >= 1.0f))
        return 1;

    return static_cast<int> (std::min (length, 1.0e9f));
}

float BitcrushModule::quantisationStepFor (float bits) noexcept
{
    // At 8 bits the step is 2 / 256 = 0.0078125 across the [-1, 1] range.
    return 2.0f / std::pow (2.0f, bits);
}

void BitcrushModule::process (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide mixes (mix, mixRange), bits (bit, bitRange);
    const auto gainIn = inputGain (input);
    const auto gainOut = outputGain (output);

    // What both channels of a frame share: the mix and the bit depth.
    struct Shared
    {
        float mix, bits;
    };

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto progress = frame.progress (slice);
            const auto m = mixes.at (progress);
            // The bit depth is not evaluated at mix 0, since the sample then passes without
            // quantising.
            return Shared { m, isMixOff (m) ? 0.0f : bits.at (progress) };
        },
        [&] (float sample, int channel, const Shared& shared) RIVETFALL_INLINE_STEP
        {
            const auto dry = clampUnit (sample) * gainIn;
            const auto m = shared.mix;

            if (isMixOff (m))
                return clampUnit (dry * gainOut);

            const auto b = shared.bits;

            // Every channel from 1 up shares channel 1's state.
            const auto i = static_cast<size_t> (std::clamp (channel, 0, 1));
            const auto hold = holdLengthFor (b);
            holdFactor[i] = hold;

            // With a hold of 3 the value refreshes on counts 0, 3 and 6, and the samples in
            // between repeat it.
            if (sampleCounter[i] % static_cast<std::uint32_t> (hold) == 0)
            {
                if (b >= 16.0f)
                {
                    heldSample[i] = dry;
                }
                else
                {
                    const auto step = quantisationStep (b, quantisationStepFor);
                    const auto dither = (random.nextFloat() - 0.5f) * step * 0.5f; // within ±step/4
                    // Rounds to the nearest multiple of the step; the dither moves where the
                    // rounding boundaries fall.
                    heldSample[i] = clampUnit (std::round ((dither + dry) / step) * step);
                }
            }

            ++sampleCounter[i];

            // Mix 50 lands halfway between the dry and the held value.
            return clampUnit ((dry + (m / 100.0f) * (heldSample[i] - dry)) * gainOut);
        });
}
