/*
 * Adds tanh-saturated high-pass content to the gained dry signal, with one IIR stage per prepared
 * channel, up to two. prepare records the rate and channel count and clears the filters. reset
 * drops the cached design, then clears and retunes each channel for the frequency setting. In run,
 * the frame step works out the glide progress only when some setting glides. The sample step
 * retunes its channel's high-pass through that channel's guard, reusing one coefficient design
 * whenever the frequency matches the last one.
 */
#include "engine/modules/ExciteModule.h"

using namespace modulesupport;
using Coefficients = juce::dsp::IIR::ArrayCoefficients<float>;

namespace
{
constexpr float exciterGlideTolerance = 0.000001f;
} // namespace

void ExciteModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    // Capped at maxChannels, the size of the filter and guard arrays; channels from there on pass
    // through unchanged in run.
    numChannels = std::min (static_cast<int> (processSpec.numChannels), maxChannels);

    for (auto& filter : filters)
        filter.reset();

    reset();
}

void ExciteModule::reset() noexcept
{
    // The sample rate may have changed since the last design.
    designedFor = std::numeric_limits<float>::quiet_NaN();

    // With no positive rate, reset returns before clearing or designing anything.
    if (sampleRate <= 0.0f)
        return;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        filters[static_cast<size_t> (ch)].reset();
        tuning[static_cast<size_t> (ch)].forget();
        updateHighPass (ch, freq);
    }
}

float ExciteModule::progressOf (int position, int length) noexcept
{
    // A length of 0 is taken as 1, so position 3 over length 0 gives 3, clamped to 1.
    return std::clamp (static_cast<float> (position) / static_cast<float> (std::max (1, length)), 0.0f, 1.0f);
}

float ExciteModule::getProgress (const PeriodPositions& p) const noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    return progressOf (slice ? p.slicePosition : p.refreshPosition, slice ? p.stutterLength : p.refreshLength);
}

float ExciteModule::interpolateToRange (float value, float rangeValue, const PeriodPositions& positions) const noexcept
{
    // The same glide as the settings in run, with this module's finer tolerance.
    return glide (value, rangeValue, getProgress (positions), exciterGlideTolerance);
}

void ExciteModule::updateHighPass (int channel, float frequency) noexcept
{
    if (channel < 0 || channel >= numChannels)
        return;

    // The setting's own limits, then 0.45 of the sample rate, which lies inside them at rates
    // below 44.4 kHz.
    const auto f = designFrequency (std::clamp (frequency, 1000.0f, 20000.0f), sampleRate);
    const auto index = static_cast<size_t> (channel);

    if (! tuning[index].needsRetune (f))
        return;

    // designedFor starts as NaN, which never equals f, so the first call after reset always
    // designs.
    if (f != designedFor)
    {
        design = Coefficients::makeHighPass (static_cast<double> (sampleRate), f, 0.7f);
        designedFor = f;
    }

    filters[index].setCoefficients (design);
}

template <typename Maths>
void ExciteModule::run (const ModuleBlock& block) noexcept
{
    // This module's glide: a much finer tolerance, and the progress over a length of at least
    // one sample, worked out only when a setting actually glides.
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide inputs (input, inputRange, exciterGlideTolerance), mixes (mix, mixRange, exciterGlideTolerance),
        outputs (output, outputRange, exciterGlideTolerance), freqs (freq, freqRange, exciterGlideTolerance);
    const auto anyGlide = inputs.isGliding() || mixes.isGliding() || outputs.isGliding() || freqs.isGliding();

    // What both channels of a frame share: the gains, the mix and the cut-off.
    struct Shared : FrameLevels
    {
        float frequency;
    };

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto& p = frame.positions;
            // When nothing glides the positions are never read and progress stays 0.
            const auto progress = anyGlide ? progressOf (slice ? p.slicePosition : p.refreshPosition,
                                                         slice ? p.stutterLength : p.refreshLength)
                                           : 0.0f;

            const auto levels = frameLevels (progress, inputs, mixes, outputs, inputGains, outputGains.by<Maths>());
            return Shared { levels, freqs.at (progress) };
        },
        [&] (float sample, int channel, const Shared& shared) RIVETFALL_INLINE_STEP
        {
            if (channel < 0 || channel >= numChannels)
                return sample;

            const auto m = shared.mix;
            const auto f = shared.frequency;
            const auto dry = shared.gainIn * clampUnit (sample);

            // At mix off the high-pass is neither retuned nor run, so its state is held.
            if (isMixOff (m))
                return clampUnit (dry * shared.gainOut);

            updateHighPass (channel, f);
            const auto h = filters[static_cast<size_t> (channel)].processSample (dry);

            // +16 dB into the saturator, so the harmonics reach full scale.
            const auto e = clampUnit (std::pow (10.0f, 0.8f) * h);
            // tanh(2e) stays below 1 in size, so at mix 100 less than ±0.5 is added to the dry
            // signal before the final clamp, and at mix 50 less than ±0.25.
            const auto y = dry + 0.5f * (m / 100.0f) * Maths::tanh (2.0f * e);
            return clampUnit (y * shared.gainOut);
        });
}

void ExciteModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void ExciteModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
