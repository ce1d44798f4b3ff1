// The reverb module: its network lengths, its first echo, its pre-delay and its start.

#include "modules/DynamicsSpaceHarness.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace dynamicsspace;

namespace
{
// The first value out of the network for a unit impulse: the impulse scaled into the combs
// (0.015) returns from the shortest comb unchanged and passes the four all-passes with four
// sign changes; the wet level at a mix of 100 is 1/3.
constexpr float firstEchoOfUnitImpulse = 0.015f / 3.0f;

struct ReverbFixture : public ::testing::Test
{
    void prepare (double rate, int channels = 1)
    {
        reverb.mix = reverb.mixRange = 100.0f;
        reverb.updateTargets();
        reverb.prepare (specFor (rate, channels));
    }

    float process (float x, int channel = 0) { return processOne (reverb, x, channel, { 0, 1 << 30, 0, 1 << 30 }); }

    // Index of the first non-zero output for a unit impulse at call 0, fed on one channel.
    int firstEcho (int channel, int limit, float& value)
    {
        for (int i = 0; i < limit; ++i)
        {
            const auto y = process (i == 0 ? 1.0f : 0.0f, channel);
            if (y != 0.0f)
            {
                value = y;
                return i;
            }
        }
        return -1;
    }

    ReverbModule reverb;
};
} // namespace

TEST_F (ReverbFixture, NetworkLengthsFollowTheSampleRate)
{
    struct Case
    {
        double rate;
        std::array<int, 8> combsLeft, combsRight;
        std::array<int, 4> allpassesLeft, allpassesRight;
    };

    // Tunings times rate / 44100, truncated; the right side is tuned 23 samples longer. At 192
    // kHz the combs reach their 4096 slots and the longest all-passes their 2048.
    const Case cases[] = {
        { 44100.0,
          { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 },
          { 1139, 1211, 1300, 1379, 1445, 1514, 1580, 1640 },
          { 556, 441, 341, 225 },
          { 579, 464, 364, 248 } },
        { 48000.0,
          { 1214, 1293, 1389, 1475, 1547, 1622, 1694, 1760 },
          { 1239, 1318, 1414, 1500, 1572, 1647, 1719, 1785 },
          { 605, 480, 371, 244 },
          { 630, 505, 396, 269 } },
        { 192000.0,
          { 4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096 },
          { 4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096 },
          { 2048, 1920, 1484, 979 },
          { 2048, 2020, 1584, 1079 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        prepare (c.rate);

        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ (reverb.getCombSize (0, i), c.combsLeft[(size_t) i]) << "left comb " << i;
            EXPECT_EQ (reverb.getCombSize (1, i), c.combsRight[(size_t) i]) << "right comb " << i;
        }

        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (reverb.getAllpassSize (0, i), c.allpassesLeft[(size_t) i]) << "left all-pass " << i;
            EXPECT_EQ (reverb.getAllpassSize (1, i), c.allpassesRight[(size_t) i]) << "right all-pass " << i;
        }
    }
}

TEST_F (ReverbFixture, SilentUntilTheShortestCombThenTheFirstEcho)
{
    struct Case
    {
        double rate;
        int channel;
        int expectedIndex; // the shortest comb of the channel's side
    };

    const Case cases[] = { { 44100.0, 0, 1116 }, { 48000.0, 0, 1214 }, { 48000.0, 1, 1239 }, { 96000.0, 0, 2429 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.rate) + " channel " + std::to_string (c.channel));
        prepare (c.rate, 2);

        float value = 0.0f;
        EXPECT_EQ (firstEcho (c.channel, 5000, value), c.expectedIndex);
        EXPECT_NEAR (value, firstEchoOfUnitImpulse, 1e-8f);
    }
}

TEST_F (ReverbFixture, ResetAndNewRatesLeaveNothingOfTheOldTail)
{
    // A tail rings at each rate in turn; after the last preparation (or a reset at the same
    // rate) an impulse must again meet silence until the shortest comb and then the first echo,
    // also where a rate had made the combs longer before and shorter in between.
    struct Case
    {
        std::vector<double> rates;
        bool resetAtTheEnd;
        int expectedIndex;
    };

    const Case cases[] = { { { 48000.0 }, true, 1214 },
                           { { 96000.0, 44100.0, 96000.0 }, false, 2429 },
                           { { 96000.0, 44100.0 }, true, 1116 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expectedIndex);

        for (const auto rate : c.rates)
        {
            prepare (rate);
            for (int i = 0; i < 10000; ++i)
                process (i % 97 == 0 ? 1.0f : 0.0f);
        }

        if (c.resetAtTheEnd)
            reverb.reset();
        else
            prepare (c.rates.back());

        float value = 0.0f;
        EXPECT_EQ (firstEcho (0, 5000, value), c.expectedIndex);
        EXPECT_NEAR (value, firstEchoOfUnitImpulse, 1e-8f);
    }
}

TEST_F (ReverbFixture, PreDelayHoldsTheSignalBackByItsLength)
{
    struct Case
    {
        double rate;
        float preDelay; // units of 2.5 ms
        int expectedLength;
    };

    const Case cases[] = {
        { 48000.0, 0.0f, 1 },       // no delay
        { 48000.0, 4.0f, 480 },     // 10 ms
        { 44100.0, 100.0f, 11025 }, // 250 ms, the longest setting
        { 96000.0, 100.0f, 22049 }, // 24000 samples cut to the line
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.rate) + " pre-delay " + std::to_string (c.preDelay));
        reverb.preDelay = reverb.preDelayRange = c.preDelay;
        prepare (c.rate);

        const auto shortestComb = reverb.getCombSize (0, 0);
        const auto delayed = c.expectedLength > 1 ? c.expectedLength : 0;

        float value = 0.0f;
        EXPECT_EQ (firstEcho (0, delayed + shortestComb + 10, value), delayed + shortestComb);
        EXPECT_EQ (reverb.getPreDelaySize(), c.expectedLength);
        EXPECT_NEAR (value, firstEchoOfUnitImpulse, 1e-8f);
    }
}

TEST_F (ReverbFixture, GrowingPreDelayReleasesTheImpulseWhenItsAgeMeetsTheLength)
{
    // 10 ms of pre-delay at 48 kHz, long enough for the write position to have gone round the
    // length many times. An impulse enters; 100 calls later the setting rises to 100 ms and the
    // length ramps up over 150 ms. While the length grows by at most one per call, the
    // impulse's age catches up with it one call at a time, so it leaves the line at the first
    // call whose length equals its age, and the shortest comb returns it that many calls
    // later. The ramp is the smoothed pre-delay in ms, converted to whole samples.
    constexpr double rate = 48000.0;
    constexpr int impulseAt = 3000;
    constexpr int switchAt = impulseAt + 100;

    reverb.preDelay = reverb.preDelayRange = 4.0f;
    prepare (rate);

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> expectedMs;
    expectedMs.reset (rate, 0.15);
    expectedMs.setCurrentAndTargetValue (10.0f);

    int expectedExit = -1;
    int firstOutput = -1;

    for (int t = 0; t < impulseAt + 12000 && firstOutput < 0; ++t)
    {
        if (t == switchAt)
        {
            reverb.preDelay = reverb.preDelayRange = 40.0f;
            reverb.needsUpdate = true;
            expectedMs.setTargetValue (100.0f);
        }

        const auto length = static_cast<int> (expectedMs.getNextValue() * static_cast<float> (rate) / 1000.0f);
        if (expectedExit < 0 && t > impulseAt && length == t - impulseAt)
            expectedExit = t;

        if (process (t == impulseAt ? 1.0f : 0.0f) != 0.0f)
            firstOutput = t;
    }

    ASSERT_GT (expectedExit, switchAt);
    EXPECT_EQ (firstOutput, expectedExit + reverb.getCombSize (0, 0));
}

namespace
{
struct ReverbSettings
{
    float mix, tail, diffuse, preDelay; // %, s, %, units of 2.5 ms
};

// What channel 0 of the reverb plays at steady settings, worked out in double precision from the
// network: the input held back by the pre-delay in whole samples and scaled by 0.015 into the
// eight left combs (room tail / 10, damping 1 - diffuse / 100, comb feedback room * 0.28 + 0.7,
// damping weights damping * 0.4 and 1 - damping * 0.4), their sum through the four left
// all-passes (feedback 0.5) at the wet level mix / 300; then the dry share inside the wet path,
// (100 - mix) / 200, and the dry part, both of the undelayed input.
std::vector<float> expectedReverb (double rate, const ReverbSettings& s, const std::vector<float>& input)
{
    const auto room = std::clamp ((double) s.tail / 10.0, 0.0, 1.0);
    const auto damping = std::clamp ((100.0 - s.diffuse) / 100.0, 0.0, 1.0);
    const auto feedback = room * 0.28 + 0.7, damp1 = damping * 0.4, damp2 = 1.0 - damping * 0.4;
    const auto preDelay = (size_t) (s.preDelay * 2.5 * rate / 1000.0);
    const auto k = s.mix / 100.0, wetLevel = s.mix / 300.0, dryShare = (100.0 - s.mix) / 200.0;

    struct Ring
    {
        std::vector<double> memory;
        size_t index = 0;
        double filterStore = 0.0;

        explicit Ring (int tuning, double rate) : memory ((size_t) (rate / 44100.0 * tuning), 0.0) {}
        double& slot() { return memory[index]; }
        void advance() { index = (index + 1) % memory.size(); }
    };

    std::vector<Ring> combs, allpasses;
    for (const auto tuning : { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 })
        combs.emplace_back (tuning, rate);
    for (const auto tuning : { 556, 441, 341, 225 })
        allpasses.emplace_back (tuning, rate);

    std::vector<float> output;
    for (size_t n = 0; n < input.size(); ++n)
    {
        const auto g = (double) input[n];
        const auto v = (n >= preDelay ? (double) input[n - preDelay] : 0.0) * 0.015;

        auto sum = 0.0;
        for (auto& comb : combs)
        {
            const auto out = comb.slot();
            comb.filterStore = out * damp2 + comb.filterStore * damp1;
            comb.slot() = comb.filterStore * feedback + v;
            comb.advance();
            sum += out;
        }

        for (auto& allpass : allpasses)
        {
            const auto delayed = allpass.slot();
            allpass.slot() = delayed * 0.5 + sum;
            allpass.advance();
            sum = delayed - sum;
        }

        output.push_back ((float) std::clamp (k * (sum * wetLevel + g * dryShare) + (1.0 - k) * g, -1.0, 1.0));
    }

    return output;
}
} // namespace

TEST_F (ReverbFixture, PlaysAtItsSettingsFromTheFirstSampleAfterAPreparationOrAReset)
{
    // The wet level and the dry share come from the stored mix, and room, damping and pre-delay
    // start at what the stored tail, diffuse and pre-delay give, not at fixed values or those of
    // the work before, from which they would take 100 to 150 ms to arrive. The work runs at
    // other settings; the new ones are stored through the setters, as the engine stores them,
    // before the preparation or the reset.
    constexpr double rate = 48000.0;
    const ReverbSettings cases[] = {
        { 50.0f, 2.0f, 70.0f, 0.0f }, // room 0.2, damping 0.3, no pre-delay
        { 30.0f, 8.0f, 20.0f, 4.0f }, // room 0.8, damping 0.8, 10 ms of pre-delay
    };

    const auto store = [this] (const ReverbSettings& s)
    {
        const std::pair<Setting ReverbModule::*, float> values[] = {
            { &ReverbModule::mix, s.mix },           { &ReverbModule::mixRange, s.mix },
            { &ReverbModule::tail, s.tail },         { &ReverbModule::tailRange, s.tail },
            { &ReverbModule::diffuse, s.diffuse },   { &ReverbModule::diffuseRange, s.diffuse },
            { &ReverbModule::preDelay, s.preDelay }, { &ReverbModule::preDelayRange, s.preDelay },
        };
        for (const auto& [setting, value] : values)
            reverb.set (setting, value);
    };

    for (const bool resetAfterWork : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (resetAfterWork ? "reset" : "prepared again") + ", mix " +
                          std::to_string (c.mix) + ", tail " + std::to_string (c.tail));

            store ({ 90.0f, 5.0f, 50.0f, 10.0f });
            reverb.prepare (specFor (rate, 1));
            for (int i = 0; i < 3000; ++i)
                process (i % 37 == 0 ? 0.9f : 0.0f);

            store (c);
            if (resetAfterWork)
                reverb.reset();
            else
                reverb.prepare (specFor (rate, 1));

            // 200 ms, past the 150 ms over which the pre-delay would arrive from elsewhere.
            const auto block = testsupport::noise (1, (int) (rate * 0.2), 0.5f, 8);
            const std::vector<float> input (block.getReadPointer (0), block.getReadPointer (0) + block.getNumSamples());
            const auto expected = expectedReverb (rate, c, input);

            auto largest = 0.0;
            size_t where = 0;
            for (size_t n = 0; n < input.size(); ++n)
            {
                const auto difference = std::abs ((double) process (input[n]) - expected[n]);
                if (difference > largest)
                {
                    largest = difference;
                    where = n;
                }
            }
            // Single precision rounds the output by a few parts in 10^8.
            EXPECT_LT (largest, 1.0e-6) << "at sample " << where;
        }
    }
}

//==============================================================================
TEST (ReverbPreDelayLine, EveryReadIsTheInputDelayedByTheCurrentLength)
{
    // Lengths step up, down and through "no delay" while a counter is written: whatever came
    // before, each read must be the input of exactly `length` calls ago (0 before the first
    // write), never audio left over from another length.
    PreDelayLine line;
    line.clear();

    std::vector<int> lengths;
    for (int i = 0; i < 3000; ++i)
        lengths.push_back (300); // settle at 300
    for (int l = 300; l >= 0; --l)
        lengths.push_back (l); // ramp down through 1 and 0
    for (int l = 0; l <= 5000; l += 7)
        lengths.push_back (l); // ramp up beyond the written history at this speed
    for (int i = 0; i < 30000; ++i)
        lengths.push_back (22049 + (i % 3)); // the longest, and beyond

    for (size_t t = 0; t < lengths.size(); ++t)
    {
        line.setLength (lengths[t]);
        const auto input = static_cast<float> (t + 1);
        const auto output = line.process (input);

        const auto effective = std::clamp (lengths[t], 1, PreDelayLine::longest);
        const auto expected =
            effective <= 1 ? input : (t >= (size_t) effective ? static_cast<float> (t + 1 - (size_t) effective) : 0.0f);
        ASSERT_EQ (output, expected) << "call " << t << ", length " << lengths[t];
    }
}
