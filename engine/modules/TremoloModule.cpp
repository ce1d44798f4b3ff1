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

template <typename Maths>
void TremoloModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide inputs (input, inputRange), mixes (mix, mixRange), outputs (output, outputRange),
        depths (depth, depthRange), speeds (speed, speedRange);

    // The tremolo's phase moves with channel 0: a block without it leaves the phase still.
    const auto movesPhase = block.firstChannel == 0 && block.numChannels > 0;

    // What both channels of a frame share: the gains, the mix and the tremolo's level.
    struct Shared : FrameLevels
    {
        float level;
    };

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto progress = frame.progress (slice);
            const auto levels = frameLevels (progress, inputs, mixes, outputs, inputGain, outputGain.by<Maths>());

            // At mix 0 the phase stands still.
            if (levels.mixOff)
                return Shared { levels, 0.0f };

            const auto d = depths.at (progress);

            // Both channels of a frame use the phase that channel 0 has just advanced.
            if (movesPhase)
            {
                const auto lfoSpeed = speeds.at (progress);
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
            const auto level =
                1.0f - k * 0.5f + k * lfoSine (phase, [] (float cycles) { return Maths::sin (twoPi * cycles); }) * 0.5f;
            return Shared { levels, level };
        },
        [&] (float sample, int, const Shared& shared) RIVETFALL_INLINE_STEP
        {
            const auto in = shared.gainIn * clampUnit (sample);
            const auto m = shared.mix;
            const auto gainOut = shared.gainOut;

            if (shared.mixOff)
                return clampUnit (in * gainOut);

            const auto level = shared.level;
            const auto wet = level * in;

            // The output gain applies to the wet part only.
            return clampUnit (in + (gainOut * wet - in) * m * 0.01f);
        });
}

void TremoloModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void TremoloModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
