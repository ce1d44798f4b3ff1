// Rules shared by the de-esser, delay, reverb, spread, compressor and limiter modules, and the
// delay and spread modules themselves.

#include "modules/DynamicsSpaceHarness.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dynamicsspace;

namespace
{
std::vector<float> noiseSamples (int count, juce::int64 seed, float amplitude = 0.8f)
{
    juce::Random random (seed);
    std::vector<float> samples ((size_t) count);
    for (auto& s : samples)
        s = amplitude * (2.0f * random.nextFloat() - 1.0f);
    return samples;
}
} // namespace

TEST (DynamicsSpaceModules, ProcessedBeforeTheirPreparationTheyStayDefined)
{
    // Comb lengths, crossovers and delay lines are valid from construction: no division by
    // zero, no reads outside the memory (the sanitizer build checks both).
    const auto samples = noiseSamples (4000, 3, 1.5f);

    for (auto& module : perSampleModules())
    {
        SCOPED_TRACE (module->name());
        module->setSteady ("Mix", 100.0f);

        for (size_t i = 0; i < samples.size(); ++i)
        {
            const auto y = module->process (samples[i], (int) (i % 3), steadyPositions());
            ASSERT_TRUE (std::isfinite (y));
            ASSERT_LE (std::abs (y), 1.5f);
        }
    }

    LimiterModule limiter;
    limiter.mix = limiter.mixRange = 100.0f;
    limiter.input = limiter.inputRange = 6.0f;
    auto block = testsupport::noise (2, 64);
    const auto original = block;
    processBlockAt (limiter, block, { 0, 100, 0, 100 });
    EXPECT_TRUE (testsupport::identical (block, original));
}

//==============================================================================
class DelayModuleTest : public ::testing::Test
{
protected:
    static constexpr double rate = 48000.0;

    void prepare (int channels)
    {
        delay.prepare (specFor (rate, channels));
        delay.mix = delay.mixRange = 100.0f;
        delay.feedback = delay.feedbackRange = 0.0f;
    }

    void setTime (float ms) { delay.time = delay.timeRange = ms; }
    void setFeedback (float fb) { delay.feedback = delay.feedbackRange = fb; }

    // Runs n frames with one impulse at frame 0 on the given channel; returns each channel's
    // output.
    std::array<std::vector<float>, 2> impulseResponse (int n, int impulseChannel, float height, int channels = 2)
    {
        std::array<std::vector<float>, 2> out;
        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < channels; ++ch)
                out[(size_t) ch].push_back (processOne (delay, i == 0 && ch == impulseChannel ? height : 0.0f, ch,
                                                        { 1000, 1 << 30, 1000, 1 << 30 }));
        return out;
    }

    // The positions and heights of the non-zero samples after the dry impulse.
    static std::vector<std::pair<int, float>> echoes (const std::vector<float>& out)
    {
        std::vector<std::pair<int, float>> found;
        for (size_t i = 1; i < out.size(); ++i)
            if (out[i] != 0.0f)
                found.emplace_back ((int) i, out[i]);
        return found;
    }

    static float saturate (double x) { return static_cast<float> (std::tanh (0.7 * x)); }

    DelayModule delay;
};

TEST_F (DelayModuleTest, OneEchoAtTheSetTimeWithoutFeedback)
{
    struct Case
    {
        float timeMs, mix;
        int channel, expectedDelay;
    };

    const Case cases[] = {
        { 250.0f, 100.0f, 0, 12000 }, // 250 ms at 48 kHz
        { 250.0f, 50.0f, 1, 12000 },
        { 10.0f, 100.0f, 1, 480 },
        { 2000.0f, 30.0f, 0, 96000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.timeMs) + " ms, channel " + std::to_string (c.channel));
        prepare (2);
        setTime (c.timeMs);
        delay.mix = delay.mixRange = c.mix;

        const auto out = impulseResponse (c.expectedDelay + 200, c.channel, 1.0f);

        // A full-scale sample comes back once, saturated: tanh(0.7) times the mix.
        EXPECT_EQ (out[(size_t) c.channel][0], 1.0f);
        const auto found = echoes (out[(size_t) c.channel]);
        ASSERT_EQ (found.size(), 1u);
        EXPECT_EQ (found[0].first, c.expectedDelay);
        EXPECT_NEAR (found[0].second, saturate (1.0) * c.mix / 100.0f, 1e-6f);
        EXPECT_TRUE (echoes (out[(size_t) (1 - c.channel)]).empty());
    }
}

TEST_F (DelayModuleTest, FeedbackEchoesPassTheSaturationAgainEachTime)
{
    prepare (2);
    setTime (10.0f); // 480 samples
    setFeedback (0.5f);
    delay.mix = delay.mixRange = 80.0f;

    const auto out = impulseResponse (480 * 5 + 10, 0, 0.5f);
    const auto found = echoes (out[0]);
    ASSERT_EQ (found.size(), 5u);

    double echo = saturate (0.5);
    for (size_t k = 0; k < found.size(); ++k)
    {
        EXPECT_EQ (found[k].first, 480 * (int) (k + 1));
        EXPECT_NEAR (found[k].second, echo * 0.8, 1e-6);
        echo = saturate (echo * 0.5);
    }
}

TEST_F (DelayModuleTest, PingPongEchoesAlternateBetweenTheChannels)
{
    // Channel 0 runs first in every frame, so an echo crossing from channel 1 to channel 0
    // is written one frame later than one crossing the other way.
    struct Case
    {
        bool directionOn;
        int impulseChannel;
        std::array<int, 3> channels;
        std::array<int, 3> positions;
    };

    constexpr int d = 480;
    const Case cases[] = {
        { false, 0, { 0, 1, 0 }, { d, 2 * d, 3 * d + 1 } },
        { true, 1, { 1, 0, 1 }, { d, 2 * d + 1, 3 * d + 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.directionOn ? "direction on" : "direction off");
        prepare (2);
        setTime (10.0f);
        setFeedback (0.5f);
        delay.pingPong = 1.0f;
        delay.pingPongDirection = c.directionOn ? 1.0f : 0.0f;

        const auto out = impulseResponse (3 * d + 10, c.impulseChannel, 1.0f);

        double echo = saturate (1.0);
        for (size_t k = 0; k < 3; ++k)
        {
            const auto& heard = out[(size_t) c.channels[k]];
            const auto& silent = out[(size_t) (1 - c.channels[k])];
            EXPECT_NEAR (heard[(size_t) c.positions[k]], echo, 1e-6) << "echo " << k + 1;
            EXPECT_EQ (silent[(size_t) c.positions[k]], 0.0f) << "echo " << k + 1;
            echo = saturate (0.5 * echo);
        }

        EXPECT_EQ (echoes (out[0]).size() + echoes (out[1]).size(), 3u);
    }
}

TEST_F (DelayModuleTest, PingPongOnAMonoSignal)
{
    for (const auto directionOn : { false, true })
    {
        SCOPED_TRACE (directionOn ? "direction on" : "direction off");
        prepare (1);
        setTime (10.0f);
        setFeedback (0.9f);
        delay.pingPong = 1.0f;
        delay.pingPongDirection = directionOn ? 1.0f : 0.0f;

        const auto found = echoes (impulseResponse (480 * 4, 0, 1.0f, 1)[0]);

        // Nothing crosses back from the missing side: one echo with the input on channel 0,
        // none when the input enters on the missing side.
        if (directionOn)
        {
            EXPECT_TRUE (found.empty());
        }
        else
        {
            ASSERT_EQ (found.size(), 1u);
            EXPECT_EQ (found[0].first, 480);
            EXPECT_NEAR (found[0].second, saturate (1.0), 1e-6f);
        }
    }
}

TEST_F (DelayModuleTest, ChannelsAboveOneAreReturnedUnchanged)
{
    prepare (4);
    delay.input = delay.inputRange = 12.0f;

    for (const auto x : { 1.7f, -0.3f, 0.0f })
    {
        EXPECT_EQ (processOne (delay, x, 2, { 0, 100, 0, 100 }), x);
        EXPECT_EQ (processOne (delay, x, 3, { 0, 100, 0, 100 }), x);
    }
}

//==============================================================================
class SpreadModuleTest : public ::testing::Test
{
protected:
    void prepare (double rate, int channels, float widthPercent)
    {
        spread.width = spread.widthRange = widthPercent;
        spread.mix = spread.mixRange = 100.0f;
        spread.prepare (specFor (rate, channels));

        // Silence first, through the filter and the line.
        for (int i = 0; i < 2000; ++i)
            for (int ch = 0; ch < channels; ++ch)
                processOne (spread, 0.0f, ch, { 0, 1 << 30, 0, 1 << 30 });
    }

    float process (float x, int channel) { return processOne (spread, x, channel, { 0, 1 << 30, 0, 1 << 30 }); }

    SpreadModule spread;
};

TEST_F (SpreadModuleTest, MidSignalArrivesAfterTheWidthsDelay)
{
    // Mono: the mid signal is the channel-0 input; with the mix at 100 the output is the input
    // plus the delayed, 10 Hz high-passed mid signal.
    struct Case
    {
        float width;
        double expectedDelay; // calls: 2 ms at width 0, 8.5 ms at width 100
    };

    const Case cases[] = { { 0.0f, 88.2 }, { 50.0f, 231.525 }, { 100.0f, 374.85 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("width " + std::to_string (c.width));
        prepare (44100.0, 1, c.width);

        std::vector<float> added;
        for (int i = 0; i < 500; ++i)
        {
            const auto x = i == 0 ? 0.5f : 0.0f;
            added.push_back (process (x, 0) - x);
        }

        // Linear interpolation splits the impulse between the two samples around the delay;
        // the high-pass passes an impulse at very nearly full height.
        const auto whole = static_cast<int> (std::floor (c.expectedDelay));
        const auto fraction = static_cast<float> (c.expectedDelay - whole);

        for (int i = 0; i < whole; ++i)
            ASSERT_EQ (added[(size_t) i], 0.0f) << "at " << i;

        EXPECT_NEAR (added[(size_t) whole], 0.5f * (1.0f - fraction), 2e-3f);
        EXPECT_NEAR (added[(size_t) whole + 1], 0.5f * fraction, 2e-3f);
    }
}

TEST_F (SpreadModuleTest, MidSignalIsHighPassedAtTenHertz)
{
    // What the spread adds in mono is the delayed mid signal: the gain of a second-order
    // Butterworth high-pass at 10 Hz, whatever the delay.
    struct Case
    {
        double frequency, expectedGain;
    };

    const auto butterworth = [] (double f)
    {
        const auto r = std::pow (f / 10.0, 2.0);
        return r / std::sqrt (1.0 + r * r);
    };

    const Case cases[] = {
        { 5.0, butterworth (5.0) }, { 10.0, std::sqrt (0.5) }, { 50.0, butterworth (50.0) }, { 1000.0, 1.0 }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frequency);
        prepare (44100.0, 1, 30.0f);
        const auto gain = testsupport::steadySineGain ([this] (float x) { return process (x, 0) - x; }, c.frequency,
                                                       44100.0, 0.1f, 1 << 19);
        EXPECT_NEAR (gain, c.expectedGain, c.expectedGain * 0.02);
    }
}

namespace
{
struct SpreadSettings
{
    double rate;
    int channels;
    float width, mix, inputDb, outputDb;
};

// What the spread plays at steady settings, worked out in double precision from its formula.
// Every call (channel 0, then channel 1, of each frame) takes the gained input g and the mean of
// the latest gained input of each channel seen so far, passes the mean through a second-order
// Butterworth high-pass at 10 Hz (the bilinear transform, its frequency prewarped), delays it by
// the width's delay in calls with linear interpolation, and adds it to channel 0 or takes it
// from channel 1 at the mix's share; then the output gain and the clamp.
std::vector<std::vector<float>> expectedSpread (const SpreadSettings& s, const std::vector<std::vector<float>>& input)
{
    const auto k = std::tan (juce::MathConstants<double>::pi * 10.0 / s.rate);
    const auto norm = 1.0 / (1.0 + std::sqrt (2.0) * k + k * k);
    const auto b0 = norm, b1 = -2.0 * norm, b2 = norm;
    const auto a1 = 2.0 * (k * k - 1.0) * norm, a2 = (1.0 - std::sqrt (2.0) * k + k * k) * norm;

    const auto delay = ((double) s.width / 100.0 * 0.5 * 0.013 + 0.002) * s.rate;
    const auto whole = (long) std::floor (delay);
    const auto fraction = delay - (double) whole;
    const auto share = (double) s.mix / 100.0;
    const auto gainIn = std::pow (10.0, s.inputDb / 20.0), gainOut = std::pow (10.0, s.outputDb / 20.0);

    std::vector<double> filtered; // the high-passed mean, one value per call
    const auto filteredAt = [&filtered] (long call) { return call >= 0 ? filtered[(size_t) call] : 0.0; };
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    double latest[2] = {}, seen[2] = {};

    std::vector<std::vector<float>> output (input.size());
    for (size_t frame = 0; frame < input[0].size(); ++frame)
    {
        for (size_t ch = 0; ch < input.size(); ++ch)
        {
            const auto g = gainIn * std::clamp ((double) input[ch][frame], -1.0, 1.0);
            latest[ch] = g;
            seen[ch] = 1.0;

            const auto mean = (latest[0] + latest[1]) / (seen[0] + seen[1]);
            const auto y = b0 * mean + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = mean;
            y2 = y1;
            y1 = y;
            filtered.push_back (y);

            const auto call = (long) filtered.size() - 1;
            const auto delayed =
                (1.0 - fraction) * filteredAt (call - whole) + fraction * filteredAt (call - whole - 1);
            const auto wet = ch % 2 == 0 ? g + share * delayed : g - share * delayed;
            output[ch].push_back ((float) std::clamp (wet * gainOut, -1.0, 1.0));
        }
    }

    return output;
}
} // namespace

TEST_F (SpreadModuleTest, PlaysAtItsSettingsFromTheFirstFrameAfterAPreparationOrAReset)
{
    // No silence first: the frames of the 20 ms ramps (10 ms in stereo, where every frame takes
    // two steps) must already carry the width and the mix the settings give, whatever the ramps
    // did before. The reset follows work at other settings, stored meanwhile.
    const SpreadSettings cases[] = {
        { 48000.0, 2, 100.0f, 100.0f, 0.0f, 0.0f },
        { 48000.0, 2, 40.0f, 60.0f, 6.0f, -3.0f },
        { 44100.0, 1, 70.0f, 80.0f, 0.0f, 0.0f },
    };

    for (const bool resetAfterWork : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (resetAfterWork ? "reset after work" : "prepared") + ", " +
                          std::to_string (c.channels) + " channels, width " + std::to_string (c.width) + ", mix " +
                          std::to_string (c.mix));

            SpreadModule module;
            const auto store = [&module] (float width, float mix, float inputDb, float outputDb)
            {
                module.width = module.widthRange = width;
                module.mix = module.mixRange = mix;
                module.input = module.inputRange = inputDb;
                module.output = module.outputRange = outputDb;
            };

            if (resetAfterWork)
            {
                store (10.0f, 20.0f, 0.0f, 0.0f);
                module.prepare (specFor (c.rate, c.channels));
                auto work = testsupport::noise (c.channels, 1000, 0.7f, 5);
                processBlockAt (module, work, steadyPositions());
                store (c.width, c.mix, c.inputDb, c.outputDb);
                module.reset();
            }
            else
            {
                store (c.width, c.mix, c.inputDb, c.outputDb);
                module.prepare (specFor (c.rate, c.channels));
            }

            // 30 ms: past the 20 ms ramps even in mono, where every frame takes one step.
            const auto frames = (int) (c.rate * 0.03);
            auto block = testsupport::noise (c.channels, frames, 0.5f, 6);
            std::vector<std::vector<float>> input;
            for (int ch = 0; ch < c.channels; ++ch)
                input.emplace_back (block.getReadPointer (ch), block.getReadPointer (ch) + frames);

            const auto expected = expectedSpread (c, input);
            processBlockAt (module, block, steadyPositions());

            auto largest = 0.0f;
            std::string where;
            for (int ch = 0; ch < c.channels; ++ch)
            {
                for (int i = 0; i < frames; ++i)
                {
                    const auto difference = std::abs (block.getSample (ch, i) - expected[(size_t) ch][(size_t) i]);
                    if (difference > largest)
                    {
                        largest = difference;
                        where = "channel " + std::to_string (ch) + ", frame " + std::to_string (i);
                    }
                }
            }
            // A single-precision filter with its poles this close to 1 strays from the exact one
            // by a few parts in 10,000 of full scale; a ramp from anywhere else costs far more.
            EXPECT_LT (largest, 1.0e-3f) << "at " << where;
        }
    }
}

TEST_F (SpreadModuleTest, IdenticalChannelsSumToTwiceTheInput)
{
    // The widening cancels in the mono sum: L = x + d, R = x - d. The line advances once per
    // call, so channel 1 reads the next delayed value; the sum differs from 2x by that one-call
    // step only, which is small for a low tone.
    prepare (48000.0, 2, 100.0f);

    double largestSumError = 0.0, largestDifference = 0.0;
    for (int i = 0; i < 9600; ++i)
    {
        const auto x =
            0.5f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 50.0 * i / 48000.0));
        const auto left = process (x, 0);
        const auto right = process (x, 1);
        largestSumError = std::max (largestSumError, std::abs ((double) left + right - 2.0 * x));
        largestDifference = std::max (largestDifference, std::abs ((double) left - right));
    }

    EXPECT_LT (largestSumError, 0.01);
    EXPECT_GT (largestDifference, 0.3);
}
