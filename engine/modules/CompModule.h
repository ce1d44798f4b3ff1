#pragma once

#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstdint>
#include <cstring>

// Feed-forward compressor with its own static curve: unity below the threshold, an exponential
// knee 2 dB wide whose curvature is solved so that it meets the ratio slope, then the ratio
// slope. The gain the curve asks for passes a fast level follower and an attack/release
// smoother working on the arcsine of the gain; a make-up gain comes from the curve. The mix
// blends the gain, not the signal.
class CompModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::refreshCycle;

    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;
    void process (const ModuleBlock& block) noexcept;

    // process with the maths library's functions in place of the faster forms that process
    // takes: the reference that bounds their error. Only the steps after the smoother take
    // them (the gain reduction's sine and the output gain): the smoother's choice between
    // attack and release turns on whether its level lies above the target, and a rounding's
    // difference anywhere before it can turn that choice.
    void processExactly (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    // The threshold also gives its linear gain, the ratio its slope.
    void set (Setting CompModule::*setting, float value) noexcept;
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Recomputes the curve, the coefficients and the make-up gain for an attack (ms), a ratio
    // and a threshold (dB).
    void updateKnee (float attackMs, float ratioValue, float thresholdDb) noexcept;

    // The static curve: the output level for an input level x >= 0, both linear.
    float computeGain (float x) const noexcept;

    float getKneeCurvature() const noexcept { return kneeCurvature; }
    float getKneeTopOutputDb() const noexcept { return kneeTopOutputDb; }
    float getKneeTopGain() const noexcept { return kneeTopGain; }
    float getMakeupGain() const noexcept { return makeupGain; }

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting threshold { -12.0f }, thresholdRange { -12.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting ratio { 4.0f }, ratioRange { 4.0f };
    Setting attack { 1.0f }, attackRange { 1.0f };
    Setting release { 100.0f }, releaseRange { 100.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

    // Derived by the threshold and ratio setters, and again by every curve update.
    Setting thresholdGain { 0.25118864f }; // 10^(-12 * 0.05)
    Setting slope { 0.25f };               // 1 / ratio

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;

    // The curve for explicit threshold gain, slope and stored threshold.
    float curveGain (float x, float thresholdLinear, float slopeValue, float storedThresholdDb) const noexcept;

    // The release step: a rise of 5 dB per release time.
    float releaseFactor (float releaseMs) noexcept;
    float attackFactor (size_t channel) noexcept;
    float followerStep (float v) noexcept;

    float sampleRate = 44100.0f;
    float knee = 2.0f; // dB; no setting changes it

    float attackCoefficient = 0.0f;   // 1 / attack length in samples
    float followerCoefficient = 0.0f; // 1 / 2.5 ms in samples
    float kneeCurvature = 0.0f;
    float kneeTopOutputDb = 0.0f;
    float kneeTopGain = 0.0f;
    float makeupGain = 0.0f;

    std::array<float, 2> gainFollower { 1.0f, 1.0f };
    std::array<float, 2> smoothedLevel { 1.0f, 1.0f }; // in the arcsine domain, 0 to 1
    std::array<float, 2> peakRatioDb { -1.0f, -1.0f }; // the largest overshoot of the attack; -1 = none

    // What the last curve update was computed from, and its threshold gain and slope: the
    // search runs again only when the ratio, a threshold or the rate changes, the attack
    // coefficient only when the attack does. Both channels of a frame glide to the same
    // values, and without a glide nothing changes from sample to sample.
    struct KneeInputs
    {
        float attackMs = -1.0f;
        float ratioValue = -1.0f;
        float thresholdDb = 1.0f;
        float storedThresholdDb = 1.0f;
        float sampleRate = -1.0f;

        bool sameCurve (float ratio, float threshold, float storedThreshold, float rate) const noexcept
        {
            return ratioValue == ratio && thresholdDb == threshold && storedThresholdDb == storedThreshold &&
                   sampleRate == rate;
        }
    };

    // Geometric bisection for the knee's curvature: 15 steps in [0.1, 10000] from 5, each
    // lowering the top when the test holds for the curvature tried and raising the bottom
    // otherwise. The curvatures tried depend only on the earlier outcomes, so the path of the
    // last search is kept: while a setting glides the outcomes rarely change from one sample
    // to the next, and the tests along the kept path are independent of each other, so they
    // run side by side instead of one exponential after another. From the first outcome that
    // differs the search goes on step by step; the result is the same as a plain search's.
    class CurvatureSearch
    {
    public:
        static constexpr int steps = 15;

        template <typename LowersTop>
        float solve (LowersTop&& lowersTop) noexcept
        {
            int step = 0;

            if (valid)
            {
                std::array<bool, steps> outcomes;
                for (int i = 0; i < steps; ++i)
                    outcomes[(size_t) i] = lowersTop (tried[(size_t) i].curvature);

                while (step < steps && outcomes[(size_t) step] == tried[(size_t) step].lowered)
                    ++step;

                if (step == steps)
                    return result;

                return searchFrom (step, outcomes[(size_t) step], lowersTop);
            }

            valid = true;
            tried[0] = { 5.0f, 0.1f, 10000.0f, false };
            return searchFrom (0, lowersTop (5.0f), lowersTop);
        }

    private:
        // Goes on from a step whose curvature and bounds are those kept, with its outcome.
        template <typename LowersTop>
        float searchFrom (int step, bool lowered, LowersTop&& lowersTop) noexcept
        {
            for (;;)
            {
                auto& current = tried[(size_t) step];
                current.lowered = lowered;
                const auto lo = lowered ? current.lo : current.curvature;
                const auto hi = lowered ? current.curvature : current.hi;
                const auto next = std::sqrt (hi * lo);

                if (++step == steps)
                    return result = next;

                tried[(size_t) step] = { next, lo, hi, false };
                lowered = lowersTop (next);
            }
        }

        struct Step
        {
            float curvature, lo, hi;
            bool lowered;
        };

        std::array<Step, steps> tried {};
        float result = 0.0f;
        bool valid = false;
    };

    CurvatureSearch curvatureSearch;
    KneeInputs kneeInputs;
    float kneeThresholdGain = 0.0f;
    float kneeSlope = 0.0f;

    float releaseFactorMs = -1.0f;
    float releaseFactorRate = -1.0f;
    float releaseFactorValue = 1.0f;

    // The attack step of each channel depends on its largest overshoot, which stays put for
    // most of an attack, and on the attack coefficient.
    struct AttackFactor
    {
        float base = -1.0f;
        float exponent = -1.0f;
        float value = 0.0f;
    };

    std::array<AttackFactor, 2> attackFactors {};

    // The follower's rise for requests within 2 dB of unity, for the coefficient it was made
    // with.
    float risingStepCoefficient = -1.0f;
    float risingStep = 0.0f;

    // 10^(dB / 20), for gains and for the follower's and smoother's steps. Without the -100 dB
    // floor of other modules: this module's gain settings never go below -24 dB.
    static float fromDecibels (float decibels) noexcept { return std::pow (10.0f, decibels * 0.05f); }

    modulesupport::LastResult inputGain, outputGain;

    // The last argument and result of a function on a channel's gain path: a steady level
    // (silence, a settled gain) asks for the same value sample after sample. Arguments are
    // compared bit for bit, so -0 and NaN are told apart too.
    struct RecentResult
    {
        template <typename Function>
        float operator() (float argument, Function&& function) noexcept
        {
            std::uint32_t bits;
            std::memcpy (&bits, &argument, sizeof (bits));

            if (! valid || bits != argumentBits)
            {
                valid = true;
                argumentBits = bits;
                result = function (argument);
            }

            return result;
        }

        std::uint32_t argumentBits = 0;
        float result = 0.0f;
        bool valid = false;
    };

    std::array<RecentResult, 2> recentTarget, recentOvershootDb, recentReduction;
};
