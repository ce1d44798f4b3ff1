/*
 * Scales the gained signal by the volume, fades it at the edges of the followed period and mixes
 * it with the dry signal. The frame step shapes the period's progress by the curve, feeds it to
 * every glide and passes the frame's positions to the sample step. The sample step applies the
 * edge fades over the refresh cycle when the follow mode is 1 and over the slice otherwise.
 * prepare readies the edge fade for the sample rate.
 */
#include "engine/modules/FadeModule.h"

using namespace modulesupport;

void FadeModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    edgeFade.prepare (processSpec.sampleRate, 10);
}

template <typename Maths>
float FadeModule::shaped (float p, int curveIndex) noexcept
{
    switch (curveIndex)
    {
        case 1:
            return p * p; // starts slowly, ends fast
        case 2:
            // At p = 0 this gives 0, at p = 0.5 it gives 0.5, and at p = 1 it gives 1.
            return (Maths::sin ((p - 0.5f) * pi) + 1.0f) * 0.5f; // eases in and out
        default:
            return p;
    }
}

template <typename Maths>
void FadeModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    // Only mode 1 fades over the refresh cycle; any other mode fades over the slice.
    const auto fadesTheCycle = followMode.load() == 1;
    const auto curveIndex = static_cast<int> (curve.load());
    const Glide inputs (input, inputRange), mixes (mix, mixRange), outputs (output, outputRange),
        volumes (vol, volRange);
    const auto anyGlide = inputs.isGliding() || mixes.isGliding() || outputs.isGliding() || volumes.isGliding();

    // What both channels of a frame share: the positions, the gains, the mix and the volume.
    struct Shared : FrameLevels
    {
        const PeriodPositions* positions;
        float volumeGain;
    };

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            // Every glide of this module takes the progress shaped by the curve.
            const auto progress = anyGlide ? shaped<Maths> (frame.progress (slice), curveIndex) : 0.0f;

            const auto levels = frameLevels (progress, inputs, mixes, outputs, inputGain, outputGain.by<Maths>());

            if (levels.mixOff)
                return Shared { levels, &frame.positions, 0.0f };

            const auto v = volumes.at (progress);
            // A volume at or below -60.1 dB counts as silence, so the default volume mutes the wet
            // path.
            return Shared { levels, &frame.positions, v <= -60.1f ? 0.0f : volumeGain.gain<Maths> (v) };
        },
        [&] (float sample, int, const Shared& shared) RIVETFALL_INLINE_STEP
        {
            const auto& p = *shared.positions;
            // With an empty period the sample is returned as it came, without either gain.
            if (p.stutterLength <= 0 || p.refreshLength <= 0)
                return sample;

            const auto dry = clampUnit (sample) * shared.gainIn;
            const auto m = shared.mix;
            const auto gainOut = shared.gainOut;

            if (shared.mixOff)
                return clampUnit (dry * gainOut);

            auto w = shared.volumeGain * dry;

            // Over the refresh cycle the fade-out is applied once more on top of the in-and-out
            // fade.
            if (fadesTheCycle)
                w = edgeFade.applyOut (edgeFade.applyInOut (w, p.refreshPosition, p.refreshLength), p.refreshPosition,
                                       p.refreshLength);
            else
                w = edgeFade.applyInOut (w, p.slicePosition, p.stutterLength);

            // The faded wet signal is mixed with the gained dry one by the mix percent, then
            // scaled by the output gain.
            return clampUnit (mixPercent (dry, w, m) * gainOut);
        });
}

void FadeModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void FadeModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
