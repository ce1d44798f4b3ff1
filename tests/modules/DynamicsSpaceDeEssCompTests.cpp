// The de-esser's band split and reduction, and the compressor's curve and settled gain.

#include "modules/DynamicsSpaceHarness.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dynamicsspace;

//==============================================================================
namespace
{
class DeEssTest : public ::testing::Test
{
protected:
    void prepare (double rate, float frequency, float thresholdDb, int channels = 1)
    {
        deesser.freq = deesser.freqRange = frequency;
        deesser.threshold = deesser.thresholdRange = thresholdDb;
        deesser.mix = deesser.mixRange = 100.0f;
        deesser.prepare (specFor (rate, channels));
    }

    float process (float x, int channel = 0) { return processOne (deesser, x, channel, { 0, 1 << 30, 0, 1 << 30 }); }

    double sineGain (double frequency, double rate, float amplitude)
    {
        return testsupport::steadySineGain ([this] (float x) { return process (x); }, frequency, rate, amplitude);
    }

    DeEssModule deesser;
};
} // namespace

TEST_F (DeEssTest, WithoutReductionTheBandsSumToAFlatResponse)
{
    // Threshold 0 dB with a quiet signal: no reduction, and the Linkwitz-Riley low and high
    // bands add up to an all-pass.
    for (const auto frequency : { 100.0, 1000.0, 4800.0, 5200.0, 15000.0 })
    {
        prepare (48000.0, 5000.0f, 0.0f);
        EXPECT_NEAR (sineGain (frequency, 48000.0, 0.1f), 1.0, 1e-3) << frequency << " Hz";
    }
}

TEST_F (DeEssTest, HighBandAboveTheThresholdIsTurnedDownByAFourToOneSlope)
{
    struct Case
    {
        float thresholdDb, levelDb, expectedReductionDb;
    };

    // Reduction = (threshold - level) * 0.75 where the level is above the threshold, else 0.
    const Case cases[] = {
        { -50.0f, -30.0f, -15.0f }, { -40.0f, -30.0f, -7.5f }, { -10.0f, -6.0f, -3.0f },
        { -20.0f, -30.0f, 0.0f },   { 0.0f, -0.5f, 0.0f }, // a full-scale high band never reaches 0 dB
    };

    // A 12 kHz tone lies entirely in the high band of a 1 kHz crossover.
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("threshold " + std::to_string (c.thresholdDb) + " level " + std::to_string (c.levelDb));
        prepare (48000.0, 1000.0f, c.thresholdDb);
        const auto gain = sineGain (12000.0, 48000.0, decibelsToGain (c.levelDb));
        EXPECT_NEAR (20.0 * std::log10 (gain), c.expectedReductionDb, 0.3);
    }
}

TEST_F (DeEssTest, CrossoverStaysBelowHalfTheSampleRate)
{
    struct Case
    {
        double rate;
        float frequency;
    };

    const Case cases[] = { { 8000.0, 5000.0f },   { 8000.0, 10000.0f }, { 11025.0, 10000.0f }, { 16000.0, 10000.0f },
                           { 22050.0, 10000.0f }, { 44100.0, 1000.0f }, { 16000.0, 1000.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.rate) + " Hz rate, crossover " + std::to_string (c.frequency));
        prepare (c.rate, c.frequency, 0.0f);
        const auto gain = sineGain (c.rate / 10.0, c.rate, 0.1f);

        // Where the setting lies below 0.45 of the rate it is used as it is, otherwise the
        // crossover sits at 0.45 of the rate, well below half of it.
        const auto crossover = deesser.getCrossoverFrequency (0);
        EXPECT_LT (crossover, c.rate / 2.0);
        if (c.frequency < c.rate * 0.45)
            EXPECT_EQ (crossover, c.frequency);
        else
            EXPECT_FLOAT_EQ (crossover, static_cast<float> (c.rate * 0.45));

        // The bands still sum to an all-pass.
        EXPECT_NEAR (gain, 1.0, 1e-3);
    }
}

TEST_F (DeEssTest, CrossoverMovesLinearlyOverFiftyMilliseconds)
{
    prepare (48000.0, 1000.0f, -20.0f);
    deesser.freq = deesser.freqRange = 10000.0f;

    // 2400 steps at 48 kHz.
    process (0.0f);
    EXPECT_NEAR (deesser.getCrossoverFrequency (0), 1000.0f + 9000.0f / 2400.0f, 0.01f);

    for (int i = 1; i < 1200; ++i)
        process (0.0f);
    EXPECT_NEAR (deesser.getCrossoverFrequency (0), 5500.0f, 0.5f);

    for (int i = 1200; i < 2400; ++i)
        process (0.0f);
    EXPECT_EQ (deesser.getCrossoverFrequency (0), 10000.0f);
}

TEST_F (DeEssTest, RetuningOnlyWhenTheCrossoverMovesGivesTheSameOutput)
{
    // A second de-esser is detuned before every sample, so it must retune on every one; the
    // outputs of both must be identical, gliding or not.
    DeEssModule retuned;
    for (auto* m : { &deesser, &retuned })
    {
        m->freq = 2000.0f;
        m->freqRange = 9000.0f;
        m->threshold = -40.0f;
        m->thresholdRange = -10.0f;
        m->mix = m->mixRange = 100.0f;
        m->prepare (specFor (48000.0, 2));
    }

    const auto input = testsupport::noise (2, 6000, 0.6f);
    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        // First half glides over a 3000-sample slice, second half holds still.
        const auto position = std::min (i, 2999);
        for (int ch = 0; ch < 2; ++ch)
        {
            retuned.setCrossoverFrequency (ch, 1234.0f);
            const auto a = processOne (deesser, input.getSample (ch, i), ch, { position, 3000, 0, 1 << 30 });
            const auto b = processOne (retuned, input.getSample (ch, i), ch, { position, 3000, 0, 1 << 30 });
            ASSERT_EQ (a, b) << "sample " << i << " channel " << ch;
        }
    }
}

//==============================================================================
namespace
{
// The compressor's static curve, computed independently in double precision from its
// definition: unity below T, the exponential knee up to K = T + 2 dB, the ratio slope above.
struct ReferenceCurve
{
    ReferenceCurve (double threshold, double ratio) : thresholdDb (threshold), slope (1.0 / ratio)
    {
        t = std::pow (10.0, thresholdDb / 20.0);
        k = std::pow (10.0, (thresholdDb + kneeDb) / 20.0);

        double lo = 0.1, hi = 10000.0, h = 5.0;
        for (int i = 0; i < 15; ++i)
        {
            const auto slopeAtTop = h * k / (std::exp ((k - t) * h) * (t * h + 1.0) - 1.0);
            (slope > slopeAtTop ? hi : lo) = h;
            h = std::sqrt (hi * lo);
        }

        curvature = h;
        topDb = 20.0 * std::log10 ((1.0 - std::exp (-h * (k - t))) / h + t);
        makeup = std::pow (1.0 / gain (1.0), 0.6);
    }

    double gain (double x) const
    {
        if (x < t)
            return x;
        if (x < k)
            return t + (1.0 - std::exp (-(x - t) * curvature)) / curvature;
        return std::pow (10.0, (topDb + slope * (20.0 * std::log10 (x) - thresholdDb - kneeDb)) / 20.0);
    }

    static constexpr double kneeDb = 2.0;
    double thresholdDb, slope, t = 0, k = 0, curvature = 0, topDb = 0, makeup = 0;
};

class CompTest : public ::testing::Test
{
protected:
    void prepare (float thresholdDb, float ratio)
    {
        comp.threshold = comp.thresholdRange = thresholdDb;
        comp.ratio = comp.ratioRange = ratio;
        comp.thresholdGain = std::pow (10.0f, 0.05f * thresholdDb);
        comp.slope = 1.0f / ratio;
        comp.prepare (specFor (48000.0));
    }

    CompModule comp;
};
} // namespace

TEST_F (CompTest, StaticCurveAndMakeupGain)
{
    struct Case
    {
        float thresholdDb, ratio;
    };

    const Case cases[] = { { -12.0f, 4.0f }, { 0.0f, 4.0f },   { -12.0f, 1.0f }, { -60.0f, 20.0f },
                           { -30.0f, 2.0f }, { -6.0f, 10.0f }, { -40.0f, 8.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("threshold " + std::to_string (c.thresholdDb) + " ratio " + std::to_string (c.ratio));
        prepare (c.thresholdDb, c.ratio);
        const ReferenceCurve reference (c.thresholdDb, c.ratio);

        EXPECT_NEAR (comp.getKneeCurvature(), reference.curvature, reference.curvature * 1e-3);
        EXPECT_NEAR (comp.getKneeTopOutputDb(), reference.topDb, 1e-3);
        EXPECT_NEAR (comp.getMakeupGain(), reference.makeup, reference.makeup * 1e-3);

        for (const auto x : { 0.5 * reference.t, 0.999 * reference.t, (reference.t + reference.k) / 2.0, reference.k,
                              2.0 * reference.k, 1.0 })
            EXPECT_NEAR (comp.computeGain ((float) x), reference.gain (x), reference.gain (x) * 1e-3) << "level " << x;
    }
}

TEST_F (CompTest, WorkedCurveValues)
{
    prepare (-12.0f, 4.0f);
    EXPECT_NEAR (comp.getKneeCurvature(), 22.9f, 0.05f);
    EXPECT_NEAR (comp.getKneeTopOutputDb(), -10.90f, 0.01f);
    EXPECT_NEAR (comp.computeGain (1.0f), 0.380f, 0.001f);
    EXPECT_NEAR (comp.getMakeupGain(), 1.787f, 0.001f);

    prepare (0.0f, 4.0f);
    EXPECT_NEAR (comp.computeGain (1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR (comp.getMakeupGain(), 1.0f, 1e-6f);

    prepare (-12.0f, 1.0f);
    EXPECT_NEAR (comp.getKneeCurvature(), 0.1f, 0.001f);
    EXPECT_NEAR (comp.getMakeupGain(), 1.0004f, 0.0001f);

    prepare (-60.0f, 20.0f);
    EXPECT_NEAR (comp.getMakeupGain(), 49.0f, 0.1f);
}

TEST_F (CompTest, SettledOutputForDcInput)
{
    struct Case
    {
        float thresholdDb, ratio, level, mix, inputDb, outputDb;
    };

    // Once settled, the gain is the curve's request v = curve(u) / u, blended by the mix and
    // raised by the make-up gain: out = gain(output) * (v * mix * makeup + 1 - mix) * u.
    const Case cases[] = {
        { -12.0f, 4.0f, 0.1f, 100.0f, 0.0f, 0.0f },  // below the threshold: only the make-up
        { -12.0f, 4.0f, 0.5f, 100.0f, 0.0f, 0.0f },  // above the knee
        { -12.0f, 4.0f, 0.27f, 100.0f, 0.0f, 0.0f }, // inside the knee
        { -30.0f, 2.0f, 0.3f, 50.0f, 0.0f, 0.0f },   { -20.0f, 8.0f, 0.45f, 100.0f, 6.0f, -6.0f },
        { -6.0f, 10.0f, -0.8f, 25.0f, 0.0f, -3.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("threshold " + std::to_string (c.thresholdDb) + " level " + std::to_string (c.level));
        prepare (c.thresholdDb, c.ratio);
        comp.mix = comp.mixRange = c.mix;
        comp.input = comp.inputRange = c.inputDb;
        comp.output = comp.outputRange = c.outputDb;

        std::array<float, 2> last {};
        for (int i = 0; i < 24000; ++i)
            for (int ch = 0; ch < 2; ++ch)
                last[(size_t) ch] = processOne (comp, c.level, ch, { 0, 1 << 30, 0, 1 << 30 });

        const ReferenceCurve reference (c.thresholdDb, c.ratio);
        const auto g = c.level * std::pow (10.0, c.inputDb / 20.0);
        const auto u = std::abs (g);
        const auto v = reference.gain (u) / u;
        const auto share = c.mix / 100.0;
        const auto expected = std::clamp (
            std::pow (10.0, c.outputDb / 20.0) * (v * share * reference.makeup + 1.0 - share) * g, -1.0, 1.0);

        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (last[(size_t) ch], expected, std::abs (expected) * 1e-3) << "channel " << ch;
    }
}

TEST_F (CompTest, CurveSearchedOnlyWhenItsInputsChangeGivesTheSameOutput)
{
    // A second compressor has its curve recomputed for other settings before every sample, so
    // it must compute afresh on every one; both outputs must be identical. First everything
    // glides, then only the attack (the curve stays, its coefficient moves), then nothing.
    struct Case
    {
        const char* name;
        float thresholdRange, ratioRange, attackRange;
        float detunedAttack, detunedRatio, detunedThreshold;
    };

    const Case cases[] = {
        { "all gliding", -40.0f, 12.0f, 30.0f, 50.0f, 3.0f, -30.0f },
        { "attack gliding", -12.0f, 4.0f, 30.0f, 50.0f, 4.0f, -12.0f },
        { "steady", -12.0f, 4.0f, 1.0f, 50.0f, 3.0f, -30.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CompModule searched;
        for (auto* m : { &comp, &searched })
        {
            m->threshold = -12.0f;
            m->thresholdRange = c.thresholdRange;
            m->ratio = 4.0f;
            m->ratioRange = c.ratioRange;
            m->attack = 1.0f;
            m->attackRange = c.attackRange;
            m->release = 100.0f;
            m->releaseRange = 400.0f;
            m->mix = m->mixRange = 100.0f;
            m->prepare (specFor (48000.0));
        }

        const auto input = testsupport::noise (2, 6000, 0.9f);
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            const auto position = std::min (i, 2999);
            for (int ch = 0; ch < 2; ++ch)
            {
                searched.updateKnee (c.detunedAttack, c.detunedRatio, c.detunedThreshold);
                const auto a = processOne (comp, input.getSample (ch, i), ch, { 0, 1 << 30, position, 3000 });
                const auto b = processOne (searched, input.getSample (ch, i), ch, { 0, 1 << 30, position, 3000 });
                ASSERT_EQ (a, b) << "sample " << i << " channel " << ch;
            }
        }
    }
}

namespace
{
// The plain 15-step geometric bisection for the knee's curvature, in single precision.
float plainCurvatureSearch (float ratio, float thresholdDb)
{
    const auto t = std::pow (10.0f, thresholdDb * 0.05f);
    const auto k = std::pow (10.0f, (2.0f + thresholdDb) * 0.05f);
    const auto slope = 1.0f / ratio;
    float lo = 0.1f, hi = 10000.0f, h = 5.0f;

    for (int step = 0; step < 15; ++step)
    {
        const auto s = h * k / (std::exp ((k - t) * h) * (t * h + 1.0f) - 1.0f);
        (slope > s ? hi : lo) = h;
        h = std::sqrt (hi * lo);
    }
    return h;
}
} // namespace

TEST_F (CompTest, SearchFollowingEarlierSearchesEndsWhereAPlainSearchEnds)
{
    // The curvature search starts out along the previous search's path; small glides keep most
    // of it, jumps across the range keep little. Either way the result must be bit for bit that
    // of the plain 15-step geometric bisection, and the make-up that of a module searching once.
    comp.prepare (specFor (48000.0));
    juce::Random random (3);

    for (int i = 0; i < 3000; ++i)
    {
        const auto jump = i % 100 == 0;
        const auto thresholdDb = jump ? -60.0f * random.nextFloat() : -30.0f + 20.0f * std::sin ((float) i * 0.01f);
        const auto ratio = jump ? 1.0f + 19.0f * random.nextFloat() : 4.0f + 3.0f * std::cos ((float) i * 0.007f);

        CompModule fresh;
        fresh.prepare (specFor (48000.0));
        fresh.updateKnee (1.0f, ratio, thresholdDb);
        comp.updateKnee (1.0f, ratio, thresholdDb);

        ASSERT_EQ (comp.getKneeCurvature(), plainCurvatureSearch (ratio, thresholdDb))
            << "threshold " << thresholdDb << " ratio " << ratio;
        ASSERT_EQ (comp.getMakeupGain(), fresh.getMakeupGain());
    }
}

TEST_F (CompTest, EverySearchAcrossTheRangesEndsWhereAPlainSearchEnds)
{
    // Fresh searches over the whole threshold and ratio ranges, and the glides between them: the
    // curvature each test of the search chooses by must be the one the plain single-precision
    // test chooses by, however close its outcome.
    comp.prepare (specFor (48000.0));
    juce::Random random (11);

    for (int i = 0; i < 20000; ++i)
    {
        const auto thresholdDb = -60.0f * random.nextFloat();
        const auto ratio = 1.0f + 19.0f * random.nextFloat();

        CompModule fresh;
        fresh.prepare (specFor (48000.0));
        fresh.updateKnee (1.0f, ratio, thresholdDb);
        comp.updateKnee (1.0f, ratio, thresholdDb);

        const auto expected = plainCurvatureSearch (ratio, thresholdDb);
        ASSERT_EQ (fresh.getKneeCurvature(), expected) << "threshold " << thresholdDb << " ratio " << ratio;
        ASSERT_EQ (comp.getKneeCurvature(), expected) << "threshold " << thresholdDb << " ratio " << ratio;
    }
}
