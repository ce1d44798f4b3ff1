// The limiter module: the block stage after the engine's sample loop.

#include "modules/DynamicsSpaceHarness.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dynamicsspace;

namespace
{
class LimiterTest : public ::testing::Test
{
protected:
    void prepare (int blockSize = 512, int channels = 2)
    {
        limiter.mix = limiter.mixRange = 100.0f;
        limiter.prepare (specFor (48000.0, channels, blockSize));
    }

    void set (Setting& value, Setting& range, float v)
    {
        value = v;
        range = v;
    }

    void process (juce::AudioBuffer<float>& block) { processBlockAt (limiter, block, { 0, 1 << 30, 0, 1 << 30 }); }

    static float peak (const juce::AudioBuffer<float>& block)
    {
        auto largest = 0.0f;
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            largest = std::max (largest, block.getMagnitude (ch, 0, block.getNumSamples()));
        return largest;
    }

    LimiterModule limiter;
};
} // namespace

TEST_F (LimiterTest, AtFullMixTheOutputNeverExceedsTheCeiling)
{
    struct Case
    {
        float thresholdDb, inputDb, outputDb, mix;
    };

    // The limited block lies within full scale; only the output gain moves the ceiling.
    const Case cases[] = {
        { -3.0f, 24.0f, 0.0f, 100.0f },
        { -24.0f, 12.0f, -6.0f, 100.0f },
        { 0.0f, 0.0f, 6.0f, 100.0f },
        { -10.0f, 24.0f, 0.0f, 99.95f }, // from 99.9 on no dry share is blended in
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("threshold " + std::to_string (c.thresholdDb) + " input " + std::to_string (c.inputDb));
        prepare();
        set (limiter.threshold, limiter.thresholdRange, c.thresholdDb);
        set (limiter.input, limiter.inputRange, c.inputDb);
        set (limiter.output, limiter.outputRange, c.outputDb);
        set (limiter.mix, limiter.mixRange, c.mix);

        const auto ceiling = decibelsToGain (c.outputDb);
        for (int b = 0; b < 40; ++b)
        {
            auto block = testsupport::noise (2, 512, 1.0f, 100 + b);
            process (block);
            ASSERT_LE (peak (block), ceiling * (1.0f + 1e-6f)) << "block " << b;
        }
    }
}

// The threshold, in decibels, decides where the framework's limiter works and how much it makes
// up afterwards: a 4:1 stage at -10 dB and a 1000:1 stage at the threshold, both following the
// peak, then a make-up gain of 3.75 dB plus the threshold's depth below 0 dB, and a clip at full
// scale. A steady level, after the input gain, settles where that chain puts it.
TEST_F (LimiterTest, SteadyLevelsSettleWhereTheThresholdInDecibelsPutsThem)
{
    const auto settledLevel = [] (double magnitude, double thresholdDb)
    {
        const auto firstThreshold = std::pow (10.0, -10.0 / 20.0);
        auto level =
            magnitude < firstThreshold ? magnitude : magnitude * std::pow (magnitude / firstThreshold, 1.0 / 4.0 - 1.0);

        const auto threshold = std::pow (10.0, thresholdDb / 20.0);
        if (level >= threshold)
            level *= std::pow (level / threshold, 1.0 / 1000.0 - 1.0);

        const auto makeUp = std::pow (10.0, 10.0 * (1.0 - 1.0 / 4.0) / 40.0) / threshold;
        return std::min (1.0, level * makeUp);
    };

    struct Case
    {
        float thresholdDb, inputDb;
        double magnitude;  // of the square wave, before the input gain
        double expectedDb; // the settled level in dB, added up by hand
    };

    const Case cases[] = {
        { -3.0f, 0.0f, 0.2, -7.23 },    // -13.98 dB below both stages: +3.75 +3 dB of make-up
        { -3.0f, 0.0f, 1.0, -0.75 },    // 0 dB, -7.5 dB after the 4:1 stage, below the threshold
        { -3.0f, 0.0f, 8.0, 0.0 },      // limited at the threshold by both stages, made up, clipped
        { -12.0f, 0.0f, 0.05, -10.27 }, // -26.02 dB: +3.75 +12 dB
        { -24.0f, 0.0f, 0.02, -6.23 },  // -33.98 dB: +3.75 +24 dB
        { 0.0f, 0.0f, 0.2, -10.23 },    // -13.98 dB: +3.75 dB
        { -6.0f, 6.0f, 0.1, -4.25 },    // -20 dB, +6 dB of input gain first: +3.75 +6 dB
        { -12.0f, 0.0f, 0.25, 0.0 },    // -12.04 dB, below the threshold, made up beyond 0 dB: clipped
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("threshold " + std::to_string (c.thresholdDb) + " dB, magnitude " + std::to_string (c.magnitude) +
                      ", input " + std::to_string (c.inputDb) + " dB");
        prepare();
        set (limiter.threshold, limiter.thresholdRange, c.thresholdDb);
        set (limiter.input, limiter.inputRange, c.inputDb);

        // Half a second of a square wave at 500 Hz: its magnitude never changes.
        juce::AudioBuffer<float> block (2, 512);
        for (int b = 0; b < 47; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    block.setSample (ch, i, (float) (((b * 512 + i) / 48) % 2 == 0 ? c.magnitude : -c.magnitude));
            process (block);
        }

        const auto expected = settledLevel (c.magnitude * decibelsToGain (c.inputDb), c.thresholdDb);
        EXPECT_NEAR (20.0 * std::log10 (expected), c.expectedDb, 0.01);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_NEAR (std::abs (block.getSample (ch, i)), expected, expected * 1.0e-4)
                    << "channel " << ch << ", sample " << i;
    }
}

// Below -10 dB and below the threshold neither of the framework limiter's stages acts, so a
// steady level leaves it raised by the make-up gain alone: 3.75 dB plus the threshold's depth
// below 0 dB. That gain belongs to the stored threshold from the first sample after a
// preparation or a reset, not to the threshold of the work before, from which it would ramp
// over 1 ms.
TEST_F (LimiterTest, SteadyLevelsStartWhereTheStoredThresholdPutsThemAfterAPreparationOrAReset)
{
    struct Case
    {
        float workedThresholdDb, thresholdDb;
        double magnitude;
        double expectedDb; // added up by hand
    };

    const Case cases[] = {
        { -18.0f, -6.0f, 0.1, -10.25 }, // -20 dB: +3.75 +6 dB
        { 0.0f, -20.0f, 0.05, -2.27 },  // -26.02 dB: +3.75 +20 dB
    };

    for (const bool viaReset : { true, false })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (viaReset ? "reset" : "prepared again") + " after working at " +
                          std::to_string (c.workedThresholdDb) + " dB, threshold " + std::to_string (c.thresholdDb) +
                          " dB");
            set (limiter.threshold, limiter.thresholdRange, c.workedThresholdDb);
            prepare (64);
            for (int b = 0; b < 20; ++b)
            {
                auto work = testsupport::noise (2, 64, 1.0f, 40 + b);
                process (work);
            }

            set (limiter.threshold, limiter.thresholdRange, c.thresholdDb);
            if (viaReset)
                limiter.reset();
            else
                prepare (64);

            const auto expected = c.magnitude * std::pow (10.0, (3.75 - c.thresholdDb) / 20.0);
            EXPECT_NEAR (20.0 * std::log10 (expected), c.expectedDb, 0.01);

            // Two blocks of a square wave at 500 Hz, well past the 48 samples of the make-up ramp.
            auto largest = 0.0;
            std::string where;
            for (int b = 0; b < 2; ++b)
            {
                juce::AudioBuffer<float> block (2, 64);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 64; ++i)
                        block.setSample (ch, i, (float) (((b * 64 + i) / 48) % 2 == 0 ? c.magnitude : -c.magnitude));
                process (block);

                for (int ch = 0; ch < 2; ++ch)
                {
                    for (int i = 0; i < 64; ++i)
                    {
                        const auto deviation = std::abs (std::abs (block.getSample (ch, i)) / expected - 1.0);
                        if (deviation > largest)
                        {
                            largest = deviation;
                            where = "channel " + std::to_string (ch) + ", sample " + std::to_string (b * 64 + i) +
                                    ": " + std::to_string (block.getSample (ch, i));
                        }
                    }
                }
            }
            EXPECT_LT (largest, 1.0e-5) << "relative to " << expected << ", at " << where;
        }
    }
}

TEST_F (LimiterTest, MixZeroAppliesOnlyTheGains)
{
    struct Case
    {
        float inputDb, outputDb;
    };

    // No clamp here: the gains may take the block beyond full scale.
    const Case cases[] = { { 12.0f, 6.0f }, { -6.0f, 0.0f }, { 0.0f, -24.0f } };

    for (const auto& c : cases)
    {
        prepare();
        set (limiter.mix, limiter.mixRange, 0.0f);
        set (limiter.input, limiter.inputRange, c.inputDb);
        set (limiter.output, limiter.outputRange, c.outputDb);

        auto block = testsupport::noise (2, 512, 1.0f);
        const auto original = block;
        process (block);

        const auto gain = decibelsToGain (c.inputDb) * decibelsToGain (c.outputDb);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_NEAR (block.getSample (ch, i), original.getSample (ch, i) * gain, 1e-5f);
    }

    // Gains within 0.001 dB of 0 are not applied at all.
    prepare();
    set (limiter.mix, limiter.mixRange, 0.0f);
    set (limiter.input, limiter.inputRange, 0.0009f);
    set (limiter.output, limiter.outputRange, -0.0009f);
    auto block = testsupport::noise (2, 512, 1.0f);
    const auto original = block;
    process (block);
    EXPECT_TRUE (testsupport::identical (block, original));
}

TEST_F (LimiterTest, PartialMixBlendsTheLimitedAndTheGainedDryBlock)
{
    LimiterModule full;
    for (auto* m : { &limiter, &full })
    {
        m->threshold = m->thresholdRange = -12.0f;
        m->input = m->inputRange = 6.0f;
        m->prepare (specFor (48000.0, 2, 512));
    }
    set (limiter.mix, limiter.mixRange, 30.0f);
    full.mix = full.mixRange = 100.0f;

    for (int b = 0; b < 10; ++b)
    {
        const auto input = testsupport::noise (2, 512, 0.9f, 7 + b);
        auto blended = input, limited = input;
        process (blended);
        processBlockAt (full, limited, { 0, 1 << 30, 0, 1 << 30 });

        const auto gain = decibelsToGain (6.0);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_NEAR (blended.getSample (ch, i),
                             0.3f * limited.getSample (ch, i) + 0.7f * gain * input.getSample (ch, i), 1e-5f);
    }
}

TEST_F (LimiterTest, NonFiniteSamplesBecomeSilence)
{
    for (const auto mix : { 50.0f, 100.0f })
    {
        SCOPED_TRACE ("mix " + std::to_string (mix));
        prepare();
        set (limiter.mix, limiter.mixRange, mix);

        auto block = testsupport::noise (2, 512, 0.8f);
        block.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
        block.setSample (1, 20, std::numeric_limits<float>::infinity());
        block.setSample (0, 30, -std::numeric_limits<float>::infinity());
        process (block);

        EXPECT_TRUE (testsupport::allFinite (block));
        EXPECT_EQ (block.getSample (0, 10), 0.0f);
        EXPECT_EQ (block.getSample (1, 20), 0.0f);
        EXPECT_EQ (block.getSample (0, 30), 0.0f);
        EXPECT_LE (peak (block), 1.0f);
    }
}

TEST_F (LimiterTest, BlocksLargerThanPreparedPassUntouched)
{
    prepare (256, 2);
    set (limiter.input, limiter.inputRange, 6.0f);
    set (limiter.output, limiter.outputRange, 6.0f);

    auto longer = testsupport::noise (2, 512, 1.0f);
    auto wider = testsupport::noise (3, 256, 1.0f);
    juce::AudioBuffer<float> empty (2, 0);

    for (auto* block : { &longer, &wider, &empty })
    {
        const auto original = *block;
        process (*block);
        EXPECT_TRUE (testsupport::identical (*block, original));
    }

    // A block of the prepared size is processed.
    auto fitting = testsupport::noise (2, 256, 1.0f);
    const auto original = fitting;
    process (fitting);
    EXPECT_FALSE (testsupport::identical (fitting, original));
    EXPECT_EQ (limiter.getLatencySamples(), 0);
}
