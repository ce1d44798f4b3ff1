// Vibrato, tremolo, tape simulation, chorus, flanger and phaser modules.

#include "engine/modules/ChorusModule.h"
#include "engine/modules/FlangerModule.h"
#include "engine/modules/PhaserModule.h"
#include "engine/modules/TapeSimModule.h"
#include "engine/modules/TremoloModule.h"
#include "engine/modules/VibratoModule.h"
#include "support/ModuleAdapter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using moduletest::processBlockAt;
using moduletest::processOne;

namespace
{
constexpr double pi = 3.141592653589793;
constexpr int sliceLength = 1000;
constexpr int cycleLength = 4000;

juce::dsp::ProcessSpec specFor (double sampleRate, int channels, int blockSize = 512)
{
    return { sampleRate, (juce::uint32) blockSize, (juce::uint32) channels };
}

double gainOf (double decibels)
{
    return std::pow (10.0, decibels / 20.0);
}

// Sample n of a run, with the positions a 1000-sample slice in a 4000-sample cycle would give.
template <typename Module>
float processAt (Module& module, float x, int channel, int n)
{
    return processOne (module, x, channel, { n % sliceLength, sliceLength, n % cycleLength, cycleLength });
}

template <typename Module>
std::vector<float> runMono (Module& module, const std::vector<float>& input)
{
    std::vector<float> out (input.size());
    for (size_t n = 0; n < input.size(); ++n)
        out[n] = processAt (module, input[n], 0, (int) n);
    return out;
}

std::vector<float> impulse (int length, float amplitude)
{
    std::vector<float> x ((size_t) length, 0.0f);
    x[0] = amplitude;
    return x;
}

std::vector<float> whiteNoise (int length, float amplitude, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> uniform (-amplitude, amplitude);
    std::vector<float> x ((size_t) length);
    for (auto& v : x)
        v = uniform (generator);
    return x;
}

// Weight with which linear interpolation at a fractional lateness puts a unit impulse at n.
double interpolationWeight (int n, double lateness)
{
    return std::max (0.0, 1.0 - std::abs (n - lateness));
}

//==============================================================================
// Loud bursts at the extremes of each feedback path, then silence: the output stays bounded
// and finite, and dies away. Denormals are flushed as the processor flushes them; near that
// threshold a feedback loop may keep circling at a few times 1e-38 (normal numbers, far below
// anything audible), so "silent" means below -600 dB.
struct DecayCase
{
    const char* name;
    ModuleId module;
    std::vector<std::pair<const char*, float>> settings; // steady
};

class ModulationDecay : public testing::TestWithParam<DecayCase>
{
};

TEST_P (ModulationDecay, BurstThenSilenceDiesAway)
{
    const juce::ScopedNoDenormals noDenormals;
    constexpr int burstLength = 44100;
    constexpr int silenceLength = 1500000;
    constexpr int tailLength = 2000;

    auto module = moduletest::makeModule (GetParam().module);
    for (const auto& [suffix, value] : GetParam().settings)
        module->setSteady (suffix, value);
    module->prepare (specFor (44100.0, 2));
    module->setSteady ("Mix", 100.0f);
    module->setSteady ("Input", 24.0f);
    module->setSteady ("Output", 0.0f);

    const auto burst = whiteNoise (burstLength, 1.0f, 11);
    auto maximum = 0.0f;
    auto finite = true;
    auto tailPeak = 0.0f;

    for (int n = 0; n < burstLength + silenceLength; ++n)
    {
        const auto x = n < burstLength ? burst[(size_t) n] : 0.0f;
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto y =
                module->process (ch == 0 ? x : -x, ch, { n % sliceLength, sliceLength, n % cycleLength, cycleLength });
            finite = finite && std::isfinite (y);
            maximum = std::max (maximum, std::abs (y));
            if (n >= burstLength + silenceLength - tailLength)
                tailPeak = std::max (tailPeak, std::abs (y));
        }
    }

    EXPECT_TRUE (finite);
    EXPECT_LE (maximum, 1.0f);
    EXPECT_LT (tailPeak, 1.0e-30f);
}

INSTANTIATE_TEST_SUITE_P (
    FeedbackExtremes, ModulationDecay,
    testing::Values (
        DecayCase { "VibratoFullDepth", ModuleId::vibrato, { { "Depth", 100.0f }, { "Rate", 10.0f } } },
        DecayCase { "Tremolo", ModuleId::tremolo, { { "Depth", 100.0f } } },
        DecayCase { "TapeSimFullFlutter", ModuleId::tapesim, { { "Wow", 0.0f }, { "Flutter", 100.0f } } },
        DecayCase { "ChorusFullDepth", ModuleId::chorus, { { "Depth", 100.0f }, { "Rate", 5.0f } } },
        DecayCase { "FlangerPositiveFeedback",
                    ModuleId::flanger,
                    { { "Feedback", 0.95f }, { "Depth", 100.0f }, { "Rate", 10.0f } } },
        DecayCase { "FlangerNegativeFeedback", ModuleId::flanger, { { "Feedback", -0.95f }, { "Depth", 0.0f } } },
        DecayCase { "PhaserOneStage", ModuleId::phaser, { { "Order", 1.0f }, { "Depth", 0.0f } } },
        DecayCase {
            "PhaserSixStages", ModuleId::phaser, { { "Order", 6.0f }, { "Depth", 100.0f }, { "Rate", 10.0f } } }),
    [] (const testing::TestParamInfo<DecayCase>& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
class VibratoModuleTest : public testing::Test
{
protected:
    void prepareAt (double sampleRate, int channels)
    {
        vibrato.prepare (specFor (sampleRate, channels));
        vibrato.mix = vibrato.mixRange = 100.0f;
    }

    VibratoModule vibrato;
};

// Depth 0 keeps the delay at 0: at mix 100 and 0 dB the input comes out unchanged.
TEST_F (VibratoModuleTest, DepthZeroPassesTheSignalUnchanged)
{
    for (const auto channels : { 1, 2 })
    {
        prepareAt (44100.0, channels);
        vibrato.depth = vibrato.depthRange = 0.0f;
        const auto input = whiteNoise (5000, 1.0f, 5);

        for (int n = 0; n < 5000; ++n)
            for (int ch = 0; ch < channels; ++ch)
                ASSERT_EQ (processAt (vibrato, input[(size_t) n], ch, n), input[(size_t) n])
                    << channels << " channel(s), sample " << n;
    }
}

// Full depth sweeps the delay between 0 and 50 ms (2205 samples at 44.1 kHz), along the sine of
// the LFO. A ramp input shows the delay of every sample: output = (n - delay) / scale.
TEST_F (VibratoModuleTest, FullDepthSweepsTheDelayFromZeroToFiftyMilliseconds)
{
    prepareAt (44100.0, 1);
    vibrato.depth = vibrato.depthRange = 100.0f;
    vibrato.rate = vibrato.rateRange = 10.0f;

    constexpr float scale = 16384.0f;
    constexpr int length = 3 * 4410; // three LFO cycles
    auto minimum = 1.0e9, maximum = -1.0e9;

    for (int n = 0; n < length; ++n)
    {
        const auto y = processAt (vibrato, (float) n / scale, 0, n);
        const auto expectedDelay = (std::sin (2.0 * pi * 10.0 * n / 44100.0) + 1.0) * 0.5 * 2205.0;

        if (n < 4410)
            continue; // the first cycle partly reads the silence before the ramp

        const auto delay = n - (double) y * scale;
        ASSERT_NEAR (delay, expectedDelay, 0.5) << "sample " << n;
        minimum = std::min (minimum, delay);
        maximum = std::max (maximum, delay);
    }

    EXPECT_NEAR (minimum, 0.0, 0.05);
    EXPECT_NEAR (maximum, 2205.0, 0.05);
}

// The output gain scales the wet part only; the dry part of the mix keeps the input gain alone.
TEST_F (VibratoModuleTest, OutputGainAppliesToTheWetPartOnly)
{
    prepareAt (44100.0, 1);
    vibrato.depth = vibrato.depthRange = 0.0f;
    vibrato.mix = vibrato.mixRange = 50.0f;
    vibrato.output = vibrato.outputRange = -6.0f;

    const auto x = 0.4;
    const auto expected = x + (gainOf (-6.0) * x - x) * 0.5;
    EXPECT_NEAR (processAt (vibrato, (float) x, 0, 0), expected, 1e-6);
}

//==============================================================================
// The tremolo's level at the LFO's crest, zero crossing and trough: 1, 1 - k/2 and 1 - k for a
// depth of k. At 512 Hz and 4 Hz the phase moves by exactly 1/128 per sample, advanced before
// the level is taken, so sample n sits at phase (n + 1) / 128.
struct TremoloLevelCase
{
    float depth;
    double phase;
    double level;
};

class TremoloLevels : public testing::TestWithParam<TremoloLevelCase>
{
};

TEST_P (TremoloLevels, LevelAtPhase)
{
    TremoloModule tremolo;
    tremolo.prepare (specFor (512.0, 2));
    tremolo.mix = tremolo.mixRange = 100.0f;
    tremolo.speed = tremolo.speedRange = 4.0f;
    tremolo.depth = tremolo.depthRange = GetParam().depth;

    const auto target = (int) std::lround (GetParam().phase * 128.0) - 1;
    float left = 0.0f, right = 0.0f;

    for (int n = 0; n <= target; ++n)
    {
        left = processAt (tremolo, 0.5f, 0, n);
        right = processAt (tremolo, 0.5f, 1, n); // channel 1 shares the phase of its frame
    }

    EXPECT_NEAR (left, 0.5 * GetParam().level, 1e-6);
    EXPECT_EQ (right, left);
}

INSTANTIATE_TEST_SUITE_P (DepthsAndPhases, TremoloLevels,
                          testing::Values (TremoloLevelCase { 100.0f, 0.25, 1.0 },
                                           TremoloLevelCase { 100.0f, 0.5, 0.5 },
                                           TremoloLevelCase { 100.0f, 0.75, 0.0 },
                                           TremoloLevelCase { 100.0f, 1.0, 0.5 }, TremoloLevelCase { 40.0f, 0.25, 1.0 },
                                           TremoloLevelCase { 40.0f, 0.5, 0.8 }, TremoloLevelCase { 40.0f, 0.75, 0.6 },
                                           TremoloLevelCase { 0.0f, 0.75, 1.0 }));

//==============================================================================
// Magnitude of a second-order Butterworth-style section (Q 0.707) made by the bilinear
// transform with its cut-off prewarped: the analog response at the warped frequency.
double analogSectionMagnitude (double frequency, double cutoff, double sampleRate, bool highPass)
{
    const auto q = 0.707;
    const auto w = std::tan (pi * frequency / sampleRate) / std::tan (pi * cutoff / sampleRate);
    const auto denominator = std::sqrt ((1.0 - w * w) * (1.0 - w * w) + (w / q) * (w / q));
    return (highPass ? w * w : 1.0) / denominator;
}

class TapeSimModuleTest : public testing::Test
{
protected:
    // Wow and flutter 0: no saturation, no hiss, a fixed delay of one sample.
    void prepareClean (double sampleRate)
    {
        tape.prepare (specFor (sampleRate, 2));
        tape.mix = tape.mixRange = 100.0f;
        tape.wow = tape.wowRange = 0.0f;
        tape.flutter = tape.flutterRange = 0.0f;
    }

    TapeSimModule tape;
};

struct BandCase
{
    double sampleRate;
    double frequency;
};

class TapeSimBandLimits : public TapeSimModuleTest, public testing::WithParamInterface<BandCase>
{
};

// The band limits are a 35 Hz high-pass and a low-pass at 15 kHz, or at 0.45 of the sample rate
// where that is lower.
TEST_P (TapeSimBandLimits, MatchesTheAnalyticMagnitude)
{
    const auto [sampleRate, frequency] = GetParam();
    prepareClean (sampleRate);

    const auto lowPassCutoff = std::min (sampleRate * 0.45, 15000.0);
    const auto expected = analogSectionMagnitude (frequency, 35.0, sampleRate, true) *
                          analogSectionMagnitude (frequency, lowPassCutoff, sampleRate, false);

    int n = 0;
    const auto measured = testsupport::steadySineGain ([this, &n] (float x) { return processAt (tape, x, 0, n++); },
                                                       frequency, sampleRate, 0.1f, 1 << 18);

    EXPECT_NEAR (measured / expected, 1.0, 0.01) << frequency << " Hz at " << sampleRate << " Hz";
}

INSTANTIATE_TEST_SUITE_P (Frequencies, TapeSimBandLimits,
                          testing::Values (BandCase { 44100.0, 20.0 }, BandCase { 44100.0, 35.0 },
                                           BandCase { 44100.0, 100.0 }, BandCase { 44100.0, 1000.0 },
                                           BandCase { 44100.0, 10000.0 }, BandCase { 44100.0, 15000.0 },
                                           BandCase { 44100.0, 19000.0 }, BandCase { 32000.0, 1000.0 },
                                           BandCase { 32000.0, 14400.0 }, BandCase { 32000.0, 15000.0 }));

// With no wobble the wet signal is the band-limited input exactly one sample late.
TEST_F (TapeSimModuleTest, CleanTapeIsOneSampleLate)
{
    prepareClean (44100.0);
    const auto out = runMono (tape, impulse (4, 0.5f));

    // First output sample of each section: its b0, from the bilinear transform of the
    // prototype with k = 1 / tan(pi fc / fs).
    const auto k = [] (double cutoff) { return 1.0 / std::tan (pi * cutoff / 44100.0); };
    const auto b0 = [] (double kk, bool highPass) { return (highPass ? kk * kk : 1.0) / (kk * kk + kk / 0.707 + 1.0); };
    const auto first = 0.5 * b0 (k (35.0), true) * b0 (k (15000.0), false);

    EXPECT_EQ (out[0], 0.0f);
    EXPECT_NEAR (out[1], first, 1e-6);
}

// The saturation caps the band-limited signal at 1 / (1 + u / 2) with u = (wow + flutter) / 200,
// and the hiss adds at most wow / 2000: a driven input never exceeds their sum.
struct TapeBoundCase
{
    float wow;
    float flutter;
};

class TapeSimOutputBound : public TapeSimModuleTest, public testing::WithParamInterface<TapeBoundCase>
{
};

TEST_P (TapeSimOutputBound, DrivenInputStaysWithinTheSaturationAndHiss)
{
    const auto [wow, flutter] = GetParam();
    tape.prepare (specFor (44100.0, 2));
    tape.mix = tape.mixRange = 100.0f;
    tape.input = tape.inputRange = 24.0f;
    tape.wow = tape.wowRange = wow;
    tape.flutter = tape.flutterRange = flutter;

    const auto u = (wow + flutter) * 0.005;
    const auto saturationPeak = 1.0 / (0.5 * u + 1.0);
    const auto bound = saturationPeak + wow * 0.0005;

    const auto input = whiteNoise (44100 * 3, 1.0f, 21);
    auto peak = 0.0;
    for (int n = 0; n < (int) input.size(); ++n)
        for (int ch = 0; ch < 2; ++ch)
            peak = std::max (peak, (double) std::abs (processAt (tape, input[(size_t) n], ch, n)));

    EXPECT_LE (peak, bound + 1e-5);
    EXPECT_GT (peak, 0.9 * saturationPeak);
}

INSTANTIATE_TEST_SUITE_P (WowAndFlutter, TapeSimOutputBound,
                          testing::Values (TapeBoundCase { 100.0f, 0.0f }, TapeBoundCase { 100.0f, 100.0f },
                                           TapeBoundCase { 50.0f, 0.0f }, TapeBoundCase { 0.0f, 100.0f }));

// The hiss comes with wow alone: silence in gives a noise of at most wow / 2000, and none
// without wow.
TEST_F (TapeSimModuleTest, HissFollowsTheWow)
{
    prepareClean (44100.0);
    tape.wow = tape.wowRange = 100.0f;

    double sumOfSquares = 0.0;
    auto peak = 0.0f;
    constexpr int length = 44100;
    for (int n = 0; n < length; ++n)
    {
        const auto y = processAt (tape, 0.0f, 0, n);
        peak = std::max (peak, std::abs (y));
        sumOfSquares += (double) y * y;
    }

    // A carrier sine times uniform noise in [-1, 1], scaled by 0.05: RMS 0.05 / sqrt(6).
    EXPECT_LE (peak, 0.05f);
    EXPECT_NEAR (std::sqrt (sumOfSquares / length), 0.05 / std::sqrt (6.0), 0.002);

    prepareClean (44100.0);
    for (int n = 0; n < 1000; ++n)
        ASSERT_EQ (processAt (tape, 0.0f, 0, n), 0.0f);
}

TEST_F (TapeSimModuleTest, ChannelsAboveOnePassUntouched)
{
    prepareClean (44100.0);
    tape.input = tape.inputRange = 12.0f;
    EXPECT_EQ (processAt (tape, 3.5f, 2, 0), 3.5f);
}

//==============================================================================
// Depth 0 puts the three taps at 15, 15.3 and 15.6 ms (661.5, 674.73 and 687.96 samples at
// 44.1 kHz, 300, 306 and 312 at 20 kHz), read just after writing, so an impulse returns one
// sample earlier than that. The taps are weighted per channel, averaged, smoothed by a 12 kHz
// one-pole (at rates below 26.7 kHz, by one at 0.45 of the rate) and saturated.
struct ChorusTapCase
{
    const char* name;
    int channels;
    int channel;
    std::array<double, 3> gains;
    double sampleRate = 44100.0;
};

class ChorusTaps : public testing::TestWithParam<ChorusTapCase>
{
};

TEST_P (ChorusTaps, ImpulseResponseAtDepthZero)
{
    const auto& param = GetParam();
    auto chorus = std::make_unique<ChorusModule>();
    const auto rate = param.sampleRate;
    chorus->prepare (specFor (rate, param.channels));
    chorus->mix = chorus->mixRange = 100.0f;
    chorus->depth = chorus->depthRange = 0.0f;

    constexpr int length = 760;
    constexpr double amplitude = 0.5;
    std::vector<float> out ((size_t) length);
    for (int n = 0; n < length; ++n)
    {
        const auto x = n == 0 ? (float) amplitude : 0.0f;
        for (int ch = 0; ch < param.channels; ++ch)
        {
            const auto y = processAt (*chorus, x, ch, n);
            if (ch == param.channel)
                out[(size_t) n] = y;
        }
    }

    const double lateness[] = { rate * 0.015 - 1.0, rate * 0.0153 - 1.0, rate * 0.0156 - 1.0 };
    const auto totalGain = param.gains[0] + param.gains[1] + param.gains[2];
    const auto coefficient = 1.0 - std::exp (-2.0 * pi * std::min (12000.0, 0.45 * rate) / rate);
    auto smoothed = 0.0;

    for (int n = 0; n < length; ++n)
    {
        auto sum = 0.0;
        for (size_t k = 0; k < 3; ++k)
            sum += param.gains[k] * amplitude * interpolationWeight (n, lateness[k]);

        smoothed += (sum / totalGain - smoothed) * coefficient;
        ASSERT_NEAR (out[(size_t) n], std::tanh (1.3 * smoothed) / 1.15, 2e-5) << "sample " << n;
    }
}

INSTANTIATE_TEST_SUITE_P (MonoAndStereo, ChorusTaps,
                          testing::Values (ChorusTapCase { "Mono", 1, 0, { 0.8, 0.3, 0.3 } },
                                           ChorusTapCase { "StereoLeft", 2, 0, { 0.8, 0.255, 0.21 } },
                                           ChorusTapCase { "StereoRight", 2, 1, { 0.56, 0.255, 0.3 } },
                                           ChorusTapCase { "MonoAt20kHz", 1, 0, { 0.8, 0.3, 0.3 }, 20000.0 }),
                          [] (const testing::TestParamInfo<ChorusTapCase>& testInfo)
                          { return std::string (testInfo.param.name); });

// A steady full-scale input settles at tanh(1.3) / 1.15, whatever the modulation.
TEST (ChorusModuleTest, SteadyFullScaleSettlesAtTheSaturatedLevel)
{
    auto chorus = std::make_unique<ChorusModule>();
    chorus->prepare (specFor (44100.0, 2));
    chorus->mix = chorus->mixRange = 100.0f;
    chorus->depth = chorus->depthRange = 100.0f;
    chorus->rate = chorus->rateRange = 5.0f;

    for (int n = 0; n < 3000; ++n)
    {
        const auto left = processAt (*chorus, 1.0f, 0, n);
        const auto right = processAt (*chorus, 1.0f, 1, n);
        if (n >= 2000)
        {
            ASSERT_NEAR (left, std::tanh (1.3) / 1.15, 1e-5);
            ASSERT_NEAR (right, std::tanh (1.3) / 1.15, 1e-5);
        }
    }
}

//==============================================================================
class FlangerModuleTest : public testing::Test
{
protected:
    void prepare (int channels)
    {
        flanger.prepare (specFor (44100.0, channels));
        flanger.mix = flanger.mixRange = 100.0f;
        flanger.depth = flanger.depthRange = 0.0f;
    }

    FlangerModule flanger;
};

// Depth 0 holds the delay at 5.05 ms (222.705 samples), read just after writing: the echo of an
// impulse lands 221.705 samples late, then the DC blocker lets it fall back by 0.995 a sample.
// The dry impulse stays at full level.
TEST_F (FlangerModuleTest, ImpulseGivesOneDcBlockedEcho)
{
    prepare (1);
    constexpr double amplitude = 0.5;
    constexpr int length = 1500;
    const auto out = runMono (flanger, impulse (length, (float) amplitude));

    const auto lateness = 5.05 / 1000.0 * 44100.0 - 1.0;
    auto previousTap = 0.0, blocked = 0.0;

    for (int n = 0; n < length; ++n)
    {
        const auto tap = amplitude * interpolationWeight (n, lateness);
        blocked = tap - previousTap + 0.995 * blocked;
        previousTap = tap;

        const auto expected = (n == 0 ? amplitude : 0.0) + blocked;
        ASSERT_NEAR (out[(size_t) n], expected, 1e-4) << "sample " << n;
    }

    EXPECT_GT (out[222], 0.3f);
    EXPECT_NEAR (out[600] / out[599], 0.995, 1e-4);
}

// The sign of the feedback sets the polarity of the second echo, one loop after the first.
TEST_F (FlangerModuleTest, FeedbackSignSetsTheCombPolarity)
{
    for (const auto feedback : { 0.95f, -0.95f })
    {
        prepare (1);
        flanger.feedback = flanger.feedbackRange = feedback;
        const auto out = runMono (flanger, impulse (600, 0.5f));

        auto strongest = 0.0f;
        for (int n = 440; n < 450; ++n)
            if (std::abs (out[(size_t) n]) > std::abs (strongest))
                strongest = out[(size_t) n];

        EXPECT_GT (std::abs (strongest), 0.2f) << "feedback " << feedback;
        EXPECT_EQ (strongest > 0.0f, feedback > 0.0f) << "feedback " << feedback;
    }
}

// Rate updates asked for from another thread while the audio thread processes land on the
// audio thread: the sound is exactly that of a run without them.
TEST_F (FlangerModuleTest, RateUpdateRequestsFromAnotherThreadLeaveTheSoundAlone)
{
    FlangerModule reference;
    for (auto* module : { &flanger, &reference })
    {
        module->prepare (specFor (44100.0, 2));
        module->mix = module->mixRange = 70.0f;
        module->depth = module->depthRange = 100.0f;
        module->rate = 3.0f;
        module->rateRange = 9.0f;
        module->feedback = module->feedbackRange = 0.6f;
    }

    std::atomic<bool> stop { false };
    std::thread parameterThread (
        [this, &stop]
        {
            while (! stop.load())
                flanger.requestLfoRateUpdate();
        });

    const auto input = whiteNoise (44100, 0.7f, 4);
    auto identical = true;
    for (int n = 0; n < (int) input.size(); ++n)
        for (int ch = 0; ch < 2; ++ch)
            identical = identical && processAt (flanger, input[(size_t) n], ch, n) ==
                                         processAt (reference, input[(size_t) n], ch, n);

    stop = true;
    parameterThread.join();
    EXPECT_TRUE (identical);
}

//==============================================================================
// At depth 0 and 44.1 kHz every all-pass stage has a = (1 - w) / (1 + w) with w = 200 / 22050.
// An impulse of 0.5 enters the chain as tanh(0.8 * 0.5); the next sample feeds 0.7 of the
// chain output back through the same tanh.
class PhaserModuleTest : public testing::Test
{
protected:
    std::vector<float> impulseResponse (float order)
    {
        phaser.prepare (specFor (44100.0, 1));
        phaser.mix = phaser.mixRange = 100.0f;
        phaser.depth = phaser.depthRange = 0.0f;
        phaser.order = order;
        return runMono (phaser, impulse (3, 0.5f));
    }

    PhaserModule phaser;
    const double w = 200.0 / 22050.0;
    const double a = (1.0 - w) / (1.0 + w);
    const double v0 = std::tanh (0.8 * 0.5);
};

TEST_F (PhaserModuleTest, FirstSamplesWithOneStage)
{
    const auto out = impulseResponse (1.0f);

    // y0 = -a v0; the stage then holds a y0 + v0 = v0 (1 - a^2).
    const auto y0 = -a * v0;
    const auto v1 = std::tanh (0.8 * 0.7 * y0);
    const auto y1 = v0 * (1.0 - a * a) - a * v1;

    EXPECT_NEAR (out[0], 0.5 + y0, 1e-6);
    EXPECT_NEAR (out[1], y1, 1e-6);
}

TEST_F (PhaserModuleTest, FirstSamplesWithTwoStages)
{
    const auto out = impulseResponse (2.0f);

    // Stage 1 sees -a v0 and gives a^2 v0; the stages then hold v0 (1 - a^2) and
    // a (a^2 v0) - a v0.
    const auto first = a * a * v0;
    const auto v1 = std::tanh (0.8 * 0.7 * first);
    const auto stage0 = v0 * (1.0 - a * a) - a * v1;
    const auto stage1 = (a * first - a * v0) - a * stage0;

    EXPECT_NEAR (out[0], 0.5 + first, 1e-6);
    EXPECT_NEAR (out[1], stage1, 1e-6);
}

// The second channel's LFO starts at its crest, so at full depth its first sample sees the top
// of the sweep: 4 kHz, or 0.45 of the rate where that lies lower (below 8.9 kHz).
TEST (PhaserSweep, TopOfTheSweepIsAtMostFortyFivePercentOfTheRate)
{
    for (const auto rate : { 44100.0, 8000.0, 4000.0 })
    {
        SCOPED_TRACE (std::to_string (rate) + " Hz");
        PhaserModule phaser;
        phaser.prepare (specFor (rate, 2));
        phaser.mix = phaser.mixRange = 100.0f;
        phaser.depth = phaser.depthRange = 100.0f;
        phaser.order = 1.0f;

        const auto w = std::min (4000.0, 0.45 * rate) / (rate / 2.0);
        const auto a = (1.0 - w) / (1.0 + w);
        processAt (phaser, 0.0f, 0, 0);
        EXPECT_NEAR (processAt (phaser, 0.5f, 1, 0), 0.5 - a * std::tanh (0.8 * 0.5), 1e-5);
    }
}

// The order counts whole stages: a fractional order runs as many stages as its whole part.
TEST_F (PhaserModuleTest, FractionalOrderIsTruncated)
{
    const auto two = impulseResponse (2.0f);
    const auto twoAndABit = impulseResponse (2.7f);
    const auto three = impulseResponse (3.0f);

    EXPECT_EQ (two, twoAndABit);
    EXPECT_NE (two, three);
}
} // namespace
