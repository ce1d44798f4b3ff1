#include "engine/modules/CompModule.h"

using namespace modulesupport;

namespace
{
constexpr float twoOverPi = 0.63661975f;

float decibels (float v) noexcept
{
    return v > 1.0e-10f ? 20.0f * std::log10 (v) : -100.0f;
}

// 10^(dB / 20) by the given maths, for the output gain.
template <typename Maths>
float outputGainOf (float decibels) noexcept
{
    return Maths::pow10 (decibels * 0.05f);
}
} // namespace

void CompModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    reset();
}

void CompModule::reset() noexcept
{
    if (sampleRate <= 0.0f)
        return;

    gainFollower = { 1.0f, 1.0f };
    smoothedLevel = { 1.0f, 1.0f };
    peakRatioDb = { -1.0f, -1.0f };
    updateKnee (attack, ratio, threshold);
}

void CompModule::updateKnee (float attackMs, float ratioValue, float thresholdDb) noexcept
{
    if (sampleRate <= 0.0f)
        return;

    const auto storedThresholdDb = threshold.load();
    const auto t = fromDecibels (thresholdDb);
    const auto s = 1.0f / ratioValue;
    thresholdGain = t;
    slope = s;

    attackCoefficient = 1.0f / (sampleRate * attackMs * 0.001f);
    followerCoefficient = 1.0f / (sampleRate * 0.0025f);

    // Geometric bisection for the curvature h whose log-log slope at the top of the knee, K,
    // matches the ratio slope.
    const auto k = fromDecibels (knee + thresholdDb);
    const auto h = curvatureSearch.solve (
        [k, t, s] (float curvature)
        { return s > curvature * k / (std::exp ((k - t) * curvature) * (t * curvature + 1.0f) - 1.0f); });

    kneeCurvature = h;
    kneeTopOutputDb = decibels ((1.0f - std::exp (-h * (k - t))) / h + t);
    kneeTopGain = k;
    makeupGain = std::pow (1.0f / curveGain (1.0f, t, s, storedThresholdDb), 0.6f);

    kneeInputs = { attackMs, ratioValue, thresholdDb, storedThresholdDb, sampleRate };
    kneeThresholdGain = t;
    kneeSlope = s;
}

float CompModule::curveGain (float x, float thresholdLinear, float slopeValue, float storedThresholdDb) const noexcept
{
    if (x < thresholdLinear)
        return x;

    // The knee: slope 1 at the threshold, falling towards the ratio slope at its top.
    if (x < kneeTopGain)
        return thresholdLinear + (1.0f - std::exp (-(x - thresholdLinear) * kneeCurvature)) / kneeCurvature;

    return fromDecibels (kneeTopOutputDb + slopeValue * (decibels (x) - storedThresholdDb - knee));
}

float CompModule::computeGain (float x) const noexcept
{
    return curveGain (x, thresholdGain, slope, threshold);
}

float CompModule::releaseFactor (float releaseMs) noexcept
{
    if (releaseMs != releaseFactorMs || sampleRate != releaseFactorRate)
    {
        releaseFactorMs = releaseMs;
        releaseFactorRate = sampleRate;
        releaseFactorValue = fromDecibels (5.0f / (releaseMs * sampleRate * 0.001f));
    }

    return releaseFactorValue;
}

// How far the follower rises towards a higher request v: faster the further v lies below
// unity, at least as fast as for 2 dB.
float CompModule::followerStep (float v) noexcept
{
    // 20 log10(0.8) is -1.94 dB: from there up the 2 dB floor holds.
    constexpr float floorRequest = 0.8f;

    if (v < floorRequest)
        return fromDecibels (std::max (2.0f, -decibels (v)) * followerCoefficient) - 1.0f;

    if (followerCoefficient != risingStepCoefficient)
    {
        risingStepCoefficient = followerCoefficient;
        risingStep = fromDecibels (std::max (2.0f, -decibels (floorRequest)) * followerCoefficient) - 1.0f;
    }

    return risingStep;
}

float CompModule::attackFactor (size_t channel) noexcept
{
    auto& cached = attackFactors[channel];
    const auto base = 0.25f / std::max (0.5f, peakRatioDb[channel]);

    if (base != cached.base || attackCoefficient != cached.exponent)
    {
        cached.base = base;
        cached.exponent = attackCoefficient;
        cached.value = 1.0f - std::pow (base, attackCoefficient);
    }

    return cached.value;
}

void CompModule::set (Setting CompModule::*setting, float value) noexcept
{
    this->*setting = value;

    if (setting == &CompModule::threshold)
        thresholdGain = std::pow (10.0f, 0.05f * value);
    else if (setting == &CompModule::ratio)
        slope = 1.0f / value;
}

template <typename Maths>
void CompModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide inputs (input, inputRange), mixes (mix, mixRange), outputs (output, outputRange),
        thresholds (threshold, thresholdRange), ratios (ratio, ratioRange), attacks (attack, attackRange),
        releases (release, releaseRange);
    const auto storedThresholdDb = threshold.load();

    // What both channels of a frame share: the gains, the mix and the release; the curve is
    // brought up to date once per frame.
    struct Shared : FrameLevels
    {
        float release;
    };

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto progress = frame.progress (slice);
            auto levels = frameLevels (
                progress, inputs, mixes, outputs, [&] (float db) { return inputGain (db, fromDecibels); },
                [&] (float db) { return outputGain (db, outputGainOf<Maths>); });

            // Switched off, the follower and the smoother keep their state. Any mix below the
            // tolerance switches it off, a negative one as well.
            levels.mixOff = levels.mix < 0.001f;
            if (levels.mixOff)
                return Shared { levels, 0.0f };

            const auto thr = thresholds.at (progress);
            const auto r = ratios.at (progress);
            const auto att = attacks.at (progress);
            const auto rel = releases.at (progress);

            if (kneeInputs.sameCurve (r, thr, storedThresholdDb, sampleRate))
            {
                // The curve already fits these settings; only the shared derived values are
                // renewed, and the attack coefficient when the attack alone moved.
                thresholdGain = kneeThresholdGain;
                slope = kneeSlope;

                if (att != kneeInputs.attackMs)
                {
                    attackCoefficient = 1.0f / (sampleRate * att * 0.001f);
                    kneeInputs.attackMs = att;
                }
            }
            else
            {
                updateKnee (att, r, thr);
            }

            return Shared { levels, rel };
        },
        [&] (float sample, int channel, const Shared& shared) RIVETFALL_INLINE_STEP
        {
            const auto g = shared.gainIn * clampUnit (sample);
            const auto m = shared.mix;

            if (shared.mixOff)
                return clampUnit (shared.gainOut * g);

            const auto rel = shared.release;

            // The gain the curve asks for, at most 1.
            const auto u = std::abs (g);
            const auto v =
                u < 0.0001f ? 1.0f : curveGain (u, kneeThresholdGain, kneeSlope, kneeInputs.storedThresholdDb) / u;

            // The follower rises towards a higher request and falls to a lower one at once.
            const auto i = (size_t) std::clamp (channel, 0, 1);
            auto w = gainFollower[i];

            if (v > w)
                w += (v - w) * followerStep (v);
            else
                w = v;

            w = std::min (w, 1.0f);
            if (! std::isfinite (w))
                w = 1.0f;

            gainFollower[i] = w;

            const auto target = recentTarget[i](w, [] (float x) { return std::asin (x) * twoOverPi; });
            const auto current = smoothedLevel[i];

            // current / target, spelled out for a target of 0: infinite above a positive level.
            const auto quotient =
                target != 0.0f ? current / target : (current > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f);
            auto overshootDb = quotient > 1.0e-10f
                                   ? recentOvershootDb[i](quotient, [] (float x) { return 20.0f * std::log10 (x); })
                                   : -1.0f;
            float factor;

            if (quotient > 1.0e-10f && overshootDb >= 0.0f)
            {
                // Attack: the smoothed gain is at or above the target.
                if (! std::isfinite (overshootDb))
                    overshootDb = 1.0f;

                if (peakRatioDb[i] == -1.0f || overshootDb > peakRatioDb[i])
                    peakRatioDb[i] = overshootDb;

                factor = attackFactor (i);
            }
            else
            {
                peakRatioDb[i] = -1.0f;
                factor = releaseFactor (rel);
            }

            smoothedLevel[i] =
                factor < 1.0f ? current + (target - current) * factor : std::min (current * factor, 1.0f);

            const auto reduction =
                recentReduction[i](smoothedLevel[i], [] (float x) { return Maths::sin (x * pi * 0.5f); });
            const auto share = m / 100.0f;
            return clampUnit (shared.gainOut * (reduction * share * makeupGain + (1.0f - share)) * g);
        });
}

void CompModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void CompModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
