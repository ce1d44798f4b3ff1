// The gate, sidechain envelope, low-pass and high-pass modules, each driven directly with the
// positions the engine would hand it. Expected values are worked out here from the modules'
// formulas: one-pole envelopes, the stretched envelope recording with linear interpolation, the
// edge fades, and the analytic magnitude of the filter cascades.

#include "engine/modules/GateModule.h"
#include "engine/modules/HiPassModule.h"
#include "engine/modules/LoPassModule.h"
#include "engine/modules/SidechainModule.h"
#include "support/ModuleAdapter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

using moduletest::processBlockAt;
using moduletest::processOne;

namespace
{
constexpr double pi = 3.14159265358979323846;

juce::dsp::ProcessSpec specAt (double rate)
{
    return { rate, 512, 2 };
}

double gainOf (double decibels)
{
    return std::pow (10.0, decibels / 20.0);
}

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

// A deterministic noise sample in [-amplitude, amplitude].
float noiseAt (int i, float amplitude)
{
    auto x = static_cast<std::uint32_t> (i) * 2654435761u + 12345u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return amplitude * (static_cast<float> (x % 20001u) / 10000.0f - 1.0f);
}

template <typename Module>
float processAt (Module& module, float x, int channel, const PeriodPositions& p)
{
    return processOne (module, x, channel, p);
}

//==============================================================================
// Gate

// exp(-1 / (t · 0.001 · rate)), capped at 0.999; times under 0.1 ms count as 0.1 ms.
double onePole (double ms, double rate)
{
    return std::min (std::exp (-1.0 / (std::max (ms, 0.1) * 0.001 * rate)), 0.999);
}

class Gate : public testing::Test
{
protected:
    GateModule gate;

    void prepare (double rate, float attackMs = 1.0f, float releaseMs = 50.0f, float mix = 100.0f)
    {
        gate.attack = attackMs;
        gate.attackRange = attackMs;
        gate.release = releaseMs;
        gate.releaseRange = releaseMs;
        gate.mix = mix;
        gate.mixRange = mix;
        gate.prepare (specAt (rate));
    }

    float run (float x, int channel = 0) { return processOne (gate, x, channel, { 500, 1000, 500, 1000 }); }
};

TEST_F (Gate, EnvelopeOpensAndClosesWithItsOnePoleCoefficients)
{
    struct Case
    {
        float attackMs, releaseMs;
        double rate;
    };

    // Plain times, a time under the 0.1 ms floor, and times beyond the 0.999 cap.
    for (const auto c : { Case { 1.0f, 50.0f, 44100.0 }, Case { 0.5f, 0.2f, 48000.0 }, Case { 0.05f, 2.0f, 96000.0 },
                          Case { 30.0f, 5.0f, 44100.0 } })
    {
        SCOPED_TRACE (testing::Message() << "attack " << c.attackMs << " release " << c.releaseMs << " at " << c.rate);
        prepare (c.rate, c.attackMs, c.releaseMs);
        const auto attackCoefficient = onePole (c.attackMs, c.rate);
        const auto releaseCoefficient = onePole (c.releaseMs, c.rate);

        // Loud (-6 dB, above the -30 dB threshold): the envelope rises from 0 towards 1.
        double envelope = 0.0;
        for (int n = 0; n < 12; ++n)
        {
            envelope = 1.0 - std::pow (attackCoefficient, n + 1);
            EXPECT_NEAR (run (0.5f), 0.5 * envelope, 1.0e-5) << "loud sample " << n;
        }

        // Quiet (-60 dB): it falls back towards 0, and the wet signal with it.
        for (int n = 0; n < 12; ++n)
        {
            envelope *= releaseCoefficient;
            EXPECT_NEAR (run (0.001f), 0.001 * envelope, 1.0e-8) << "quiet sample " << n;
        }
    }
}

TEST_F (Gate, OpensOnlyForALevelStrictlyAboveTheThreshold)
{
    struct Case
    {
        float x, thresholdDb, inputDb;
        bool opens;
    };

    const Case cases[] = {
        { 0.11f, -20.0f, 0.0f, true },                                 // -19.2 dB
        { 0.09f, -20.0f, 0.0f, false },                                // -20.9 dB
        { 1.0f, 0.0f, 0.0f, false },                                   // level equal to the threshold counts as below
        { 1.0f, -0.01f, 0.0f, true },   { -1.0f, -0.01f, 0.0f, true }, // the magnitude is what counts
        { 0.05f, -20.0f, 12.0f, true },                                // the input gain raises the detected level
        { 0.0f, -80.0f, 0.0f, false },                                 // silence is -100 dB, below every threshold
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "x " << c.x << " threshold " << c.thresholdDb << " input " << c.inputDb);
        gate.threshold = c.thresholdDb;
        gate.thresholdRange = c.thresholdDb;
        gate.input = c.inputDb;
        gate.inputRange = c.inputDb;
        prepare (48000.0);

        const auto firstStep = 1.0 - onePole (1.0, 48000.0);
        const auto expected = c.opens ? c.x * gainOf (c.inputDb) * firstStep : 0.0;
        EXPECT_NEAR (run (c.x), expected, 1.0e-6);
    }
}

// Magnitudes within a hair of the threshold: the gate must decide exactly as the level
// 20 log10 |x| (in floats) compared with the threshold does, for every magnitude around the
// threshold's own, down to neighbouring floats.
TEST_F (Gate, DecidesMagnitudesCloseToTheThresholdExactlyByTheirLevel)
{
    prepare (48000.0);

    // Ordinary thresholds, one whose magnitude is not a round number, 0 dB, one above full scale,
    // and one between -160 dB (just above the 1e-8 floor) and the -100 dB of silence.
    for (const auto thresholdDb : { -80.0f, -30.0f, -17.37f, 0.0f, 12.5f, -120.0f })
    {
        SCOPED_TRACE (testing::Message() << "threshold " << thresholdDb);
        gate.threshold = thresholdDb;
        gate.thresholdRange = thresholdDb;

        const auto centre = static_cast<float> (gainOf (thresholdDb));
        std::vector<float> magnitudes;

        // Relative steps of 1e-5 out to 0.5 % on either side...
        for (int k = -500; k <= 500; ++k)
            magnitudes.push_back (static_cast<float> (centre * (1.0 + k * 1.0e-5)));

        // ...and every float within 100 of the threshold's own magnitude.
        auto below = centre, above = centre;
        for (int k = 0; k < 100; ++k)
        {
            below = std::nextafter (below, 0.0f);
            above = std::nextafter (above, 2.0f * centre);
            magnitudes.insert (magnitudes.end(), { below, above });
        }

        for (const auto m : magnitudes)
        {
            // From a closed gate, one sample opens it (a non-zero wet output) only if it is above.
            gate.reset();
            const auto opens = run (-m) != 0.0f;
            ASSERT_EQ (opens, 20.0f * std::log10 (m) > thresholdDb) << "magnitude " << m;
        }
    }

    // Silence counts as -100 dB: it opens a gate whose threshold is lower than that.
    gate.threshold = -120.0f;
    gate.thresholdRange = -120.0f;
    gate.reset();
    EXPECT_NE (run (1.0e-9f), 0.0f);
}

TEST_F (Gate, MixOffPassesTheInputBitForBitAndHoldsTheEnvelope)
{
    struct Case
    {
        float mix, mixRange, inputDb, outputDb;
    };

    // Mix 0 at both ends, a range within the glide tolerance, and a mix within 0.001 of 0, each
    // with gains that would otherwise change the sample.
    for (const auto c : { Case { 0.0f, 0.0f, 0.0f, 0.0f }, Case { 0.0f, 0.0f, 24.0f, -60.0f },
                          Case { 0.0f, 0.0005f, 12.0f, 12.0f }, Case { 0.0005f, 0.0005f, -6.0f, 6.0f } })
    {
        SCOPED_TRACE (testing::Message() << "mix " << c.mix << " to " << c.mixRange);
        gate.input = c.inputDb;
        gate.inputRange = c.inputDb;
        gate.output = c.outputDb;
        gate.outputRange = c.outputDb;
        prepare (48000.0, 1.0f, 50.0f, c.mix);
        gate.mixRange = c.mixRange;

        for (const auto x : { 0.3f, -0.7f, 3.0f, -5.0f, 1.0e-9f, 0.0f, 0.9f, 0.9f })
            EXPECT_TRUE (sameBits (run (x), x)) << x;

        // The envelope did not move: switched on now, the gate opens from closed.
        gate.input = 0.0f;
        gate.inputRange = 0.0f;
        gate.output = 0.0f;
        gate.outputRange = 0.0f;
        gate.mix = 100.0f;
        gate.mixRange = 100.0f;
        EXPECT_NEAR (run (0.5f), 0.5 * (1.0 - onePole (1.0, 48000.0)), 1.0e-6);
    }
}

TEST_F (Gate, MixesTheRawInputWithTheGainedWetPartWithoutClamping)
{
    struct Case
    {
        float x, inputDb, outputDb, mix;
    };

    const Case cases[] = {
        { 0.9f, 24.0f, 0.0f, 100.0f },                                 // far beyond full scale
        { 0.9f, 24.0f, -6.0f, 50.0f },                                 // output gain on the wet part only
        { 2.0f, 0.0f, 0.0f, 50.0f },                                   // the input is not clamped
        { -3.0f, -12.0f, 0.0f, 100.0f }, { 0.5f, 6.0f, 0.0f, 150.0f }, // a mix past 100 acts as 100
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "x " << c.x << " input " << c.inputDb << " output " << c.outputDb << " mix "
                                         << c.mix);
        gate.input = c.inputDb;
        gate.inputRange = c.inputDb;
        gate.output = c.outputDb;
        gate.outputRange = c.outputDb;
        gate.threshold = -80.0f;
        gate.thresholdRange = -80.0f;
        prepare (48000.0, 0.1f, 50.0f, c.mix);

        // Fully open after a few hundred samples with the fastest attack.
        for (int i = 0; i < 400; ++i)
            run (c.x);

        const auto k = std::min (static_cast<double> (c.mix), 100.0) / 100.0;
        const auto expected = (1.0 - k) * c.x + k * c.x * gainOf (c.inputDb) * gainOf (c.outputDb);
        EXPECT_NEAR (run (c.x), expected, 1.0e-5 * std::abs (expected));
    }
}

TEST_F (Gate, LeavesChannelsOtherThanTheFirstTwoAlone)
{
    prepare (48000.0);

    for (const auto channel : { 2, 5, -1 })
        for (int i = 0; i < 50; ++i)
            EXPECT_TRUE (sameBits (run (0.8f, channel), 0.8f)) << "channel " << channel;

    // Neither stereo envelope moved.
    const auto firstStep = 0.5 * (1.0 - onePole (1.0, 48000.0));
    EXPECT_NEAR (run (0.5f, 0), firstStep, 1.0e-6);
    EXPECT_NEAR (run (0.5f, 1), firstStep, 1.0e-6);
}

//==============================================================================
// Sidechain envelope

constexpr int fadeLength = 441; // 10 ms at 44100 Hz

double fadeOutGain (int position, int length)
{
    const auto into = (position - (length - fadeLength)) / static_cast<double> (fadeLength);
    return std::cos (std::clamp (into, 0.0, 1.0) * pi / 2.0);
}

// Quarter-sine in over the first 10 ms, else quarter-cosine out over the last 10 ms.
double fadeInOut (int position, int length)
{
    if (position < fadeLength)
        return std::sin (position / static_cast<double> (fadeLength) * pi / 2.0);

    return position > length - fadeLength ? fadeOutGain (position, length) : 1.0;
}

double fadeOut (int position, int length)
{
    return position > length - fadeLength ? fadeOutGain (position, length) : 1.0;
}

class Sidechain : public testing::Test
{
protected:
    SidechainModule sidechain;

    void SetUp() override
    {
        sidechain.mix = 100.0f;
        sidechain.mixRange = 100.0f;
        sidechain.vol = 0.0f;
        sidechain.volRange = 0.0f;
        sidechain.prepare (specAt (44100.0));
    }

    float run (float x, int slicePosition, int stutterLength, int refreshPosition, int refreshLength,
               bool playing = true)
    {
        return processOne (sidechain, x, 0, { slicePosition, stutterLength, refreshPosition, refreshLength }, 0,
                           playing);
    }

    // The recording stretched over a period of the given length and read cyclically, with
    // linear interpolation between its samples.
    double envelope (int shapeIndex, int position, int length) const
    {
        const auto& recording = sidechain.getShape (shapeIndex);
        const auto n = recording.getNumSamples();
        const auto t = n * static_cast<double> (position % length) / length;
        const auto i0 = static_cast<int> (std::floor (t));
        const auto f = t - i0;
        return (1.0 - f) * recording.getSample (0, i0) + f * recording.getSample (0, (i0 + 1) % n);
    }
};

TEST_F (Sidechain, MixOffPassesTheInputBitForBit)
{
    sidechain.input = 24.0f;
    sidechain.inputRange = 24.0f;
    sidechain.output = -24.0f;
    sidechain.outputRange = -24.0f;

    for (const auto mix : { 0.0f, 0.004f })
    {
        sidechain.mix = mix;
        sidechain.mixRange = mix;
        sidechain.prepare (specAt (44100.0));

        for (const auto x : { 0.3f, -0.7f, 3.0f, -5.0f, 0.0f })
            EXPECT_TRUE (sameBits (run (x, 9000, 30000, 9000, 90000), x)) << "mix " << mix << " x " << x;
    }
}

TEST_F (Sidechain, LowestVolumeIsSilence)
{
    sidechain.vol = -60.1f;
    sidechain.volRange = -60.1f;
    sidechain.prepare (specAt (44100.0));
    EXPECT_EQ (run (0.5f, 15000, 30000, 15000, 90000), 0.0f);

    // One step above it is a small gain, not silence.
    sidechain.vol = -60.0f;
    sidechain.volRange = -60.0f;
    sidechain.prepare (specAt (44100.0));
    const auto expected = 0.5 * envelope (0, 15000, 30000) * gainOf (-60.0);
    EXPECT_NEAR (run (0.5f, 15000, 30000, 15000, 90000), expected, 1.0e-7);
    EXPECT_GT (expected, 1.0e-5);
}

TEST_F (Sidechain, StretchesTheRecordingOverTheFollowedPeriod)
{
    struct Case
    {
        int followMode, shapeIndex;
        int slicePosition, stutterLength, refreshPosition, refreshLength;
        bool playing;
    };

    const Case cases[] = {
        // Follow "Stutter": the slice, faded in and out once.
        { 0, 0, 0, 30000, 50000, 90000, true },
        { 0, 0, 200, 30000, 50000, 90000, true },
        { 0, 0, 441, 30000, 50000, 90000, true },
        { 0, 0, 7777, 30000, 50000, 90000, true },
        { 0, 0, 15000, 30000, 1, 90000, true },
        { 0, 0, 29700, 30000, 50000, 90000, true },
        { 0, 0, 29999, 30000, 50000, 90000, true },
        { 0, 5, 19999558, 20000000, 0, 40000000, true }, // between the last recorded sample and the first
        // Follow "Refresh": the cycle, its end faded twice.
        { 1, 3, 1234, 30000, 0, 90000, true },
        { 1, 3, 1234, 30000, 300, 90000, true },
        { 1, 3, 29999, 30000, 45000, 90000, true },
        { 1, 3, 5, 30000, 89800, 90000, true },
        { 1, 3, 5, 30000, 89999, 90000, true },
        // Not playing: no envelope.
        { 0, 0, 15000, 30000, 50000, 90000, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "follow " << c.followMode << " slice " << c.slicePosition << " refresh "
                                         << c.refreshPosition << " playing " << c.playing);
        sidechain.followMode = c.followMode;
        sidechain.shape = static_cast<float> (c.shapeIndex);

        double expected = 0.5;
        if (c.playing)
            expected *= c.followMode == 0 ? envelope (c.shapeIndex, c.slicePosition, c.stutterLength)
                                          : envelope (c.shapeIndex, c.refreshPosition, c.refreshLength);
        expected *= c.followMode == 0
                        ? fadeInOut (c.slicePosition, c.stutterLength)
                        : fadeInOut (c.refreshPosition, c.refreshLength) * fadeOut (c.refreshPosition, c.refreshLength);

        EXPECT_NEAR (run (0.5f, c.slicePosition, c.stutterLength, c.refreshPosition, c.refreshLength, c.playing),
                     expected, 1.0e-5);
    }
}

// The envelope's period can be shorter than the position reached in it: the recording then
// repeats, position 10000 of a 10000-sample period reading where position 0 does.
TEST_F (Sidechain, ReadsTheRecordingCyclicallyPastTheEndOfItsPeriod)
{
    constexpr int envelopeLength = 10000;

    for (const auto position : { 9999, 10000, 10001, 15000, 29999, 123457 })
    {
        const auto expected = 0.5 * envelope (2, position, envelopeLength);
        const auto got = 0.5f * sidechain.envelopeAt (2, true, position, envelopeLength);
        EXPECT_NEAR (got, expected, 1.0e-5) << "position " << position;
    }
}

TEST_F (Sidechain, ShapeFourOverAHalfSecondSliceDucksThenHoldsFullGain)
{
    constexpr int sliceLength = 22050;
    sidechain.shape = 4.0f;

    int halfAt = -1, fullAt = -1;
    for (int p = 0; p < sliceLength - fadeLength; ++p)
    {
        const auto gain = run (1.0f, p, sliceLength, p, 4 * sliceLength);
        if (halfAt < 0 && gain >= 0.5f)
            halfAt = p;
        if (fullAt < 0 && gain >= 0.9999f)
            fullAt = p;
        if (fullAt >= 0)
        {
            ASSERT_GE (gain, 0.9999f) << "full gain holds until the fade-out, at " << p;
        }
    }

    // 105 ms and 257 ms of the recording, halved; 2 ms of the recording is 22 samples here.
    EXPECT_NEAR (halfAt, 2315, 23);
    EXPECT_NEAR (fullAt, 5667, 23);
}

TEST_F (Sidechain, TruncatesTheShapeIndexAndLimitsItToTheSevenRecordings)
{
    struct Case
    {
        float shape;
        int index;
    };

    for (const auto c :
         { Case { 6.9f, 6 }, Case { 4.99f, 4 }, Case { 0.999f, 0 }, Case { -2.0f, 0 }, Case { 11.0f, 6 } })
    {
        sidechain.shape = c.shape;

        for (const auto p : { 600, 5000, 12000, 25000 })
        {
            const auto expected = 0.5 * envelope (c.index, p, 30000);
            EXPECT_NEAR (run (0.5f, p, 30000, p, 90000), expected, 1.0e-5) << "shape " << c.shape << " at " << p;
        }
    }
}

TEST_F (Sidechain, AFollowChangeRestartsTheRampsOnTheAudioThreadBeforeItsNextSample)
{
    // A volume change alone glides: the ramp takes 2205 calls to get there.
    sidechain.vol = -40.0f;
    sidechain.volRange = -40.0f;
    const auto gliding = run (0.5f, 15000, 30000, 45000, 90000);
    EXPECT_NEAR (gliding, 0.5 * envelope (0, 15000, 30000) * gainOf (-40.0 / 2205.0), 1.0e-6);

    // The follow change arrives from another thread; the volume moves again after it.
    std::thread parameterThread (
        [this]
        {
            sidechain.followMode = 1;
            sidechain.requestReset();
        });
    parameterThread.join();
    sidechain.vol = -20.0f;
    sidechain.volRange = -20.0f;

    // The reset happens at the next sample, so the ramp jumps to the volume as it is now (had
    // it run on the other thread, the ramp would start from -40 dB).
    EXPECT_NEAR (run (0.5f, 15000, 30000, 45000, 90000), 0.5 * envelope (0, 45000, 90000) * gainOf (-20.0), 1.0e-6);

    // Once only: the next change glides again.
    sidechain.vol = 0.0f;
    sidechain.volRange = 0.0f;
    EXPECT_NEAR (run (0.5f, 15000, 30000, 45001, 90000),
                 0.5 * envelope (0, 45001, 90000) * gainOf (-20.0 + 20.0 / 2205.0), 1.0e-6);
}

//==============================================================================
// Low-pass and high-pass

enum class StageDesign
{
    butterworth,
    fixedQ,
    firstOrder
};

// The stages after the resonant first one, for each slope.
std::array<StageDesign, 3> stagesForSlope (int slope)
{
    using S = StageDesign;
    switch (slope)
    {
        case 1:
            return { S::firstOrder, S::butterworth, S::butterworth };
        case 2:
            return { S::fixedQ, S::butterworth, S::butterworth };
        case 3:
            return { S::fixedQ, S::firstOrder, S::butterworth };
        case 4:
            return { S::fixedQ, S::fixedQ, S::fixedQ };
        default:
            return { S::butterworth, S::butterworth, S::butterworth };
    }
}

// Magnitude of the bilinear-transformed cascade: at the digital frequency, the prewarped analog
// frequency relative to the cut-off is tan(pi f / rate) / tan(pi fc / rate).
double analyticMagnitude (bool highPass, int slope, double q, double cutoff, double frequency, double rate)
{
    const auto omega = std::tan (pi * frequency / rate) / std::tan (pi * cutoff / rate);
    const auto secondOrder = [&] (double stageQ)
    {
        const auto denominator = std::sqrt (std::pow (1.0 - omega * omega, 2.0) + std::pow (omega / stageQ, 2.0));
        return (highPass ? omega * omega : 1.0) / denominator;
    };
    const auto firstOrder = [&] { return (highPass ? omega : 1.0) / std::sqrt (1.0 + omega * omega); };

    auto magnitude = secondOrder (q);
    for (const auto design : stagesForSlope (slope))
        magnitude *= design == StageDesign::firstOrder ? firstOrder()
                     : design == StageDesign::fixedQ   ? secondOrder (0.707)
                                                       : secondOrder (1.0 / std::sqrt (2.0));
    return magnitude;
}

template <typename Module>
void preparePassFilter (Module& module, double rate, float freq, float q, float slope, float mix = 100.0f)
{
    module.freq = freq;
    module.freqRange = freq;
    module.q = q;
    module.qRange = q;
    module.slope = slope;
    module.mix = mix;
    module.mixRange = mix;
    module.prepare (specAt (rate));
}

template <typename Fn>
auto withPassFilter (bool highPass, Fn&& fn)
{
    if (highPass)
    {
        HiPassModule module;
        return fn (module);
    }

    LoPassModule module;
    return fn (module);
}

double measuredGain (bool highPass, double rate, float cutoff, float q, int slope, double frequency, float amplitude)
{
    return withPassFilter (highPass,
                           [&] (auto& module)
                           {
                               preparePassFilter (module, rate, cutoff, q, static_cast<float> (slope));
                               return testsupport::steadySineGain (
                                   [&module] (float x) {
                                       return processOne (module, x, 0, { 0, 1000, 0, 1000 });
                                   },
                                   frequency, rate, amplitude);
                           });
}

const char* nameOf (bool highPass)
{
    return highPass ? "high-pass" : "low-pass";
}

TEST (PassFilter, SteadySineGainFollowsTheCascadeMagnitudeForEverySlope)
{
    constexpr double rate = 48000.0;
    constexpr float cutoff = 1000.0f;

    for (const auto highPass : { false, true })
        for (int slope = 0; slope <= 4; ++slope)
            for (const auto ratio : { 0.5, 0.8, 1.0, 1.25, 2.0 })
            {
                SCOPED_TRACE (testing::Message()
                              << nameOf (highPass) << " slope " << slope << " at " << ratio << " fc");
                const auto expected = analyticMagnitude (highPass, slope, 0.707, cutoff, cutoff * ratio, rate);
                EXPECT_NEAR (measuredGain (highPass, rate, cutoff, 0.707f, slope, cutoff * ratio, 0.1f), expected,
                             0.015 * expected);
            }

    // The resonance belongs to the first stage alone.
    for (const auto highPass : { false, true })
        for (const auto q : { 0.3f, 2.5f, 6.0f })
        {
            SCOPED_TRACE (testing::Message() << nameOf (highPass) << " Q " << q);
            const auto expected = analyticMagnitude (highPass, 3, q, cutoff, cutoff, rate);
            EXPECT_NEAR (measuredGain (highPass, rate, cutoff, q, 3, cutoff, 0.05f), expected, 0.015 * expected);
        }
}

TEST (PassFilter, LimitsCutOffAndResonanceBeforeTuning)
{
    struct Case
    {
        double rate;
        float freq, q;
        double cutoff, resonance;
    };

    const Case cases[] = {
        { 32000.0, 18000.0f, 0.707f, 14400.0, 0.707 }, // 0.45 of the rate, below Nyquist
        { 22050.0, 20000.0f, 0.707f, 9922.5, 0.707 },  { 8000.0, 5000.0f, 0.707f, 3600.0, 0.707 },
        { 8000.0, 5.0f, 0.707f, 20.0, 0.707 }, // raised to 20 Hz
        { 48000.0, 1000.0f, 40.0f, 1000.0, 18.0 },     { 48000.0, 1000.0f, 0.01f, 1000.0, 0.1 },
    };

    for (const auto highPass : { false, true })
        for (const auto& c : cases)
            for (const auto ratio : { 0.8, 1.0 })
            {
                SCOPED_TRACE (testing::Message() << nameOf (highPass) << " " << c.freq << " Hz, Q " << c.q << " at "
                                                 << c.rate << " Hz, probed at " << ratio << " fc");
                const auto expected = analyticMagnitude (highPass, 0, c.resonance, c.cutoff, c.cutoff * ratio, c.rate);
                EXPECT_NEAR (measuredGain (highPass, c.rate, c.freq, c.q, 0, c.cutoff * ratio, 0.01f), expected,
                             0.015 * expected);
            }
}

TEST (PassFilter, SteadyLevelsPassTheSoftShaper)
{
    // Above two thirds of full scale: s (1.5 |v| - 0.5 |v|³), turning over past the square root
    // of 3; the result is clamped.
    const auto shaped = [] (double v)
    {
        const auto a = std::abs (v);
        const auto w = a <= 0.667 ? v : (v < 0.0 ? -1.0 : 1.0) * (1.5 * a - 0.5 * a * a * a);
        return std::clamp (w, -1.0, 1.0);
    };

    struct Case
    {
        float x, inputDb;
    };

    for (const auto c : { Case { 0.5f, 0.0f }, Case { 0.9f, 0.0f }, Case { -0.9f, 0.0f }, Case { 1.0f, 3.0f },
                          Case { 1.0f, 6.0206f }, Case { 5.0f, 0.0f } })
    {
        SCOPED_TRACE (testing::Message() << "level " << c.x << " input " << c.inputDb);
        const auto v = std::clamp (static_cast<double> (c.x), -1.0, 1.0) * gainOf (c.inputDb);

        // The low-pass passes the steady level whole; the high-pass removes it.
        for (const auto highPass : { false, true })
        {
            const auto last = withPassFilter (highPass,
                                              [&] (auto& module)
                                              {
                                                  module.input = c.inputDb;
                                                  module.inputRange = c.inputDb;
                                                  preparePassFilter (module, 48000.0, 1000.0f, 0.707f, 0.0f);

                                                  float y = 0.0f;
                                                  for (int i = 0; i < 24000; ++i)
                                                      y = processOne (module, c.x, 0, { 0, 1000, 0, 1000 });
                                                  return y;
                                              });
            EXPECT_NEAR (last, highPass ? 0.0 : shaped (v), 2.0e-3) << nameOf (highPass);
        }
    }
}

TEST (PassFilter, MixOffAppliesOnlyTheGainsAndLeavesTheFiltersStill)
{
    struct Case
    {
        float inputDb, inputRangeDb, outputDb, outputRangeDb, x;
    };

    const Case cases[] = {
        { 6.0f, -6.0f, 3.0f, -20.0f, 0.2f },
        { 0.0f, 0.0f, 0.0f, 0.0f, 3.0f }, // the input is clamped first
        { 0.0f, 12.0f, -24.0f, 0.0f, -2.0f },
    };

    for (const auto highPass : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << nameOf (highPass) << " input " << c.inputDb << "/" << c.inputRangeDb
                                             << " output " << c.outputDb << "/" << c.outputRangeDb << " x " << c.x);

            // Halfway through the followed slice; only the low-pass glides its input gain, and
            // with the mix off neither glides its output gain.
            const auto inputDb = highPass ? c.inputDb : 0.5 * (c.inputDb + c.inputRangeDb);
            const auto expected = std::clamp (
                std::clamp (static_cast<double> (c.x), -1.0, 1.0) * gainOf (inputDb) * gainOf (c.outputDb), -1.0, 1.0);

            withPassFilter (highPass,
                            [&] (auto& module)
                            {
                                module.input = c.inputDb;
                                module.inputRange = c.inputRangeDb;
                                module.output = c.outputDb;
                                module.outputRange = c.outputRangeDb;
                                preparePassFilter (module, 48000.0, 1000.0f, 0.707f, 2.0f, 0.0f);
                                module.freqRange = 5000.0f;

                                for (int i = 0; i < 200; ++i)
                                    EXPECT_NEAR (processOne (module, c.x, 0, { 500, 1000, 0, 1000 }), expected,
                                                 1.0e-6 * std::max (1.0, std::abs (expected)));

                                // Switched on now, it sounds as one that never ran.
                                using Module = std::decay_t<decltype (module)>;
                                Module fresh;
                                for (auto* m : { &module, &fresh })
                                {
                                    m->input = 0.0f;
                                    m->inputRange = 0.0f;
                                    m->output = 0.0f;
                                    m->outputRange = 0.0f;
                                    m->mix = 100.0f;
                                    m->mixRange = 100.0f;
                                }
                                preparePassFilter (fresh, 48000.0, 1000.0f, 0.707f, 2.0f);
                                fresh.freqRange = 5000.0f;

                                for (int i = 0; i < 500; ++i)
                                {
                                    const auto x = noiseAt (i, 0.3f);
                                    ASSERT_TRUE (sameBits (processOne (module, x, 0, { i % 1000, 1000, 0, 1000 }),
                                                           processOne (fresh, x, 0, { i % 1000, 1000, 0, 1000 })));
                                }
                            });
        }
}

TEST (PassFilter, OnlyTheLowPassGlidesItsGains)
{
    for (const auto highPass : { false, true })
        for (const auto gainIsInput : { true, false })
        {
            SCOPED_TRACE (testing::Message() << nameOf (highPass) << (gainIsInput ? " input" : " output"));
            withPassFilter (highPass,
                            [&] (auto& steady)
                            {
                                using Module = std::decay_t<decltype (steady)>;
                                Module gliding;
                                preparePassFilter (steady, 48000.0, 2000.0f, 0.707f, 2.0f);
                                preparePassFilter (gliding, 48000.0, 2000.0f, 0.707f, 2.0f);
                                (gainIsInput ? gliding.inputRange : gliding.outputRange) = -12.0f;

                                // Halfway through the slice a glide of -12 dB stands at -6 dB.
                                const auto expectedRatio = highPass ? 1.0 : gainOf (-6.0);

                                for (int i = 0; i < 400; ++i)
                                {
                                    const auto x = 0.05f * static_cast<float> (std::sin (0.3 * i));
                                    const auto a = processOne (steady, x, 0, { 500, 1000, 0, 1000 });
                                    const auto b = processOne (gliding, x, 0, { 500, 1000, 0, 1000 });
                                    EXPECT_NEAR (b, a * expectedRatio, 1.0e-4 * std::abs (a) + 1.0e-7);
                                }
                            });
        }
}

TEST (PassFilter, ChannelsShareTheTwoCascadesByTheirLowestBit)
{
    for (const auto highPass : { false, true })
    {
        SCOPED_TRACE (nameOf (highPass));
        withPassFilter (
            highPass,
            [&] (auto& reference)
            {
                using Module = std::decay_t<decltype (reference)>;
                Module upper, negative;

                for (auto* m : { &reference, &upper, &negative })
                {
                    preparePassFilter (*m, 48000.0, 500.0f, 2.0f, 1.0f);
                    m->freqRange = 4000.0f;
                }

                for (int i = 0; i < 2000; ++i)
                {
                    const auto x = noiseAt (i, 0.4f);
                    const auto position = (i / 2) % 1000;
                    const auto expected = processOne (reference, x, i % 2, { position, 1000, 0, 1000 });
                    ASSERT_TRUE (sameBits (processOne (upper, x, 2 + i % 2, { position, 1000, 0, 1000 }), expected));
                    ASSERT_TRUE (sameBits (processOne (negative, x, i % 2 - 2, { position, 1000, 0, 1000 }), expected));
                }
            });
    }
}

// Whatever a filter remembers from before a new preparation (its state, the tuning it last
// worked out) must not leak past it: prepared again at another rate it behaves, sample for
// sample, as one freshly prepared at that rate.
TEST (PassFilter, PreparedAgainAtANewRateItBehavesAsAFreshOne)
{
    for (const auto highPass : { false, true })
    {
        SCOPED_TRACE (nameOf (highPass));
        withPassFilter (highPass,
                        [&] (auto& used)
                        {
                            auto fresh = used;
                            preparePassFilter (used, 44100.0, 3000.0f, 2.0f, 3.0f);

                            for (int i = 0; i < 500; ++i)
                                processOne (used, noiseAt (i, 0.5f), i & 1, { 0, 1000, 0, 1000 });

                            preparePassFilter (used, 96000.0, 3000.0f, 2.0f, 3.0f);
                            preparePassFilter (fresh, 96000.0, 3000.0f, 2.0f, 3.0f);

                            for (int i = 0; i < 500; ++i)
                            {
                                const auto x = noiseAt (i + 500, 0.5f);
                                ASSERT_TRUE (sameBits (processOne (used, x, i & 1, { 0, 1000, 0, 1000 }),
                                                       processOne (fresh, x, i & 1, { 0, 1000, 0, 1000 })))
                                    << "sample " << i;
                            }
                        });
    }
}

TEST (PassFilter, ASlopeChangeAloneIsHeardOnlyAfterAReset)
{
    for (const auto highPass : { false, true })
    {
        SCOPED_TRACE (nameOf (highPass));
        withPassFilter (highPass,
                        [&] (auto& module)
                        {
                            using Module = std::decay_t<decltype (module)>;
                            Module unchanged, preparedSteep;
                            preparePassFilter (module, 48000.0, 1500.0f, 0.707f, 2.0f);
                            preparePassFilter (unchanged, 48000.0, 1500.0f, 0.707f, 2.0f);
                            preparePassFilter (preparedSteep, 48000.0, 1500.0f, 0.707f, 4.0f);

                            module.slope = 4.0f;
                            for (int i = 0; i < 1000; ++i)
                            {
                                const auto x = noiseAt (i, 0.4f);
                                ASSERT_TRUE (sameBits (processOne (module, x, 0, { 0, 1000, 0, 1000 }),
                                                       processOne (unchanged, x, 0, { 0, 1000, 0, 1000 })));
                            }

                            module.reset();
                            for (int i = 0; i < 1000; ++i)
                            {
                                const auto x = noiseAt (i, 0.4f);
                                ASSERT_TRUE (sameBits (processOne (module, x, 0, { 0, 1000, 0, 1000 }),
                                                       processOne (preparedSteep, x, 0, { 0, 1000, 0, 1000 })));
                            }
                        });
    }
}

// The stage designs share the tangent of the cut-off; what they make from it must be the
// framework's array makers' coefficients, bit for bit, so that sharing changes no output.
TEST (PassFilter, StageDesignsFromTheSharedTangentAreTheFrameworkMakersOwn)
{
    using Makers = juce::dsp::IIR::ArrayCoefficients<float>;
    constexpr auto lowPass = PassFilterKind::lowPass;
    constexpr auto highPass = PassFilterKind::highPass;

    const auto same = [] (const auto& a, const auto& b) { return std::memcmp (a.data(), b.data(), sizeof (a)) == 0; };

    for (const auto rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        for (float f = 20.0f; f < static_cast<float> (rate) * 0.45f; f *= 1.0137f)
        {
            SCOPED_TRACE (testing::Message() << f << " Hz at " << rate);
            const auto tangent = passfilter::designTangent (rate, f);

            for (const auto q : { 0.1f, 0.5f, 0.707f, passfilter::butterworthResonance, 1.0f, 3.3f, 18.0f })
            {
                ASSERT_TRUE (
                    same (passfilter::secondOrderDesign<lowPass> (tangent, q), Makers::makeLowPass (rate, f, q)));
                ASSERT_TRUE (
                    same (passfilter::secondOrderDesign<highPass> (tangent, q), Makers::makeHighPass (rate, f, q)));
            }

            ASSERT_TRUE (same (passfilter::secondOrderDesign<lowPass> (tangent, passfilter::butterworthResonance),
                               Makers::makeLowPass (rate, f)));
            ASSERT_TRUE (same (passfilter::secondOrderDesign<highPass> (tangent, passfilter::butterworthResonance),
                               Makers::makeHighPass (rate, f)));
            ASSERT_TRUE (
                same (passfilter::firstOrderDesign<lowPass> (tangent), Makers::makeFirstOrderLowPass (rate, f)));
            ASSERT_TRUE (
                same (passfilter::firstOrderDesign<highPass> (tangent), Makers::makeFirstOrderHighPass (rate, f)));
        }
}

// The two cascades as the framework's own filters run them: coefficient objects made by the
// allocating makers and assigned in place, both cascades retuned together on every retune, each
// stage restarting from a clear state when its order changes. One pair of ramps serves both
// channels and moves on every call, as the module's does.
class FrameworkCascade
{
public:
    FrameworkCascade (bool isHighPass, double sampleRate, float freq, float q, int slope)
        : highPass (isHighPass), rate (sampleRate)
    {
        for (auto& chain : chains)
            for (auto& stage : chain)
                stage.coefficients = secondOrder (freq);

        tune (freq, q, slope);

        for (auto& chain : chains)
            for (auto& stage : chain)
                stage.reset();

        const auto steps = static_cast<int> (std::floor (rate * 0.01));
        freqRamp.reset (steps);
        qRamp.reset (steps);
        freqRamp.setCurrentAndTargetValue (freq);
        qRamp.setCurrentAndTargetValue (q);
        lastFreq = freq;
        lastQ = q;
    }

    float process (float x, int channel, float freq, float q, int slope)
    {
        freqRamp.setTargetValue (freq);
        qRamp.setTargetValue (q);
        const auto f = freqRamp.getNextValue();
        const auto r = qRamp.getNextValue();

        if (std::abs (f - lastFreq) > 0.1f || std::abs (r - lastQ) > 0.001f)
        {
            tune (f, r, slope);
            lastFreq = f;
            lastQ = r;
        }

        for (auto& stage : chains[static_cast<size_t> (channel)])
            x = stage.processSample (x);

        return x;
    }

private:
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    using Filter = juce::dsp::IIR::Filter<float>;

    Coefficients::Ptr secondOrder (float f, float q = 0.0f) const
    {
        if (q <= 0.0f)
            return highPass ? Coefficients::makeHighPass (rate, f) : Coefficients::makeLowPass (rate, f);
        return highPass ? Coefficients::makeHighPass (rate, f, q) : Coefficients::makeLowPass (rate, f, q);
    }

    Coefficients::Ptr firstOrder (float f) const
    {
        return highPass ? Coefficients::makeFirstOrderHighPass (rate, f)
                        : Coefficients::makeFirstOrderLowPass (rate, f);
    }

    void tune (float f, float q, int slope)
    {
        const auto designs = stagesForSlope (slope);

        for (auto& stages : chains)
        {
            for (auto& stage : stages)
                *stage.coefficients = *secondOrder (f);

            *stages[0].coefficients = *secondOrder (f, q);

            for (size_t i = 0; i < designs.size(); ++i)
            {
                if (designs[i] == StageDesign::firstOrder)
                    *stages[i + 1].coefficients = *firstOrder (f);
                else if (designs[i] == StageDesign::fixedQ)
                    *stages[i + 1].coefficients = *secondOrder (f, 0.707f);
            }
        }
    }

    bool highPass;
    double rate;
    std::array<std::array<Filter, 4>, 2> chains;
    juce::SmoothedValue<float> freqRamp, qRamp;
    float lastFreq = 0.0f, lastQ = 0.0f;
};

TEST (PassFilter, RetunesLikeTheFrameworkFilterAcrossOrderChanges)
{
    struct Step
    {
        float freq, q;
        int slope, frames;
    };

    // The ramps move for 480 calls after each change, retuning on every call. The slope changes
    // the order of stage 1 (second to first order and back) and of stage 2; the short steps
    // bring a new slope while the previous glide is still retuning.
    const Step steps[] = { { 1000.0f, 0.707f, 2, 300 }, { 1600.0f, 0.707f, 1, 100 }, { 1650.0f, 3.0f, 3, 100 },
                           { 900.0f, 3.0f, 3, 400 },    { 2500.0f, 1.0f, 0, 100 },   { 2400.0f, 1.0f, 4, 300 } };

    for (const auto highPass : { false, true })
    {
        SCOPED_TRACE (nameOf (highPass));
        withPassFilter (
            highPass,
            [&] (auto& module)
            {
                preparePassFilter (module, 48000.0, steps[0].freq, steps[0].q, static_cast<float> (steps[0].slope));
                FrameworkCascade reference (highPass, 48000.0, steps[0].freq, steps[0].q, steps[0].slope);
                int i = 0;

                for (const auto& step : steps)
                {
                    module.freq = step.freq;
                    module.freqRange = step.freq;
                    module.q = step.q;
                    module.qRange = step.q;
                    module.slope = static_cast<float> (step.slope);

                    for (int n = 0; n < step.frames; ++n, ++i)
                    {
                        // A stereo frame: both cascades run, each between two retunes.
                        for (const auto channel : { 0, 1 })
                        {
                            const auto x = noiseAt (2 * i + channel, 0.1f);
                            const auto expected = reference.process (x, channel, step.freq, step.q, step.slope);
                            ASSERT_NEAR (processOne (module, x, channel, { 0, 1000, 0, 1000 }), expected, 1.0e-6)
                                << "frame " << i << " channel " << channel;
                        }
                    }
                }
            });
    }
}

//==============================================================================
// All four modules

TEST (GateSidechainPass, SwitchedOnThroughTheProcessorTheyShapeTheSound)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, float>> parameters;
        double frequency;
        float amplitude;
        bool heard;
    };

    const Case cases[] = {
        { "gate below its threshold", { { "gateThreshold", -10.0f }, { "gateMix", 100.0f } }, 200.0, 0.1f, false },
        { "gate above its threshold", { { "gateThreshold", -30.0f }, { "gateMix", 100.0f } }, 200.0, 0.1f, true },
        { "sidechain at its lowest volume",
          { { "sidechainVol", -60.1f }, { "sidechainMix", 100.0f } },
          200.0,
          0.5f,
          false },
        { "low-pass far below the tone", { { "lopassFreq", 500.0f }, { "lopassMix", 100.0f } }, 5000.0, 0.5f, false },
        { "low-pass above the tone", { { "lopassFreq", 5000.0f }, { "lopassMix", 100.0f } }, 200.0, 0.5f, true },
        { "high-pass far above the tone", { { "hipassFreq", 5000.0f }, { "hipassMix", 100.0f } }, 200.0, 0.5f, false },
    };

    constexpr int blockSize = 512;
    constexpr int numBlocks = 24;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        testsupport::ProcessorHarness harness (48000.0, blockSize);
        // Each setting with its range twin, so nothing glides.
        for (const auto& [id, value] : c.parameters)
        {
            harness.set (id, value);
            harness.set (juce::String (id) + "Range", value);
        }

        const auto input = testsupport::sine (2, blockSize * numBlocks, c.frequency, 48000.0, c.amplitude);
        juce::AudioBuffer<float> output (input);

        for (int b = 0; b < numBlocks; ++b)
        {
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, b * blockSize, blockSize);
            harness.process (block);
        }

        ASSERT_TRUE (testsupport::allFinite (output));
        const auto tail = blockSize * numBlocks / 4;
        const auto level = testsupport::rms (output, 0, blockSize * numBlocks - tail, tail);
        const auto inputLevel = testsupport::rms (input, 0, blockSize * numBlocks - tail, tail);

        if (c.heard)
            EXPECT_GT (level, 0.5 * inputLevel);
        else
            EXPECT_LT (level, 1.0e-3 * inputLevel);
    }
}
} // namespace
