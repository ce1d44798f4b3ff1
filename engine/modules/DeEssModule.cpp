#include "engine/modules/DeEssModule.h"

using namespace modulesupport;

DeEssModule::DeEssModule()
{
    // Both crossovers are tuned from construction, so a call before the preparation finds them
    // valid.
    for (auto& crossover : crossovers)
    {
        crossover.bands.prepare (sampleRate);
        crossover.bands.setCutoffFrequency (freq);
    }
}

void DeEssModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    numChannels = static_cast<int> (std::min (processSpec.numChannels, static_cast<juce::uint32> (2)));

    for (int k = 0; k < numChannels; ++k)
    {
        auto& crossover = crossovers[(size_t) k];
        crossover.bands.prepare (processSpec.sampleRate);
        crossover.frequencySmoother.reset (processSpec.sampleRate, 0.05);
        crossover.thresholdSmoother.reset (processSpec.sampleRate, 0.02);
        crossover.attackCoefficient = std::exp (-1.0f / (sampleRate * 0.0001f));
        crossover.releaseCoefficient = std::exp (-1.0f / (sampleRate * 0.01f));
        setCrossoverFrequency (k, freq);
    }

    reset();
}

void DeEssModule::reset() noexcept
{
    for (int k = 0; k < numChannels; ++k)
    {
        auto& crossover = crossovers[(size_t) k];
        crossover.bands.reset();
        crossover.envelope = 0.0f;
        crossover.frequencySmoother.setCurrentAndTargetValue (freq);
        crossover.thresholdSmoother.setCurrentAndTargetValue (threshold);
    }
}

void DeEssModule::setCrossoverFrequency (int crossover, float frequency) noexcept
{
    if (crossover < 0 || crossover >= numChannels)
        return;

    auto& x = crossovers[(size_t) crossover];
    // At rates below 22.2 kHz the top of the setting's range is held at 0.45 of the rate.
    const auto cutoff = designFrequency (frequency, sampleRate);

    // Retuning costs a tangent, unless the other crossover has just been tuned to the same
    // cut-off (both channels' smoothers move alike); an unchanged cut-off leaves the filters as
    // they are.
    if (cutoff != x.bands.getCutoffFrequency() &&
        ! x.bands.tuneLike (crossovers[(size_t) (1 - crossover)].bands, cutoff))
        x.bands.setCutoffFrequency (cutoff);
}

float DeEssModule::getCrossoverFrequency (int crossover) const noexcept
{
    return crossovers[(size_t) std::clamp (crossover, 0, 1)].bands.getCutoffFrequency();
}

template <typename Maths>
void DeEssModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide inputs (input, inputRange), mixes (mix, mixRange), outputs (output, outputRange),
        freqs (freq, freqRange), thresholds (threshold, thresholdRange);

    // What the second part needs: the bands, the high band's level, the smoothed threshold, the
    // gained input, the mix and the output gain.
    struct Rest
    {
        float low, high, envelope, threshold, gained, mix, gainOut;
    };

    // What both channels of a frame share: the gains, the mix and the smoothers' targets.
    struct Shared : FrameLevels
    {
        float frequency, threshold;
    };

    forEachFrameInTwoParts<Rest> (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto progress = frame.progress (slice);
            const auto levels = frameLevels (progress, inputs, mixes, outputs, inputGain, outputGain.by<Maths>());

            // Switched off, the filters, the follower and the smoothers keep their state.
            if (levels.mixOff)
                return Shared { levels, 0.0f, 0.0f };

            return Shared { levels, freqs.at (progress), thresholds.at (progress) };
        },
        [&] (float sample, int channel, const Shared& shared) RIVETFALL_INLINE_STEP
        {
            // Before the preparation no crossover is in use; crossover 0 is valid from construction.
            const auto k = channel < 0 ? 0 : std::clamp (std::min (channel, numChannels - 1), 0, 1);
            auto& x = crossovers[(size_t) k];

            const auto g = shared.gainIn * clampUnit (sample);

            if (shared.mixOff)
                return PartSample<Rest>::done (clampUnit (g * shared.gainOut));

            x.frequencySmoother.setTargetValue (shared.frequency);
            x.thresholdSmoother.setTargetValue (shared.threshold);
            const auto fs = x.frequencySmoother.getNextValue();
            const auto ts = x.thresholdSmoother.getNextValue();

            setCrossoverFrequency (k, fs);

            float low, high;
            x.bands.processSample (g, low, high);

            const auto level = std::abs (high);
            const auto coefficient = level > x.envelope ? x.attackCoefficient : x.releaseCoefficient;
            x.envelope = (x.envelope - level) * coefficient + level;

            return PartSample<Rest>::pending ({ low, high, x.envelope, ts, g, shared.mix, shared.gainOut });
        },
        [this] (const Rest& rest) RIVETFALL_INLINE_STEP
        {
            // The level's logarithm is the maths library's whatever the maths: a float in decibels
            // holds a level to a few units in the last place of its gain, so a rounding's
            // difference here would reach the output several times over.
            const auto envelopeDb =
                rest.envelope > 0.0f ? std::max (20.0f * std::log10 (rest.envelope), -100.0f) : -100.0f;
            const auto reductionDb = std::min ((rest.threshold - envelopeDb) * slope, 0.0f);

            // Never positive, so the high band is never raised. No reduction is a gain of exactly 1,
            // without the power.
            const auto r = reductionDb == 0.0f ? 1.0f : Maths::pow10 (reductionDb * 0.05f);

            const auto m = rest.mix;
            return clampUnit (((r * rest.high + rest.low) * m * 0.01f + (1.0f - m * 0.01f) * rest.gained) *
                              rest.gainOut);
        });
}

void DeEssModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void DeEssModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
