#include "engine/modules/DeEssModule.h"

using namespace modulesupport;

namespace
{
// The highest cut-off, as a share of the sample rate: just below half of it, and above every
// frequency the setting reaches at rates from 22.05 kHz up.
constexpr float highestCutoffShare = 0.49f;

void tune (juce::dsp::LinkwitzRileyFilter<float>& filter, juce::dsp::LinkwitzRileyFilterType type,
           float cutoff) noexcept
{
    filter.setType (type);
    filter.setCutoffFrequency (cutoff);
}
} // namespace

DeEssModule::DeEssModule()
{
    // The filters hold no channel until they are prepared; give both crossovers one, so a call
    // before the preparation stays inside them.
    const juce::dsp::ProcessSpec processSpec { sampleRate, 1, 1 };

    for (auto& crossover : crossovers)
    {
        crossover.lowBand.prepare (processSpec);
        crossover.highBand.prepare (processSpec);
        tune (crossover.lowBand, juce::dsp::LinkwitzRileyFilterType::lowpass, freq);
        tune (crossover.highBand, juce::dsp::LinkwitzRileyFilterType::highpass, freq);
    }
}

void DeEssModule::reserve (const juce::dsp::ProcessSpec& processSpec)
{
    const auto crossoversInUse = std::min (processSpec.numChannels, static_cast<juce::uint32> (2));

    for (juce::uint32 k = 0; k < crossoversInUse; ++k)
    {
        crossovers[k].lowBand.prepare (processSpec);
        crossovers[k].highBand.prepare (processSpec);
    }
}

void DeEssModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    numChannels = static_cast<int> (std::min (processSpec.numChannels, static_cast<juce::uint32> (2)));
    reserve (processSpec);

    for (int k = 0; k < numChannels; ++k)
    {
        auto& crossover = crossovers[(size_t) k];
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
        crossover.lowBand.reset();
        crossover.highBand.reset();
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
    const auto cutoff = std::min (frequency, sampleRate * highestCutoffShare);

    // Retuning costs a tangent per filter; an unchanged cut-off leaves the filters as they are.
    if (cutoff == x.lowBand.getCutoffFrequency() && cutoff == x.highBand.getCutoffFrequency())
        return;

    tune (x.lowBand, juce::dsp::LinkwitzRileyFilterType::lowpass, cutoff);
    tune (x.highBand, juce::dsp::LinkwitzRileyFilterType::highpass, cutoff);
}

float DeEssModule::getCrossoverFrequency (int crossover) const noexcept
{
    return crossovers[(size_t) std::clamp (crossover, 0, 1)].lowBand.getCutoffFrequency();
}

template <typename Maths>
void DeEssModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide inputs (input, inputRange), mixes (mix, mixRange), outputs (output, outputRange),
        freqs (freq, freqRange), thresholds (threshold, thresholdRange);

    forEachSample (block,
                   [&] (float sample, int channel, const Frame& frame, int)
                   {
                       // Before the preparation no crossover is in use; crossover 0 is valid from construction.
                       const auto k = channel < 0 ? 0 : std::clamp (std::min (channel, numChannels - 1), 0, 1);
                       auto& x = crossovers[(size_t) k];

                       const auto progress = frame.progress (slice);
                       const auto g = inputGain (inputs.at (progress)) * clampUnit (sample);
                       const auto m = mixes.at (progress);

                       // Switched off, the filters, the follower and the smoothers keep their state.
                       if (isMixOff (m))
                           return clampUnit (g * outputGain.gain<Maths> (outputs.at (progress)));

                       x.frequencySmoother.setTargetValue (freqs.at (progress));
                       x.thresholdSmoother.setTargetValue (thresholds.at (progress));
                       const auto fs = x.frequencySmoother.getNextValue();
                       const auto ts = x.thresholdSmoother.getNextValue();

                       setCrossoverFrequency (k, fs);

                       const auto low = x.lowBand.processSample (0, g);
                       const auto high = x.highBand.processSample (0, g);

                       const auto level = std::abs (high);
                       const auto coefficient = level > x.envelope ? x.attackCoefficient : x.releaseCoefficient;
                       x.envelope = (x.envelope - level) * coefficient + level;

                       // The level's logarithm is the maths library's whatever the maths: a float in
                       // decibels holds a level to a few units in the last place of its gain, so a
                       // rounding's difference here would reach the output several times over.
                       const auto envelopeDb =
                           x.envelope > 0.0f ? std::max (20.0f * std::log10 (x.envelope), -100.0f) : -100.0f;
                       const auto reductionDb = std::min ((ts - envelopeDb) * slope, 0.0f);

                       // Never positive, so the high band is never raised. No reduction is a gain of exactly 1,
                       // without the power.
                       const auto r = reductionDb == 0.0f ? 1.0f : Maths::pow10 (reductionDb * 0.05f);

                       return clampUnit (((r * high + low) * m * 0.01f + (1.0f - m * 0.01f) * g) *
                                         outputGain.gain<Maths> (outputs.at (progress)));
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
