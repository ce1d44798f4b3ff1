// The bitcrusher, lo-fi and vinyl modules: hold lengths, quantisation and dither, and the
// vinyl noise.

#include "modules/ColourModuleHarness.h"

#include <gtest/gtest.h>

using namespace colourtest;

namespace
{
// Feeds one sample through processOne with the steady positions for sample n, so tests only supply
// the sample index; the four position fields are passed as slice position, stutter length, refresh
// position and refresh length.
template <typename Module>
float processAt (Module& module, float x, int channel, int n)
{
    const auto p = steadyPositions (n);
    return processOne (module, x, channel, { p.slicePosition, p.stutterLength, p.refreshPosition, p.refreshLength });
}

// Spacing of the grid over the span -1..1 at a given bit depth, 2 / 2^bits; for example, 4 bits
// gives 2 / 16 = 0.125.
float quantisationStep (int bits)
{
    return 2.0f / static_cast<float> (1 << bits);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Bitcrusher

TEST (BitcrusherModule, HoldLengthPerBitDepth)
{
    // Values on the quantisation grid pass the dither unchanged, so the output shows exactly
    // which sample each held value was taken from.
    const std::pair<int, int> holdByBits[] = {
        { 16, 1 }, { 15, 1 }, { 13, 1 }, { 12, 2 }, { 8, 3 }, { 4, 4 }, { 1, 5 }
    };

    // For each depth, the sample at n must equal the input at the start of its hold block, n - n %
    // hold; with hold 3, sample 7 returns the input of sample 6.
    for (const auto& [bits, hold] : holdByBits)
    {
        SCOPED_TRACE (std::to_string (bits) + " bits");
        BitcrushModule module;
        module.prepare (specFor (48000.0));
        setSteady (module.bit, module.bitRange, static_cast<float> (bits));
        setSteady (module.mix, module.mixRange, 100.0f);

        const auto q = quantisationStep (bits);
        // The input cycles through -3q..3q in steps of q with period 7, so every value already
        // lies on the grid; at 1 bit q is 1 and the clamp keeps the values to -1, 0 and 1.
        const auto input = [q] (int n) { return std::clamp (q * static_cast<float> (n % 7 - 3), -1.0f, 1.0f); };

        for (int n = 0; n < 60; ++n)
        {
            const auto taken = input (n - n % hold);
            ASSERT_EQ (processAt (module, input (n), 0, n), taken) << "left, sample " << n;
            // The right channel gets the negated input and must return the negated held value, so
            // it follows the same hold pattern as the left.
            ASSERT_EQ (processAt (module, -input (n), 1, n), -taken) << "right, sample " << n;
        }
    }
}

TEST (BitcrusherModule, QuantisesToStepsWithQuarterStepDither)
{
    // At 13 bits every sample is taken. An input a fraction f of a step above a grid value comes
    // out on the grid value or the next, the next with probability (f + 1/4 - 1/2) / (1/2).
    struct Case
    {
        float fraction, upwardShare;
    };

    // The share from the formula is limited to 0..1: fraction 0.3 gives (0.3 + 0.25 - 0.5) / 0.5 =
    // 0.1, fraction 0.2 gives -0.1 and so 0, and fraction 0.8 gives 1.1 and so 1.
    const Case cases[] = { { 0.0f, 0.0f }, { 0.2f, 0.0f }, { 0.3f, 0.1f },
                           { 0.5f, 0.5f }, { 0.7f, 0.9f }, { 0.8f, 1.0f } };
    constexpr int bits = 13, count = 20000;
    const auto q = quantisationStep (bits);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fraction);
        BitcrushModule module;
        module.prepare (specFor (48000.0));
        setSteady (module.bit, module.bitRange, static_cast<float> (bits));
        setSteady (module.mix, module.mixRange, 100.0f);

        // Testing one positive and one negative grid value checks the rounding on both signs; on
        // -101 a fraction of 0.3 puts the input at -100.7 steps, so the upward value is -100.
        for (const auto grid : { 100.0f, -101.0f })
        {
            const auto x = (grid + c.fraction) * q;
            int upward = 0, elsewhere = 0;

            for (int n = 0; n < count; ++n)
            {
                // q is a power of two, so dividing by it is exact and the step count can be
                // compared exactly with grid and grid + 1.
                const auto steps = processAt (module, x, 0, n) / q;

                if (steps == grid + 1.0f)
                    ++upward;
                else if (steps != grid)
                    ++elsewhere;
            }

            // Any output other than the grid value and the one above it counts as elsewhere, which
            // must never happen.
            EXPECT_EQ (elsewhere, 0) << "grid " << grid;
            EXPECT_NEAR (static_cast<double> (upward) / count, c.upwardShare, 0.015) << "grid " << grid;
        }
    }
}

TEST (BitcrusherModule, OneBitGivesMinusOneZeroOrOne)
{
    BitcrushModule module;
    module.prepare (specFor (48000.0));
    setSteady (module.bit, module.bitRange, 1.0f);
    setSteady (module.mix, module.mixRange, 100.0f);

    const auto signal = noiseSignal (5000, 1.2f, 21);
    int levels[3] = {};

    for (size_t n = 0; n < signal.size(); ++n)
    {
        // The full mix returns dry + (held - dry), which is the held value up to rounding.
        const auto y = processAt (module, signal[n], 0, static_cast<int> (n));
        // Rounding to the nearest whole level and checking the gap shows the output sits on -1, 0
        // or 1 rather than between them.
        const auto level = std::round (y);
        ASSERT_NEAR (y, level, 1e-6f);
        // Checking the level's size before it is used as an index keeps level + 1 within 0..2,
        // which maps -1, 0 and 1 onto the three counters.
        ASSERT_LE (std::abs (level), 1.0f);
        ++levels[static_cast<int> (level) + 1];
    }

    // Each of the three levels has to occur at least once over the 5000 samples.
    EXPECT_GT (levels[0], 0);
    EXPECT_GT (levels[1], 0);
    EXPECT_GT (levels[2], 0);
}

TEST (BitcrusherModule, SixteenBitsPassTheClampedGainedInput)
{
    for (const auto inputDb : { 0.0f, 6.0f })
    {
        BitcrushModule module;
        module.prepare (specFor (48000.0));
        setSteady (module.mix, module.mixRange, 100.0f);
        setSteady (module.input, module.inputRange, inputDb);

        const auto signal = noiseSignal (2000, 1.3f, 22);

        for (size_t n = 0; n < signal.size(); ++n)
        {
            const auto x = signal[n];
            // The input is clamped to ±1, scaled by the gain and clamped again, so at 6 dB an
            // input of 0.8 becomes about 1.6 and then 1.
            const auto expected =
                std::clamp (std::clamp (x, -1.0f, 1.0f) * modulesupport::dbToGain (inputDb), -1.0f, 1.0f);
            // The check is bit-exact, so with the bit depth left unset neither the hold nor the
            // quantisation may change any value.
            ASSERT_EQ (processAt (module, x, 0, static_cast<int> (n)), expected) << inputDb << " dB, sample " << n;
        }
    }
}

TEST (BitcrusherModule, ResetAndPrepareRestartTheHold)
{
    const auto q = quantisationStep (4); // held for 4 samples

    for (const bool viaPrepare : { false, true })
    {
        BitcrushModule module;
        module.prepare (specFor (48000.0));
        setSteady (module.bit, module.bitRange, 4.0f);
        setSteady (module.mix, module.mixRange, 100.0f);

        // The sample of index 1 still returns q from sample 0, which shows a hold is running when
        // it is interrupted.
        EXPECT_EQ (processAt (module, q, 0, 0), q);
        EXPECT_EQ (processAt (module, 2.0f * q, 0, 1), q);

        if (viaPrepare)
            module.prepare (specFor (48000.0));
        else
            module.reset();

        // After either reset or prepare, the hold starts afresh, so sample 2 takes its own input
        // instead of the q still held from sample 0.
        EXPECT_EQ (processAt (module, 3.0f * q, 0, 2), 3.0f * q) << "a fresh value is taken at once";
        EXPECT_EQ (processAt (module, 4.0f * q, 0, 3), 3.0f * q);
    }
}

// ---------------------------------------------------------------------------------------------
// Lo-fi

TEST (LofiModule, HoldLengthPerDegrade)
{
    // Degrade 0 and 1 both hold for 1 sample and 95 and 100 both for 20, so the ends of the table
    // check both limits of the range.
    const std::pair<float, int> holdByDegrade[] = { { 0.0f, 1 },   { 1.0f, 1 },   { 10.0f, 2 },
                                                    { 49.0f, 2 },  { 50.0f, 3 },  { 75.0f, 5 },
                                                    { 90.0f, 10 }, { 95.0f, 20 }, { 100.0f, 20 } };

    for (const auto& [degrade, hold] : holdByDegrade)
    {
        SCOPED_TRACE ("degrade " + std::to_string (degrade));
        LofiModule module;
        module.prepare (specFor (48000.0));
        setSteady (module.degrade, module.degradeRange, degrade);
        setSteady (module.mix, module.mixRange, 100.0f);

        // Each sample has its own positive, non-zero value, so a held output shows exactly which
        // sample it came from and the negated right-channel input never equals the left.
        const auto input = [] (int n) { return 0.001f * static_cast<float> (n + 1); };

        for (int n = 0; n < 100; ++n)
        {
            ASSERT_EQ (processAt (module, input (n), 0, n), input (n - n % hold)) << "left, sample " << n;
            ASSERT_EQ (processAt (module, -input (n), 1, n), -input (n - n % hold)) << "right, sample " << n;
        }
    }
}

TEST (LofiModule, HoldCarriesOnThroughAResetButNotAPreparation)
{
    for (const bool viaPrepare : { false, true })
    {
        SCOPED_TRACE (viaPrepare ? "prepared again" : "reset");
        LofiModule module;
        module.prepare (specFor (48000.0));
        setSteady (module.degrade, module.degradeRange, 75.0f); // held for 5 samples
        setSteady (module.mix, module.mixRange, 100.0f);

        EXPECT_EQ (processAt (module, 0.1f, 0, 0), 0.1f);
        EXPECT_EQ (processAt (module, 0.2f, 0, 1), 0.1f);

        if (viaPrepare)
        {
            // A fresh hold from the first sample on, as after the first preparation.
            module.prepare (specFor (44100.0));

            // Prepare starts a new 5-sample hold at sample 2: samples 3 to 6 return 0.3 and sample
            // 7 takes its own value.
            EXPECT_EQ (processAt (module, 0.3f, 0, 2), 0.3f);
            for (int n = 3; n < 7; ++n)
                EXPECT_EQ (processAt (module, 0.1f * (float) (n + 1), 0, n), 0.3f) << "sample " << n;
            EXPECT_EQ (processAt (module, 0.8f, 0, 7), 0.8f);
        }
        else
        {
            // A playback restart: the hold goes on.
            module.reset();

            // Reset keeps the hold that began at sample 0, so samples 2 to 4 still return 0.1 and
            // sample 5, five samples on, takes 0.6.
            EXPECT_EQ (processAt (module, 0.3f, 0, 2), 0.1f);
            EXPECT_EQ (processAt (module, 0.4f, 0, 3), 0.1f);
            EXPECT_EQ (processAt (module, 0.5f, 0, 4), 0.1f);
            EXPECT_EQ (processAt (module, 0.6f, 0, 5), 0.6f);
        }
    }
}

TEST (LofiModule, PrepareWithoutRateBlockOrChannelsChangesNothing)
{
    // Each spec has exactly one of the sample rate, block size or channel count at zero.
    for (const auto& processSpec : { juce::dsp::ProcessSpec { 0.0, 512, 1 }, juce::dsp::ProcessSpec { 48000.0, 0, 1 },
                                     juce::dsp::ProcessSpec { 48000.0, 512, 0 } })
    {
        LofiModule module;
        module.prepare (processSpec); // would make it mono if taken
        setSteady (module.mix, module.mixRange, 100.0f);
        setSteady (module.input, module.inputRange, 6.0f);
        // Channel 1 differs from the dry 0.25 only if the 6 dB input gain is still applied there,
        // which shows the rejected spec left the channel layout as it was.
        EXPECT_NE (processAt (module, 0.25f, 1, 0), 0.25f);
    }
}

// ---------------------------------------------------------------------------------------------
// Vinyl

namespace
{
constexpr double vinylRate = 48000.0;
constexpr int vinylFade = 480; // 10 ms

// Sine rise over the first 480 samples and cosine fall over the last 480, with 1 between; with
// length 5000, position 240 gives sin(π/4) ≈ 0.707, and position 4760 gives the same value on the
// fall.
double fadeInOut (int position, int length)
{
    const auto halfPi = 1.5707963267948966;

    if (position < vinylFade)
        return std::sin (static_cast<double> (position) / vinylFade * halfPi);

    if (position > length - vinylFade)
        return std::cos (static_cast<double> (position - (length - vinylFade)) / vinylFade * halfPi);

    return 1.0;
}

// Only the falling half of fadeInOut; multiplying by it applies the end fade a second time.
double fadeOut (int position, int length)
{
    return position > length - vinylFade ? fadeInOut (position, length) : 1.0;
}

VinylModule workingVinyl (float ageValue, int channels = 2)
{
    VinylModule module;
    module.prepare (specFor (vinylRate, channels));
    setSteady (module.age, module.ageRange, ageValue);
    setSteady (module.mix, module.mixRange, 100.0f);
    return module;
}

// Unlike processAt, this passes the index as the last argument, which the vinyl module uses to
// tell one frame from the next.
float vinylAt (VinylModule& module, float x, int channel, int index)
{
    const auto p = steadyPositions (index);
    return processOne (module, x, channel, { p.slicePosition, p.stutterLength, p.refreshPosition, p.refreshLength },
                       index);
}
} // namespace

TEST (VinylModule, AgeZeroLeavesTheSignalUntouchedApartFromTheEdgeFade)
{
    struct Case
    {
        int followMode, stutterLength, refreshLength;
        const char* fade;
    };

    const Case cases[] = {
        { 0, 2000, 5000, "in and out over each slice" },
        { 1, 2000, 5000, "in over the cycle, out twice at its end" },
        { 1, 5000, 5000, "none: the cycle is not longer than the slice" },
        { 1, 6000, 5000, "none: the cycle is shorter than the slice" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fade);
        auto module = workingVinyl (0.0f);
        module.followMode = c.followMode;

        // In follow mode 0 each slice of stutterLength samples fades in and out; in mode 1 the
        // fade spans the refresh cycle and its end is faded twice, but only when the cycle is
        // longer than the slice.
        for (int n = 0; n < c.refreshLength; ++n)
        {
            const auto slicePosition = n % c.stutterLength;
            double gain = 1.0;

            if (c.followMode == 0)
                gain = fadeInOut (slicePosition, c.stutterLength);
            else if (c.refreshLength > c.stutterLength)
                gain = fadeInOut (n, c.refreshLength) * fadeOut (n, c.refreshLength);

            const auto y =
                processOne (module, 0.5f, n % 2, { slicePosition, c.stutterLength, n, c.refreshLength }, n / 2);
            ASSERT_NEAR (y, 0.5 * gain, 2e-6) << "position " << n;
        }
    }
}

TEST (VinylModule, FullAgeOnSilenceIsBoundedWithThePopsMean)
{
    // Pops: probability 0.3 · 0.6 = 0.18 per sample, height 0.25 · (uniform below 1), so a mean
    // of 0.25 · 0.18 / 2 = 0.0225. Crackle and hiss are symmetric around 0. Crackle stays below
    // 0.15 and the low-passed hiss of ±0.08 below about 0.1.
    auto module = workingVinyl (100.0f);
    // Four seconds at 48 kHz, which gives enough pops for the mean to settle within 0.005.
    constexpr int frames = 4 * 48000;
    double sum[2] = {}, largest = 0.0;
    int differing = 0;

    for (int n = 0; n < frames; ++n)
    {
        const auto left = vinylAt (module, 0.0f, 0, n);
        const auto right = vinylAt (module, 0.0f, 1, n);
        sum[0] += left;
        sum[1] += right;
        largest = std::max ({ largest, static_cast<double> (std::abs (left)), static_cast<double> (std::abs (right)) });
        differing += left != right ? 1 : 0;
    }

    EXPECT_NEAR (sum[0] / frames, 0.0225, 0.005);
    EXPECT_NEAR (sum[1] / frames, 0.0225, 0.005);
    // Pops below 0.25, crackle below 0.15 and hiss of about 0.1 add up to less than 0.5.
    EXPECT_LT (largest, 0.5);
    EXPECT_GT (largest, 0.2); // the pops are there
    // More than nine in ten frames must differ between left and right.
    EXPECT_GT (differing, frames * 9 / 10) << "left and right have their own noise";
}

TEST (VinylModule, ChannelsOfOneFrameShareItsNoise)
{
    auto stereo = workingVinyl (100.0f, 2);
    const auto left = vinylAt (stereo, 0.0f, 0, 7);
    // Asking again with the same channel and index returns the stored value rather than drawing
    // new noise.
    EXPECT_EQ (vinylAt (stereo, 0.0f, 0, 7), left) << "the same index keeps its frame";
    const auto right = vinylAt (stereo, 0.0f, 1, 7);
    EXPECT_EQ (vinylAt (stereo, 0.0f, 2, 7), right) << "channels above 0 take the right value";
    EXPECT_NE (vinylAt (stereo, 0.0f, 0, 8), left) << "a new index renews the frame";

    // In mono every call is a new frame.
    auto mono = workingVinyl (100.0f, 1);
    const auto first = vinylAt (mono, 0.0f, 0, 7);
    // With one channel the index does not hold a frame, so a repeated call draws new noise.
    EXPECT_NE (vinylAt (mono, 0.0f, 0, 7), first);
}

TEST (VinylModule, InstancesDoNotAffectEachOther)
{
    auto module = workingVinyl (100.0f);
    // Copying the module also copies its generator state, so the twin must repeat the module's
    // output exactly.
    auto twin = module; // the same state, generator included
    auto other = workingVinyl (100.0f);

    constexpr int frames = 3000;
    std::vector<float> alone;

    for (int n = 0; n < frames; ++n)
        alone.push_back (vinylAt (module, 0.1f, 0, n));

    int differing = 0, sameAsOther = 0;

    for (int n = 0; n < frames; ++n)
    {
        const auto otherValue = vinylAt (other, 0.1f, 0, n);
        const auto value = vinylAt (twin, 0.1f, 0, n);
        // The twin is run interleaved with another instance; any difference from the module's solo
        // run would mean the two instances share a generator.
        differing += value != alone[static_cast<size_t> (n)] ? 1 : 0;
        sameAsOther += value == otherValue ? 1 : 0;
    }

    EXPECT_EQ (differing, 0) << "another instance's noise moved this one's";
    // Two instances prepared separately may match on fewer than one sample in ten.
    EXPECT_LT (sameAsOther, frames / 10) << "two instances should make their own noise";
}

TEST (VinylModule, LengthsOfZeroPassTheSampleAndPrepareWithoutRateChangesNothing)
{
    auto module = workingVinyl (100.0f);
    // A stutter length of 0, and in the next line a refresh length of -1, make the module return
    // the input unchanged, even at full age and outside ±1.
    EXPECT_EQ (processOne (module, 1.7f, 0, { 0, 0, 0, 100 }, 0), 1.7f);
    EXPECT_EQ (processOne (module, -1.7f, 0, { 0, 100, 0, -1 }, 0), -1.7f);

    // Unprepared, the module keeps its defaults and still runs.
    VinylModule unprepared;
    // A rate of 0 is rejected, so the module runs on its defaults and its output must still be a
    // finite number.
    unprepared.prepare ({ 0.0, 512, 2 });
    setSteady (unprepared.mix, unprepared.mixRange, 100.0f);
    EXPECT_TRUE (std::isfinite (vinylAt (unprepared, 0.2f, 0, 0)));
}
