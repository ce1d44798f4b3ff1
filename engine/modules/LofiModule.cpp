#include "engine/modules/LofiModule.h"

using namespace modulesupport;

void LofiModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    if (processSpec.sampleRate <= 0.0 || processSpec.maximumBlockSize == 0 || processSpec.numChannels == 0)
        return;

    sampleRate = static_cast<float> (processSpec.sampleRate);
    numChannels = std::min (static_cast<int> (processSpec.numChannels), 2);

    // A preparation starts afresh: what plays after it must not depend on where an earlier
    // playback left the hold.
    holdCounter = {};
    heldSample = {};
}

void LofiModule::reset() noexcept
{
    // A playback restart continues the current hold.
}

float LofiModule::keptFractionFor (float degradeAmount) noexcept
{
    return std::clamp ((100.0f - degradeAmount) / 100.0f, 0.05f, 1.0f);
}

template <typename Maths>
void LofiModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide mixes (mix, mixRange), outputs (output, outputRange), inputs (input, inputRange),
        degrades (degrade, degradeRange);

    // What both channels of a frame share: the mix, the gains and the kept fraction.
    struct Shared
    {
        float mix, gainOut, gainIn, keep;
        bool mixOff;
    };

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto progress = frame.progress (slice);
            const auto m = mixes.at (progress);

            // The gains are worked out only when the mix is up, so this start does without
            // frameLevels.
            if (isMixOff (m))
                return Shared { m, 0.0f, 0.0f, 0.0f, true };

            return Shared { m, outputGain.gain<Maths> (outputs.at (progress)), inputGain (inputs.at (progress)),
                            keptFraction (degrades.at (progress), keptFractionFor), false };
        },
        [&] (float sample, int channel, const Shared& shared) RIVETFALL_INLINE_STEP
        {
            if (channel < 0 || channel >= numChannels || sampleRate <= 0.0f)
                return sample;

            if (shared.mixOff)
                return sample;

            const auto m = shared.mix;
            const auto go = shared.gainOut;
            const auto gi = shared.gainIn;
            const auto keep = shared.keep;

            auto v = gi * sample;

            if (static_cast<double> (keep) < 0.99)
            {
                const auto i = static_cast<size_t> (channel);

                if (holdCounter[i] > 0)
                {
                    --holdCounter[i];
                }
                else
                {
                    // A value taken here is held for this sample and the next holdCounter samples.
                    heldSample[i] = v;
                    holdCounter[i] = std::max (1, static_cast<int> (1.0 / static_cast<double> (keep)));
                }

                v = heldSample[i];
            }

            const auto k = std::clamp (m / 100.0f, 0.0f, 1.0f);
            return ((1.0f - k) * sample + k * v) * go;
        });
}

void LofiModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void LofiModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
