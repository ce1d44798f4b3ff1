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
