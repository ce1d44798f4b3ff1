#include "engine/EdgeFade.h"
#include "engine/ModuleSupport.h"
#include "engine/modules/FadeModule.h"
#include "support/ModuleAdapter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace modulesupport;

using moduletest::processBlockAt;
using moduletest::processOne;

namespace
{
constexpr double halfPi = 1.5707963267948966;

juce::dsp::ProcessSpec specAt (double rate)
{
    return { rate, 512, 2 };
}
} // namespace

TEST (ModuleConventions, ProgressOfTheFollowedPeriod)
{
    const PeriodPositions p { 250, 1000, 300, 4000 };

    EXPECT_FLOAT_EQ (followedProgress (0, RefreshItemFollows::refreshCycle, p), 0.25f);
    EXPECT_FLOAT_EQ (followedProgress (1, RefreshItemFollows::refreshCycle, p), 0.075f);
    EXPECT_FLOAT_EQ (followedProgress (1, RefreshItemFollows::slice, p), 0.25f);
    EXPECT_FLOAT_EQ (followedProgress (0, RefreshItemFollows::slice, p), 0.075f);

    EXPECT_EQ (periodProgress (10, 0), 0.0f);
    EXPECT_EQ (periodProgress (10, -5), 0.0f);
    EXPECT_EQ (periodProgress (20, 10), 1.0f);
    EXPECT_FLOAT_EQ (periodProgress (999, 1000), 0.999f);
}

TEST (ModuleConventions, GlideTowardsTheRangeValue)
{
    struct Case
    {
        float value, rangeValue, progress, expected;
    };

    const Case cases[] = {
        { -30.0f, -30.0009f, 0.9f, -30.0f },           // within the tolerance: no glide at all
        { -30.0f, -10.0f, 0.0f, -30.0f },              // the period's first sample
        { -30.0f, -10.0f, 0.5f, -20.0f },              //
        { -30.0f, -10.0f, 999.0f / 1000.0f, -10.02f }, // the last sample never reaches the range value
        { 0.0f, 100.0f, 0.25f, 25.0f },
        { 100.0f, 0.0f, 0.25f, 75.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (glide (c.value, c.rangeValue, c.progress), c.expected, 1e-4f)
            << c.value << " -> " << c.rangeValue << " at " << c.progress;

    // A range value 0.001 away does glide.
    EXPECT_GT (glide (1.0f, 1.0015f, 1.0f), 1.0f);
}

TEST (ModuleConventions, DecibelGainWithSilenceAtMinus100)
{
    EXPECT_EQ (dbToGain (-100.0f), 0.0f);
    EXPECT_EQ (dbToGain (-150.0f), 0.0f);
    EXPECT_EQ (dbToGain (0.0f), 1.0f);
    EXPECT_NEAR (dbToGain (-99.9f), 1.0115e-5f, 1e-8f);
    EXPECT_NEAR (dbToGain (6.0f), 1.9952623f, 1e-6f);
    EXPECT_NEAR (dbToGain (-24.0f), 0.0630957f, 1e-7f);
}

// The shapers' tanh against a long double reference over a spread of floats of both signs,
// from subnormals through the range where the result saturates.
TEST (ModuleConventions, TanhIsCorrectlyRounded)
{
    const auto errorInUnits = [] (float got, long double reference)
    {
        // The spacing of floats on the reference's side of its nearest float.
        const auto nearest = static_cast<float> (reference);
        const auto towards = static_cast<long double> (nearest) <= reference ? std::numeric_limits<float>::infinity()
                                                                             : -std::numeric_limits<float>::infinity();
        const auto unit = std::abs (std::nextafter (nearest, towards) - nearest);
        return static_cast<double> (std::abs (static_cast<long double> (got) - reference) / unit);
    };

    double worst = 0.0;
    float worstInput = 0.0f;

    for (std::uint32_t bits = 1; bits < 0x41a00000u; bits += 4099u) // up to 20
    {
        float x;
        std::memcpy (&x, &bits, sizeof (x));

        for (const auto input : { x, -x })
        {
            const auto error = errorInUnits (modulesupport::tanh (input), std::tanh (static_cast<long double> (input)));
            if (error > worst)
            {
                worst = error;
                worstInput = input;
            }
        }
    }

    EXPECT_LE (worst, 0.501) << "at " << worstInput;
    EXPECT_EQ (modulesupport::tanh (0.0f), 0.0f);
    EXPECT_EQ (modulesupport::tanh (std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ (modulesupport::tanh (-std::numeric_limits<float>::infinity()), -1.0f);
    EXPECT_TRUE (std::isnan (modulesupport::tanh (std::numeric_limits<float>::quiet_NaN())));
}

TEST (EdgeFades, LengthsAndGains)
{
    EdgeFade slice, ten;
    slice.prepare (44100.0, 15);
    ten.prepare (44100.0, 10);
    EXPECT_EQ (slice.fadeLength, 661);
    EXPECT_EQ (ten.fadeLength, 441);
    ten.prepare (48000.0, 15);
    EXPECT_EQ (ten.fadeLength, 720);
    ten.prepare (10.0, 10);
    EXPECT_EQ (ten.fadeLength, 1); // never below one sample

    EXPECT_EQ (slice.applyInOut (0.8f, 0, 16537), 0.0f);
    EXPECT_EQ (slice.applyInOut (0.8f, 661, 16537), 0.8f);
    EXPECT_NEAR (slice.applyInOut (0.8f, 300, 16537), 0.8 * std::sin (300.0 / 661.0 * halfPi), 1e-6);
    EXPECT_NEAR (slice.applyInOut (0.8f, 16536, 16537), 0.8 * std::cos (660.0 / 661.0 * halfPi), 1e-7);
    EXPECT_EQ (slice.applyInOut (1.7f, 5000, 16537), 1.0f); // clamped
    EXPECT_NEAR (slice.applyOut (1.7f, 16536, 16537), 1.7 * std::cos (660.0 / 661.0 * halfPi), 1e-7);
    EXPECT_EQ (slice.applyOut (1.7f, 5000, 16537), 1.7f); // not clamped

    // A slice shorter than two fades: positions below the fade length only fade in.
    EXPECT_NEAR (slice.applyInOut (0.5f, 600, 1000), 0.5 * std::sin (600.0 / 661.0 * halfPi), 1e-6);
    EXPECT_NEAR (slice.applyInOut (0.5f, 700, 1000), 0.5 * std::cos ((700.0 - 339.0) / 661.0 * halfPi), 1e-6);

    // Never prepared: nothing fades, the result is only clamped.
    const EdgeFade unprepared;
    EXPECT_EQ (unprepared.applyInOut (0.3f, 0, 100), 0.3f);
    EXPECT_EQ (unprepared.applyInOut (-3.0f, 99, 100), -1.0f);
}

//==============================================================================
class FadeModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        fade.prepare (specAt (44100.0));
        fade.mix = 100.0f;
        fade.mixRange = 100.0f;
        fade.vol = -40.0f;
        fade.volRange = 0.0f;
    }

    // Output for a constant input at a slice position, slice 10000, cycle 40000.
    float at (int slicePosition, float x = 0.5f, int refreshPosition = 20000)
    {
        return processOne (fade, x, 0, { slicePosition, 10000, refreshPosition, 40000 });
    }

    static float gainAt (double decibels) { return (float) std::pow (10.0, decibels / 20.0); }

    FadeModule fade;
};

TEST_F (FadeModuleTest, EachCurveShapesTheGlide)
{
    struct Case
    {
        float curve;
        int position;
        double shapedProgress;
    };

    const Case cases[] = {
        { 0, 5000, 0.5 },       { 1, 5000, 0.25 }, { 1.9f, 5000, 0.25 }, // truncated to 1
        { 2, 2500, 0.1464466 }, { 2, 5000, 0.5 },  { 2, 7500, 0.8535534 }, { 0, 2500, 0.25 }, { 1, 7500, 0.5625 },
    };

    for (const auto& c : cases)
    {
        fade.curve = c.curve;
        const auto expected = 0.5 * gainAt (-40.0 + 40.0 * c.shapedProgress);
        EXPECT_NEAR (at (c.position), expected, 1e-5) << "curve " << c.curve << " at " << c.position;
    }
}

TEST_F (FadeModuleTest, EdgesOfTheFollowedPeriodAreFaded)
{
    fade.curve = 0;
    fade.vol = 0.0f;
    fade.volRange = 0.0f;

    // Following the slice: quarter-sine in over the first 10 ms, cosine out over the last.
    EXPECT_EQ (at (0), 0.0f);
    EXPECT_NEAR (at (200), 0.5 * std::sin (200.0 / 441.0 * halfPi), 1e-6);
    EXPECT_NEAR (at (9999), 0.5 * std::cos (440.0 / 441.0 * halfPi), 1e-6);
    EXPECT_EQ (at (5000), 0.5f);

    // Following the refresh cycle the fade-out applies twice: cos squared.
    fade.followMode = 1;
    EXPECT_NEAR (at (0, 0.5f, 39900), 0.5 * std::pow (std::cos ((39900.0 - (40000 - 441)) / 441.0 * halfPi), 2.0),
                 1e-6);
    EXPECT_EQ (at (0, 0.5f, 20000), 0.5f); // slice edges are no longer faded
}

TEST_F (FadeModuleTest, MinimumVolumeIsSilence)
{
    fade.vol = -60.1f;
    fade.volRange = -60.1f;
    EXPECT_EQ (at (5000), 0.0f);
}

TEST_F (FadeModuleTest, MixZeroGivesTheClampedGainedInput)
{
    fade.mix = 0.0f;
    fade.mixRange = 0.0f;
    fade.input = 6.0f;
    fade.inputRange = 6.0f;
    fade.output = -3.0f;
    fade.outputRange = -3.0f;

    EXPECT_NEAR (at (5000, 0.25f), 0.25 * gainAt (6.0) * gainAt (-3.0), 1e-6);
    // A sample beyond full scale is clamped before the gain, and the result again.
    EXPECT_NEAR (at (5000, 1.6f), std::min (1.0f, gainAt (6.0) * gainAt (-3.0)), 1e-6);
    fade.input = 12.0f;
    fade.inputRange = 12.0f;
    EXPECT_EQ (at (5000, 0.9f), 1.0f);
}

TEST_F (FadeModuleTest, EmptyPeriodsPassTheSampleUnchanged)
{
    EXPECT_EQ (processOne (fade, 1.7f, 0, { 0, 0, 0, 1000 }), 1.7f);
    EXPECT_EQ (processOne (fade, 1.7f, 0, { 0, 1000, 0, -1 }), 1.7f);
}
