/*
 * Runs each stereo sample through a high-pass, the drive shaping, then a peak filter and a
 * low-pass, and mixes the result with the raw input. Once per frame, the frame step reads the
 * glides. While the mix is up, it retunes the filters through the retune guard and rebuilds the
 * DriveShaping only when the drive value changes. The sample step then uses those members for both
 * channels. reset clears the filters and tunes them again for the tone setting, so prepare must
 * store the sample rate before calling it.
 */
#include "engine/modules/DistortModule.h"

using namespace modulesupport;
using Coefficients = juce::dsp::IIR::ArrayCoefficients<float>;

void DistortModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    // The filters are designed inside reset, so the sample rate has to be stored first.
    reset();
}

void DistortModule::reset() noexcept
{
    highPass.reset();
    peakFilter.reset();
    lowPass.reset();
    tuning.forget();
    // Tunes the cleared filters for the tone setting's own value, not a glided one.
    updateToneFilters (tone);
}

void DistortModule::updateToneFilters (float tonePercent) noexcept
{
    // Percent becomes a fraction: a tone of 50 gives t = 0.5, and tones outside 0..100 are held at
    // the ends.
    const auto t = std::clamp (tonePercent, 0.0f, 100.0f) * 0.01f;

    // The filters are redesigned only when the guard reports a new value, which keeps the
    // per-frame call cheap while the tone holds still.
    if (tuning.needsRetune (t))
        tuneFilters (t);
}

void DistortModule::tuneFilters (float t) noexcept
{
    // At rates below 26.7 kHz the low-pass of the lowest tones is held at 0.45 of the rate.
    const auto rate = static_cast<double> (sampleRate);
    // At t = 0.5 the high-pass sits at 280 Hz, the peak at 2000 Hz with 0 dB gain and the low-pass
    // at 8000 Hz. A higher tone raises the first two, tilts the peak from -6 towards +6 dB and
    // lowers the low-pass.
    highPass.setCoefficients (
        Coefficients::makeHighPass (rate, designFrequency (80.0f + 400.0f * t, sampleRate), 1.2f));
    peakFilter.setCoefficients (Coefficients::makePeakFilter (rate, designFrequency (500.0f + 3000.0f * t, sampleRate),
                                                              2.0f, dbToGain ((t - 0.5f) * 12.0f)));
    lowPass.setCoefficients (
        Coefficients::makeLowPass (rate, designFrequency (12000.0f - 8000.0f * t, sampleRate), 0.5f));
}

// A drive of 50 gives w = 0.5, pre-gain 7, fold threshold 0.65, clip threshold 0.5, steepness 15,
// blend 0.5, clip floor 0.25 and floor level 0.006.
DistortModule::DriveShaping::DriveShaping (float drivePercent) noexcept
    : w (std::clamp (drivePercent, 0.0f, 100.0f) * 0.01f), preGain (12.0f * w + 1.0f), foldThreshold (0.8f - 0.3f * w),
      clipThreshold (0.4f * w + 0.3f), clipSteepness (20.0f * w + 5.0f), clipBlend (1.0f - w),
      clipFloor (w * clipThreshold), linearWeight (1.0f - 0.3f * w), cubicWeight (0.5f * w), quinticWeight (0.2f * w),
      odd (0.5f * w), oddCubicWeight (0.3f * odd), oddQuinticWeight (0.1f * odd), oddSepticWeight (0.05f * odd),
      floorLevel (0.01f - 0.008f * w)
{
}

float DistortModule::shape (float v, float drivePercent) noexcept
{
    // Builds the shaping afresh on each call, so it serves single evaluations rather than the
    // sample loop.
    return shape<ProcessingMaths> (v, DriveShaping (drivePercent));
}

template <typename Maths>
float DistortModule::shape (float v, const DriveShaping& s) noexcept
{
    v *= s.preGain;

    // Fold-back: the overshoot is reflected back below the threshold, the reflection changing
    // sign with every further multiple of it. The multiple stays a float, so no level can
    // overflow an integer.
    if (std::abs (v) > s.foldThreshold)
    {
        const auto over = std::abs (v) - s.foldThreshold;
        const auto multiple = std::floor (over / s.foldThreshold);
        // With threshold 0.65 and v = 1.5, over is 0.85 and multiple is 1, so reflected is 0.45.
        // The odd multiple flips it to -0.45.
        auto reflected = s.foldThreshold - (over - multiple * s.foldThreshold);

        if (std::fmod (multiple, 2.0f) != 0.0f)
            reflected = -reflected;

        v = signOf (v) * reflected;
    }

    // Exponential clip.
    if (std::abs (v) >= s.clipThreshold)
    {
        const auto over = std::abs (v) - s.clipThreshold;
        const auto k = s.clipSteepness;
        // The overshoot is eased by (1 - exp(-k·over))/k, then blended with clipFloor. At drive 0
        // the blend is 1 and the floor 0, which leaves the plain exponential knee.
        v = signOf (v) * ((((1.0f - Maths::exp (-over * k)) * over / k) + s.clipThreshold) * s.clipBlend + s.clipFloor);
    }

    // Cubic shaper; its linear weight also compensates the drive at the output.
    if (s.w >= 0.01f)
    {
        const auto v3 = v * v * v;
        // Skipped below 1% drive; otherwise the result is held to ±1.5 before the odd-harmonic
        // stage.
        v = std::clamp (s.cubicWeight * v3 + s.linearWeight * v - s.quinticWeight * v3 * v * v, -1.5f, 1.5f);
    }

    // Odd harmonics.
    if (s.odd >= 0.01f)
    {
        const auto v2 = v * v;
        const auto v3 = v2 * v;
        const auto v5 = v3 * v2;
        // The weights scale with odd = 0.5 w, so at full drive they add 0.15 v³, 0.05 v⁵ and 0.025
        // v⁷.
        v = v + s.oddCubicWeight * v3 + s.oddQuinticWeight * v5 + s.oddSepticWeight * v5 * v2;
    }

    // Small-signal expander.
    if (std::abs (v) <= s.floorLevel)
    {
        const auto ratio = std::abs (v) / s.floorLevel;
        // A level at half the floor is scaled by the cube of one half, to one eighth. floorLevel
        // stays at 0.002 or above, so the division never meets zero.
        v = ratio * ratio * ratio * v;
    }

    return v;
}

template <typename Maths>
void DistortModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide mixes (mix, mixRange), drives (drive, driveRange), tones (tone, toneRange);
    // The gains are taken once per block from the settings, which is why they do not glide.
    const auto gainIn = inputGains (input);
    const auto gainOut = outputGains (output);

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto progress = frame.progress (slice);
            const auto m = mixes.at (progress);

            // The tone filters and the shaping follow their glides while the mix is up.
            if (! isMixOff (m))
            {
                const auto dr = drives.at (progress);
                // At mix off nothing is retuned or filtered, so the filter state waits unchanged
                // for the mix to rise.
                updateToneFilters (tones.at (progress));

                if (! (dr == shapingDrive))
                {
                    shaping = DriveShaping (dr);
                    shapingDrive = dr;
                }
            }

            return m;
        },
        [&] (float sample, int channel, float m) RIVETFALL_INLINE_STEP
        {
            if (channel != 0 && channel != 1)
                return sample;

            if (isMixOff (m))
                return sample;

            const auto v = shape<Maths> (highPass.processSample (channel, gainIn * sample), shaping);
            const auto filtered = lowPass.processSample (channel, peakFilter.processSample (channel, v));

            // The cubic shaper's linear weight, 1 - 0.3 w, compensates the drive.
            const auto driveCompensation = shaping.linearWeight;
            const auto wetShare = m * 0.01f;
            // A mix of 50 gives a wet share of 0.5, half the scaled, filtered signal plus half the
            // raw input.
            return driveCompensation * gainOut * filtered * wetShare + (1.0f - wetShare) * sample;
        });
}

void DistortModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void DistortModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
