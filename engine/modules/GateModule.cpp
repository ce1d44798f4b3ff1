#include "engine/modules/GateModule.h"

using namespace modulesupport;

namespace
{
constexpr float silenceDb = -100.0f;
constexpr float levelFloor = 1.0e-8f;
constexpr float maximumCoefficient = 0.999f;

// Half the width of the band of magnitudes around the threshold's own magnitude, relative to
// it: 0.1 % is about 0.009 dB, over 80 times the most that the rounding of the level's
// logarithm (and of the band's own power) can move a level at any threshold the band is used
// for, so a magnitude outside the band lies on the same side of the threshold whatever that
// rounding does.
constexpr float bandHalfWidth = 1.0e-3f;

// Thresholds further than this from 0 dB (far beyond any setting) would bring the band's bounds
// near the limits of floats, about ±760 dB; they decide every sample by its logarithm.
constexpr float widestBandThreshold = 600.0f;

template <typename Maths>
float onePoleCoefficient (float timeMs, float sampleRate) noexcept
{
    return std::clamp (Maths::exp (-1.0f / (std::max (timeMs, 0.1f) * 0.001f * sampleRate)), 0.0f, maximumCoefficient);
}
} // namespace

void GateModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    envelope.fill (0.0f);
    updateCoefficients (attack, release);
}

void GateModule::reset() noexcept
{
    envelope.fill (0.0f);
    updateCoefficients (attack, release);
}

void GateModule::updateCoefficients (float attackMs, float releaseMs) noexcept
{
    updateCoefficientsWith<ExactMaths> (attackMs, releaseMs);
}

template <typename Maths>
void GateModule::updateCoefficientsWith (float attackMs, float releaseMs) noexcept
{
    attackCoefficient = onePoleCoefficient<Maths> (attackMs, sampleRate);
    releaseCoefficient = onePoleCoefficient<Maths> (releaseMs, sampleRate);
    coefficientAttackMs = attackMs;
    coefficientReleaseMs = releaseMs;
}

template <typename Maths>
void GateModule::placeThresholdBand (float thresholdDb) noexcept
{
    bandThresholdDb = thresholdDb;

    if (std::abs (thresholdDb) <= widestBandThreshold)
    {
        const auto thresholdMagnitude = Maths::pow10 (thresholdDb * 0.05f);
        bandLow = thresholdMagnitude * (1.0f - bandHalfWidth);
        bandHigh = thresholdMagnitude * (1.0f + bandHalfWidth);
    }
    else
    {
        // No magnitude is below or above the band: every one takes the logarithm.
        bandLow = 0.0f;
        bandHigh = std::numeric_limits<float>::infinity();
    }
}

template <typename Maths>
bool GateModule::isAboveThreshold (float magnitude, float thresholdDb) noexcept
{
    // Silence (and a NaN) is -100 dB.
    if (! (magnitude > levelFloor))
        return silenceDb > thresholdDb;

    if (thresholdDb != bandThresholdDb)
        placeThresholdBand<Maths> (thresholdDb);

    if (magnitude < bandLow)
        return false;

    if (magnitude > bandHigh)
        return true;

    return 20.0f * std::log10 (magnitude) > thresholdDb;
}

template <typename Maths>
void GateModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide mixes (mix, mixRange), inputs (input, inputRange), thresholds (threshold, thresholdRange),
        attacks (attack, attackRange), releases (release, releaseRange), outputs (output, outputRange);

    // What both channels of a frame share: the mix and the gains.
    struct Shared
    {
        float mix, gainIn, gainOut, threshold;
        bool mixOff;
    };

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto progress = frame.progress (slice);
            const auto m = mixes.at (progress);

            // Off: the sample passes untouched and the envelope holds. The gains are worked out
            // only when the mix is up, so this start does without frameLevels.
            if (isMixOff (m))
                return Shared { m, 0.0f, 0.0f, 0.0f, true };

            const auto gainIn = inputGains (inputs.at (progress));
            const auto t = thresholds.at (progress);
            const auto a = attacks.at (progress);
            const auto r = releases.at (progress);

            if (a != coefficientAttackMs || r != coefficientReleaseMs)
                updateCoefficientsWith<Maths> (a, r);

            return Shared { m, gainIn, outputGains.gain<Maths> (outputs.at (progress)), t, false };
        },
        [&] (float sample, int channel, const Shared& shared) RIVETFALL_INLINE_STEP
        {
            // Only the two stereo channels have an envelope; an unsigned test rejects
            // negative ones too.
            if (static_cast<unsigned> (channel) > 1u)
                return sample;

            if (shared.mixOff)
                return sample;

            const auto m = shared.mix;
            const auto inputGain = shared.gainIn;
            const auto t = shared.threshold;
            const auto s = inputGain * sample;
            const auto target = isAboveThreshold<Maths> (std::abs (s), t) ? 1.0f : 0.0f;

            auto& env = envelope[static_cast<size_t> (channel)];
            const auto c = target > env ? attackCoefficient : releaseCoefficient;
            env = std::clamp ((env - target) * c + target, 0.0f, 1.0f);

            const auto outputGain = shared.gainOut;
            const auto k = std::clamp (m, 0.0f, 100.0f) * 0.01f;
            return (1.0f - k) * sample + k * (s * env * outputGain);
        });
}

void GateModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void GateModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
