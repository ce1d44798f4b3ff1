/*
 * Tunes a telephone band from the peak setting and runs each block through it. prepare stores the
 * rate and resets; reset clears the three paired stages, forgets the retune guard and tunes for
 * the stored peak. For each frame the glided mix is read, and while the mix is up the glided peak
 * retunes the stages through updateFilters, which limits the peak and calls tuneFilters only when
 * the guard asks. For each sample, channels 0 and 1 pass through high-pass, dip and low-pass in
 * turn and are blended with the raw input by the mix.
 */
#include "engine/modules/PhoneModule.h"

using namespace modulesupport;
using Coefficients = juce::dsp::IIR::ArrayCoefficients<float>;

void PhoneModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    reset();
}

void PhoneModule::reset() noexcept
{
    highPass.reset();
    peakFilter.reset();
    lowPass.reset();
    tuning.forget();
    updateFilters (peak);
}

void PhoneModule::updateFilters (float peakPercent) noexcept
{
    // Percent to a fraction, limited first: 150 becomes 1.0 and -10 becomes 0.
    const auto p = std::clamp (peakPercent, 0.0f, 100.0f) * 0.01f;

    if (tuning.needsRetune (p))
        tuneFilters (p);
}

void PhoneModule::tuneFilters (float p) noexcept
{
    // At rates below 9.8 kHz the low-pass of the lowest peaks is held at 0.45 of the rate.
    const auto rate = static_cast<double> (sampleRate);
    // Worked at p = 0.5: Q 2.2, high-pass at 1140 Hz, dip with Q 3.6 and -1.5 dB, low-pass at 3300
    // Hz; at p = 1 the band narrows to 1710 to 2200 Hz.
    const auto q = 1.1f + 2.2f * p;
    highPass.setCoefficients (Coefficients::makeHighPass (rate, designFrequency (570.0f + 1140.0f * p, sampleRate), q));
    peakFilter.setCoefficients (Coefficients::makePeakFilter (rate, designFrequency (1200.0f, sampleRate),
                                                              1.8f + 3.6f * p, dbToGain (-0.75f - 1.5f * p)));
    lowPass.setCoefficients (Coefficients::makeLowPass (rate, designFrequency (4400.0f - 2200.0f * p, sampleRate), q));
}

void PhoneModule::process (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide mixes (mix, mixRange), peaks (peak, peakRange);
    // Read once for the block, since these gains do not glide.
    const auto gainIn = inputGains (input);
    const auto gainOut = outputGains (output);

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto m = mixes.at (frame.progress (slice));

            // The filters follow the peak's glide while the mix is up.
            if (! isMixOff (m))
                updateFilters (peaks.at (frame.progress (slice)));

            return m;
        },
        [&] (float sample, int channel, float m) RIVETFALL_INLINE_STEP
        {
            // Only two channels have filter state; any other channel passes unchanged.
            if (channel != 0 && channel != 1)
                return sample;

            if (isMixOff (m))
                return sample;

            // The input gain is not clamped first: a loud band may ring above full scale here.
            const auto s = gainIn * sample;
            const auto y = lowPass.processSample (
                channel, peakFilter.processSample (channel, highPass.processSample (channel, s)));

            // At mix 40: 0.4 of the output-scaled wet plus 0.6 of the raw sample.
            const auto wetShare = m * 0.01f;
            return gainOut * y * wetShare + (1.0f - wetShare) * sample;
        });
}
