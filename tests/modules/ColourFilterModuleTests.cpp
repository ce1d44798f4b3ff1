// The telephone, saturation, distortion and exciter modules: their filters against the analytic
// responses, their shapers, DC handling and the exciter's own glide.

#include "modules/ColourModuleHarness.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace colourtest;
using testsupport::steadySineGain;

namespace
{
// Calls a two-channel module's processSample on channel 0 at steady positions, one call per sample.
template <typename Module>
std::function<float (float)> channelZero (Module& module)
{
    return [&module, n = 0] (float x) mutable
    {
        const auto p = steadyPositions (n++);
        return processOne (module, x, 0, { p.slicePosition, p.stutterLength, p.refreshPosition, p.refreshLength });
    };
}

double relativeError (double actual, double expected)
{
    return std::abs (actual - expected) / expected;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Telephone

TEST (TelephoneModule, SteadySineGainFollowsTheThreeStagesAtEveryPeak)
{
    constexpr double fs = 48000.0;

    for (const auto peakPercent : { 0.0f, 50.0f, 100.0f })
    {
        // High-pass 570..1710 Hz and low-pass 4400..2200 Hz with Q 1.1..3.3, a dip at 1200 Hz of
        // -0.75..-2.25 dB with Q 1.8..5.4.
        const double p = peakPercent / 100.0;
        const double q = 1.1 + 2.2 * p;

        for (const auto f : { 300.0, 900.0, 1200.0, 1700.0, 2500.0, 3500.0, 6000.0 })
        {
            SCOPED_TRACE ("peak " + std::to_string (peakPercent) + ", " + std::to_string (f) + " Hz");
            PhoneModule module;
            module.prepare (specFor (fs));
            setSteady (module.peak, module.peakRange, peakPercent);
            setSteady (module.mix, module.mixRange, 100.0f);

            const auto expected =
                std::abs (analytic::highPass (f, 570.0 + 1140.0 * p, q, fs) *
                          analytic::peak (f, 1200.0, 1.8 + 3.6 * p, analytic::gainOfDecibels (-0.75 - 1.5 * p), fs) *
                          analytic::lowPass (f, 4400.0 - 2200.0 * p, q, fs));

            EXPECT_LT (relativeError (steadySineGain (channelZero (module), f, fs), expected), 0.003);
        }
    }
}

TEST (TelephoneModule, AtLowRatesTheStagesAreDesignedAtMostAtFortyFivePercentOfTheRate)
{
    struct Case
    {
        double rate;
        float peakPercent;
    };

    // At 8 kHz the low-pass of peak 0 (4400 Hz) and of peak 10 (4180 Hz) lies above half the
    // rate; at 4 kHz the high-pass of peak 100 (1710 Hz) and the 1200 Hz dip lie above 0.45 of it.
    for (const auto& c : { Case { 8000.0, 0.0f }, Case { 8000.0, 10.0f }, Case { 4000.0, 100.0f } })
    {
        const double p = c.peakPercent / 100.0;
        const double q = 1.1 + 2.2 * p;
        const auto held = [&c] (double f) { return std::min (f, 0.45 * c.rate); };

        for (const auto share : { 0.04, 0.15, 0.3, 0.42 })
        {
            const auto f = share * c.rate;
            SCOPED_TRACE (std::to_string (c.rate) + " Hz rate, peak " + std::to_string (c.peakPercent) + ", " +
                          std::to_string (f) + " Hz");
            PhoneModule module;
            module.prepare (specFor (c.rate));
            setSteady (module.peak, module.peakRange, c.peakPercent);
            setSteady (module.mix, module.mixRange, 100.0f);

            const auto expected = std::abs (
                analytic::highPass (f, held (570.0 + 1140.0 * p), q, c.rate) *
                analytic::peak (f, held (1200.0), 1.8 + 3.6 * p, analytic::gainOfDecibels (-0.75 - 1.5 * p), c.rate) *
                analytic::lowPass (f, held (4400.0 - 2200.0 * p), q, c.rate));

            EXPECT_LT (relativeError (steadySineGain (channelZero (module), f, c.rate), expected), 0.003);
        }
    }
}

TEST (TelephoneModule, PeakBeyondTheRangeActsAsItsEnd)
{
    const auto signal = noiseSignal (512, 0.5f);

    for (const auto& [outside, end] : { std::pair { 250.0f, 100.0f }, std::pair { -40.0f, 0.0f } })
    {
        PhoneModule a, b;

        for (auto* m : { &a, &b })
        {
            m->prepare (specFor (44100.0));
            setSteady (m->mix, m->mixRange, 100.0f);
        }

        setSteady (a.peak, a.peakRange, outside);
        setSteady (b.peak, b.peakRange, end);
        auto runA = channelZero (a);
        auto runB = channelZero (b);

        for (const auto x : signal)
            ASSERT_EQ (runA (x), runB (x)) << outside;
    }
}

TEST (TelephoneModule, WetPartIsNeitherClampedNorInputClamped)
{
    // +24 dB into a resonant band at full mix: the result may leave full scale.
    PhoneModule module;
    module.prepare (specFor (44100.0));
    setSteady (module.peak, module.peakRange, 100.0f);
    setSteady (module.mix, module.mixRange, 100.0f);
    setSteady (module.input, module.inputRange, 24.0f);

    auto run = channelZero (module);
    float largest = 0.0f;

    for (int n = 0; n < 4096; ++n)
        largest = std::max (largest, std::abs (run (0.5f * std::sin (2.0f * 3.14159265f * 2000.0f * n / 44100.0f))));

    EXPECT_GT (largest, 1.5f);
}

TEST (TelephoneModule, GlidingPeakMatchesTheFrameworkFiltersRebuiltEverySample)
{
    // The stages are retuned only when the peak moves; the output must be the same as with
    // fresh framework coefficient objects on every sample, gliding or not.
    constexpr double fs = 44100.0;
    constexpr int slice = 4000;
    const auto signal = noiseSignal (2 * slice, 0.5f, 11);

    for (const auto peakRange : { 90.0f, 20.0f })
    {
        SCOPED_TRACE (peakRange);
        PhoneModule module;
        module.prepare (specFor (fs));
        module.followMode = 1; // follows the slice
        module.peak = 20.0f;
        module.peakRange = peakRange;
        setSteady (module.mix, module.mixRange, 70.0f);
        setSteady (module.input, module.inputRange, 3.0f);
        setSteady (module.output, module.outputRange, -4.0f);

        using juce::dsp::IIR::Coefficients;
        juce::dsp::IIR::Filter<float> highPass, peakFilter, lowPass;
        float maxDifference = 0.0f;

        for (int n = 0; n < 2 * slice; ++n)
        {
            const auto x = signal[static_cast<size_t> (n)];
            const auto position = n % slice;
            const auto y = processOne (module, x, 0, { position, slice, n, 1 << 20 });

            const auto progress = static_cast<float> (position) / static_cast<float> (slice);
            const auto pk = peakRange == 20.0f ? 20.0f : 20.0f + (peakRange - 20.0f) * progress;
            const auto p = pk * 0.01f;
            const auto q = 1.1f + 2.2f * p;
            highPass.coefficients = Coefficients<float>::makeHighPass (fs, 570.0f + 1140.0f * p, q);
            peakFilter.coefficients = Coefficients<float>::makePeakFilter (
                fs, 1200.0f, 1.8f + 3.6f * p, juce::Decibels::decibelsToGain (-0.75f - 1.5f * p, -100.0f));
            lowPass.coefficients = Coefficients<float>::makeLowPass (fs, 4400.0f - 2200.0f * p, q);

            const auto band =
                lowPass.processSample (peakFilter.processSample (highPass.processSample (std::pow (10.0f, 0.15f) * x)));
            const auto expected = std::pow (10.0f, -0.2f) * band * 0.7f + 0.3f * x;
            maxDifference = std::max (maxDifference, std::abs (y - expected));
        }

        EXPECT_LT (maxDifference, 1e-5f);
    }
}

// ---------------------------------------------------------------------------------------------
// Saturation

namespace
{
// Small-signal response of the saturation's linear path: both shelves, the DC step and the
// make-up gain, for a warmth in percent.
double saturationLinearGain (double f, double warmthPercent, double fs, double shaperGain = 1.0, double drive01 = 0.0)
{
    const auto u = warmthPercent / 100.0;
    const auto w = 2.0 * 3.141592653589793 * f / fs;
    const auto dcStep = std::abs (1.0 - 0.995 * std::polar (1.0, -w));
    const auto makeUp = (1.0 + 0.5 * drive01 + 0.3 * u) * std::pow (10.0, 0.15);
    // The corners are held at 0.45 of the sample rate at most.
    const auto held = [fs] (double corner) { return std::min (corner, 0.45 * fs); };
    return std::abs (analytic::lowShelf (f, held (200.0 + 300.0 * u), 0.707, analytic::gainOfDecibels (2.0 * u), fs) *
                     analytic::highShelf (f, held (3000.0 - 1000.0 * u), 0.707,
                                          analytic::gainOfDecibels ((u - 0.5) * 1.5), fs)) *
           dcStep * makeUp * shaperGain;
}
} // namespace

TEST (SaturationModule, QuietSineGainFollowsShelvesDcStepAndMakeUp)
{
    struct Case
    {
        double sampleRate, frequency, warmth;
    };

    const Case cases[] = {
        { 44100.0, 100.0, 0.0 },
        { 44100.0, 1000.0, 0.0 },
        { 44100.0, 10000.0, 0.0 },
        { 48000.0, 300.0, 100.0 },
        { 48000.0, 2500.0, 100.0 },
        { 48000.0, 12000.0, 100.0 },
        { 48000.0, 700.0, 50.0 },
        // The high shelf's corner (3000 Hz at warmth 0, 2500 Hz at 50) lies above 0.45 of the rate.
        { 4000.0, 300.0, 0.0 },
        { 4000.0, 1500.0, 0.0 },
        { 4000.0, 1700.0, 50.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.frequency) + " Hz, warmth " + std::to_string (c.warmth));
        SaturateModule module;
        module.prepare (specFor (c.sampleRate));
        setSteady (module.warmth, module.warmthRange, static_cast<float> (c.warmth));
        setSteady (module.mix, module.mixRange, 100.0f);

        // At 0.01 the warmth shaper's w² term is 0.05 % of the signal.
        const auto gain = steadySineGain (channelZero (module), c.frequency, c.sampleRate, 0.01f);
        EXPECT_LT (relativeError (gain, saturationLinearGain (c.frequency, c.warmth, c.sampleRate)), 0.003);
    }
}

TEST (SaturationModule, DcStepWeighsFrequenciesAsStated)
{
    // At 44.1 kHz with drive and warmth 0: about 33 dB down at 100 Hz, 14 dB down at 1 kHz and
    // 5 dB up at 10 kHz.
    const std::pair<double, double> expectedDb[] = { { 100.0, -33.0 }, { 1000.0, -14.0 }, { 10000.0, 5.0 } };

    for (const auto& [f, db] : expectedDb)
    {
        SaturateModule module;
        module.prepare (specFor (44100.0));
        setSteady (module.mix, module.mixRange, 100.0f);
        EXPECT_NEAR (analytic::decibels (steadySineGain (channelZero (module), f, 44100.0, 0.01f)), db, 1.0) << f;
    }
}

TEST (SaturationModule, FullDriveLiftsQuietSignalsByTheCurveAndMakeUp)
{
    // With k = 1 on a quiet signal the curve's slope is 0.8 · 5 / 2.5 = 1.6, and the make-up
    // rises by half.
    constexpr double fs = 48000.0;

    for (const auto f : { 500.0, 4000.0 })
    {
        SaturateModule module;
        module.prepare (specFor (fs));
        setSteady (module.drive, module.driveRange, 100.0f);
        setSteady (module.mix, module.mixRange, 100.0f);

        const auto gain = steadySineGain (channelZero (module), f, fs, 0.001f);
        EXPECT_LT (relativeError (gain, saturationLinearGain (f, 0.0, fs, 1.6, 1.0)), 0.003) << f;
    }
}

TEST (SaturationModule, ConstantInputPassesHalfAPercentOnceSettled)
{
    for (const auto warmth : { 0.0f, 100.0f })
    {
        SaturateModule module;
        module.prepare (specFor (48000.0));
        setSteady (module.warmth, module.warmthRange, warmth);
        setSteady (module.mix, module.mixRange, 100.0f);

        auto run = channelZero (module);
        float y = 0.0f;

        for (int n = 0; n < 48000; ++n)
            y = run (0.05f);

        // The low shelf passes DC at its full shelf gain (+2 dB at warmth 100), the high shelf at
        // 0 dB; the warmth shaper adds 0.05 · w² on top.
        const auto u = warmth / 100.0;
        const auto shelved = 0.05 * analytic::gainOfDecibels (2.0 * u);
        const auto shaped =
            shelved + (u >= 0.01 ? 0.05 * u * shelved * shelved + 0.02 * u * std::pow (shelved, 4.0) : 0.0);
        const auto expected = shaped * 0.005 * (1.0 + 0.3 * u) * std::pow (10.0, 0.15);
        EXPECT_NEAR (y, expected, expected * 0.01) << warmth;
    }
}

// ---------------------------------------------------------------------------------------------
// Distortion

TEST (DistortionModule, ShaperAtTheListedPoints)
{
    struct Case
    {
        float v, drive, expected, tolerance;
    };

    const Case cases[] = {
        { 0.005f, 0.0f, 0.000625f, 1e-7f }, // expanded: (0.005 / 0.01)³ · 0.005
        { 0.2f, 0.0f, 0.2f, 0.0f },         // untouched between the expander and the clipper
        { 0.5f, 0.0f, 0.3253f, 1e-4f },     { 1.0f, 0.0f, 0.3466f, 1e-4f },    { 2.0f, 0.0f, -0.3079f, 1e-4f },
        { 0.005f, 100.0f, 0.0457f, 1e-4f }, { 0.2f, 100.0f, 0.3146f, 1e-4f },  { 0.5f, 100.0f, 0.4169f, 1e-4f },
        { 1.0f, 100.0f, -0.4169f, 1e-4f },  { 2.0f, 100.0f, -0.4169f, 1e-4f },
    };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (DistortModule::shape (c.v, c.drive), c.expected, c.tolerance) << c.v << " at drive " << c.drive;
        EXPECT_NEAR (DistortModule::shape (-c.v, c.drive), -c.expected, c.tolerance) << -c.v << " at drive " << c.drive;
    }

    // Drive beyond its range acts as its end.
    EXPECT_EQ (DistortModule::shape (0.7f, 180.0f), DistortModule::shape (0.7f, 100.0f));
    EXPECT_EQ (DistortModule::shape (0.7f, -20.0f), DistortModule::shape (0.7f, 0.0f));
}

TEST (DistortionModule, FoldBackReflectsEachFurtherMultipleWithAlternatingSign)
{
    // Drive 0: fold threshold 0.8, so 0.8 + 0.8 k + r folds to ±(0.8 - r), then the clipper
    // from 0.3 shapes the result; compare against the clipper alone.
    const auto clipped = [] (float folded)
    {
        const auto over = std::abs (folded) - 0.3f;
        const auto magnitude = over > 0.0f ? (1.0f - std::exp (-over * 5.0f)) * over / 5.0f + 0.3f : std::abs (folded);
        return folded > 0.0f ? magnitude : -magnitude;
    };

    EXPECT_NEAR (DistortModule::shape (0.9f, 0.0f), clipped (0.7f), 1e-5f);  // first multiple: same sign
    EXPECT_NEAR (DistortModule::shape (1.7f, 0.0f), clipped (-0.7f), 1e-5f); // second: flipped
    EXPECT_NEAR (DistortModule::shape (2.5f, 0.0f), clipped (0.7f), 1e-5f);  // third: back
    EXPECT_NEAR (DistortModule::shape (-1.7f, 0.0f), clipped (0.7f), 1e-5f);
    EXPECT_TRUE (std::isfinite (DistortModule::shape (3.0e9f, 0.0f))); // far beyond any integer count
}

TEST (DistortionModule, SteadySineGainFollowsTheToneFiltersAtDriveZero)
{
    constexpr double fs = 48000.0;

    for (const auto tonePercent : { 0.0f, 50.0f, 100.0f })
    {
        const double t = tonePercent / 100.0;

        for (const auto f : { 150.0, 600.0, 2000.0, 3500.0, 9000.0 })
        {
            SCOPED_TRACE ("tone " + std::to_string (tonePercent) + ", " + std::to_string (f) + " Hz");
            DistortModule module;
            module.prepare (specFor (fs));
            setSteady (module.tone, module.toneRange, tonePercent);
            setSteady (module.mix, module.mixRange, 100.0f);

            // Between the expander's 0.01 and the clipper's 0.3 the shaper leaves the signal alone:
            // the sine is sized to reach 0.2 after the pre-emphasis (the input is not clamped).
            const auto preEmphasis = std::abs (analytic::highPass (f, 80.0 + 400.0 * t, 1.2, fs));
            const auto expected =
                preEmphasis *
                std::abs (analytic::peak (f, 500.0 + 3000.0 * t, 2.0, analytic::gainOfDecibels ((t - 0.5) * 12.0), fs) *
                          analytic::lowPass (f, 12000.0 - 8000.0 * t, 0.5, fs));
            const auto amplitude = static_cast<float> (0.2 / preEmphasis);

            EXPECT_LT (relativeError (steadySineGain (channelZero (module), f, fs, amplitude), expected), 0.003);
        }
    }
}

TEST (DistortionModule, AtLowRatesTheToneFiltersAreDesignedAtMostAtFortyFivePercentOfTheRate)
{
    struct Case
    {
        double rate;
        float tonePercent;
    };

    // At 22.05 kHz the low-pass of tones below 12 % (12000 Hz at tone 0) lies above half the
    // rate, at 8 kHz that of every tone, and at 4 kHz the peak of tone 100 (3500 Hz) as well.
    for (const auto& c :
         { Case { 22050.0, 0.0f }, Case { 22050.0, 10.0f }, Case { 8000.0, 50.0f }, Case { 4000.0, 100.0f } })
    {
        const double t = c.tonePercent / 100.0;
        const auto held = [&c] (double f) { return std::min (f, 0.45 * c.rate); };

        for (const auto share : { 0.04, 0.15, 0.3, 0.42 })
        {
            const auto f = share * c.rate;
            SCOPED_TRACE (std::to_string (c.rate) + " Hz rate, tone " + std::to_string (c.tonePercent) + ", " +
                          std::to_string (f) + " Hz");
            DistortModule module;
            module.prepare (specFor (c.rate));
            setSteady (module.tone, module.toneRange, c.tonePercent);
            setSteady (module.mix, module.mixRange, 100.0f);

            // Sized to reach 0.2 after the pre-emphasis, where the shaper leaves it alone.
            const auto preEmphasis = std::abs (analytic::highPass (f, held (80.0 + 400.0 * t), 1.2, c.rate));
            const auto expected =
                preEmphasis * std::abs (analytic::peak (f, held (500.0 + 3000.0 * t), 2.0,
                                                        analytic::gainOfDecibels ((t - 0.5) * 12.0), c.rate) *
                                        analytic::lowPass (f, held (12000.0 - 8000.0 * t), 0.5, c.rate));
            const auto amplitude = static_cast<float> (0.2 / preEmphasis);

            EXPECT_LT (relativeError (steadySineGain (channelZero (module), f, c.rate, amplitude), expected), 0.003);
        }
    }
}

TEST (DistortionModule, DriveCompensationScalesTheWetPart)
{
    // Drive 50: pre-gain 7, so a quiet sine of 0.01 sits in the shaper's near-linear part
    // (slope C = 0.85; the cubic and odd terms add about 0.1 %, the expander below 0.006 less);
    // the wet part is then scaled by C again.
    constexpr double fs = 48000.0, f = 2000.0;
    DistortModule module;
    module.prepare (specFor (fs));
    setSteady (module.drive, module.driveRange, 50.0f);
    setSteady (module.mix, module.mixRange, 100.0f);

    const auto filters = std::abs (analytic::highPass (f, 280.0, 1.2, fs) * analytic::peak (f, 2000.0, 2.0, 1.0, fs) *
                                   analytic::lowPass (f, 8000.0, 0.5, fs));
    const auto expected = filters * 7.0 * 0.85 * 0.85;
    EXPECT_LT (relativeError (steadySineGain (channelZero (module), f, fs, 0.01f), expected), 0.006);
}

TEST (DistortionModule, ConstantInputIsRemovedByThePreEmphasis)
{
    DistortModule module;
    module.prepare (specFor (48000.0));
    setSteady (module.mix, module.mixRange, 100.0f);

    auto run = channelZero (module);
    float y = 1.0f;

    for (int n = 0; n < 24000; ++n)
        y = run (0.2f);

    EXPECT_LT (std::abs (y), 1e-6f);
}

// ---------------------------------------------------------------------------------------------
// Exciter

namespace
{
// For a quiet input the saturator is linear: the output is the dry signal plus the mix share of
// the high-passed signal lifted by 10^0.8.
double exciterSmallSignalGain (double f, double cutoff, double mixPercent, double fs)
{
    const auto lift = mixPercent / 100.0 * std::pow (10.0, 0.8);
    return std::abs (1.0 + lift * analytic::highPass (f, cutoff, 0.7, fs));
}
} // namespace

TEST (ExciterModule, QuietSineGainIsDryPlusTheHighPassedLift)
{
    constexpr double fs = 48000.0;

    struct Case
    {
        float frequencySetting;
        double limitedCutoff, mix, frequency;
    };

    const Case cases[] = {
        { 5000.0f, 5000.0, 100.0, 1500.0 }, { 5000.0f, 5000.0, 100.0, 5000.0 }, { 5000.0f, 5000.0, 100.0, 12000.0 },
        { 5000.0f, 5000.0, 50.0, 7000.0 },  { 300.0f, 1000.0, 100.0, 1000.0 },  { 40000.0f, 20000.0, 100.0, 15000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.frequencySetting) + " Hz setting, " + std::to_string (c.frequency) + " Hz");
        ExciteModule module;
        module.prepare (specFor (fs));
        setSteady (module.freq, module.freqRange, c.frequencySetting);
        setSteady (module.mix, module.mixRange, static_cast<float> (c.mix));

        const auto gain = steadySineGain (channelZero (module), c.frequency, fs, 0.0005f);
        EXPECT_LT (relativeError (gain, exciterSmallSignalGain (c.frequency, c.limitedCutoff, c.mix, fs)), 0.003);
    }
}

TEST (ExciterModule, AtLowRatesTheHighPassIsDesignedAtMostAtFortyFivePercentOfTheRate)
{
    struct Case
    {
        double rate;
        float frequencySetting;
        double designedCutoff;
    };

    // 20 kHz lies above half of 32 kHz, 12 kHz above half of 22.05 kHz; 1 kHz, the setting's
    // lowest, above 0.45 of 2 kHz.
    const Case cases[] = { { 32000.0, 20000.0f, 14400.0 },
                           { 32000.0, 15000.0f, 14400.0 },
                           { 22050.0, 12000.0f, 9922.5 },
                           { 22050.0, 9000.0f, 9000.0 },
                           { 2000.0, 1000.0f, 900.0 } };

    for (const auto& c : cases)
    {
        for (const auto share : { 0.2, 0.44, 0.47 })
        {
            const auto f = share * c.rate;
            SCOPED_TRACE (std::to_string (c.rate) + " Hz rate, " + std::to_string (c.frequencySetting) +
                          " Hz setting, " + std::to_string (f) + " Hz");
            ExciteModule module;
            module.prepare (specFor (c.rate));
            setSteady (module.freq, module.freqRange, c.frequencySetting);
            setSteady (module.mix, module.mixRange, 100.0f);

            const auto gain = steadySineGain (channelZero (module), f, c.rate, 0.0005f);
            EXPECT_LT (relativeError (gain, exciterSmallSignalGain (f, c.designedCutoff, 100.0, c.rate)), 0.003);
        }
    }
}

TEST (ExciterModule, SaturatedHarmonicsAddAtMostHalfOfTanhTwo)
{
    ExciteModule module;
    module.prepare (specFor (48000.0));
    setSteady (module.freq, module.freqRange, 5000.0f);
    setSteady (module.mix, module.mixRange, 100.0f);

    auto run = channelZero (module);
    float largestAdded = 0.0f;

    for (int n = 0; n < 4800; ++n)
    {
        const auto x = 0.3f * std::sin (2.0f * 3.14159265f * 12000.0f * n / 48000.0f);
        largestAdded = std::max (largestAdded, std::abs (run (x) - x));
    }

    EXPECT_LE (largestAdded, 0.5f * std::tanh (2.0f) + 1e-6f);
    EXPECT_GT (largestAdded, 0.47f);
}

TEST (ExciterModule, AmountHasNoEffect)
{
    ExciteModule base;
    base.prepare (specFor (48000.0));
    setSteady (base.mix, base.mixRange, 80.0f);

    auto quiet = base, loud = base;
    quiet.amt = 0.0f;
    quiet.amtRange = 100.0f;
    setSteady (loud.amt, loud.amtRange, 100.0f);

    const auto signal = noiseSignal (2000, 0.6f, 12);
    auto runQuiet = channelZero (quiet);
    auto runLoud = channelZero (loud);

    for (const auto x : signal)
        ASSERT_EQ (runQuiet (x), runLoud (x));
}

TEST (ExciterModule, GlidesWithAFinerToleranceAndAtLeastOneSampleLength)
{
    ExciteModule module;
    module.followMode = 1; // follows the slice

    // 0.0005 apart: the other modules would hold the value, this one glides.
    EXPECT_FLOAT_EQ (module.interpolateToRange (0.0f, 0.0005f, { 50, 100, 0, 100 }), 0.00025f);
    EXPECT_EQ (module.interpolateToRange (0.0f, 0.0000005f, { 50, 100, 0, 100 }), 0.0f);

    // An empty period counts as one sample long.
    EXPECT_EQ (module.getProgress ({ 0, 0, 0, 0 }), 0.0f);
    EXPECT_EQ (module.getProgress ({ 1, 0, 0, 0 }), 1.0f);
    EXPECT_EQ (module.getProgress ({ 1, -3, 0, 0 }), 1.0f);
    module.followMode = 0;
    EXPECT_FLOAT_EQ (module.getProgress ({ 1, 4, 3, 4 }), 0.75f);
}

TEST (ExciterModule, GlidingFrequencyMatchesTheFrameworkFilterRebuiltEverySample)
{
    constexpr double fs = 48000.0;
    constexpr int cycle = 3000;
    ExciteModule module;
    module.prepare (specFor (fs, 1));
    module.freq = 2000.0f;
    module.freqRange = 16000.0f;
    setSteady (module.mix, module.mixRange, 100.0f);

    juce::dsp::IIR::Filter<float> reference;
    const auto signal = noiseSignal (2 * cycle, 0.05f, 13);
    float maxDifference = 0.0f;

    for (int n = 0; n < 2 * cycle; ++n)
    {
        const auto x = signal[static_cast<size_t> (n)];
        const auto y = processOne (module, x, 0, { 0, 1 << 20, n % cycle, cycle });

        const auto f = 2000.0f + 14000.0f * (static_cast<float> (n % cycle) / static_cast<float> (cycle));
        reference.coefficients = juce::dsp::IIR::Coefficients<float>::makeHighPass (fs, f, 0.7f);
        const auto e = std::clamp (std::pow (10.0f, 0.8f) * reference.processSample (x), -1.0f, 1.0f);
        maxDifference = std::max (maxDifference, std::abs (y - (x + 0.5f * std::tanh (2.0f * e))));
    }

    EXPECT_LT (maxDifference, 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// All four filter modules

TEST (ColourFilterModules, ResetAndANewPreparationStartFromAClearStateAtTheNewRate)
{
    const auto history = noiseSignal (1000, 0.8f, 14);
    const auto signal = noiseSignal (1000, 0.8f, 15);

    for (const auto& c : colourModules())
    {
        if (c.name != "telephone" && c.name != "saturation" && c.name != "distortion" && c.name != "exciter")
            continue;

        for (const auto firstRate : { 44100.0, 96000.0 })
        {
            // Prepared at 44.1 kHz then again at 96 kHz, or reset at 96 kHz: either way the
            // module must behave as one freshly prepared at 96 kHz.
            SCOPED_TRACE (c.name + (firstRate == 96000.0 ? ", reset" : ", prepared again"));
            auto used = c.makeWorking();
            auto fresh = c.makeWorking();

            for (auto* m : { used.get(), fresh.get() })
                setSteady (m->mix(), m->mixRange(), 100.0f);

            used->prepare (specFor (firstRate));

            for (size_t n = 0; n < history.size(); ++n)
                used->processFrame (history[n], -history[n], steadyPositions (static_cast<int> (n)), 0);

            if (firstRate == 96000.0)
                used->reset();
            else
                used->prepare (specFor (96000.0));

            fresh->prepare (specFor (96000.0));
            int differing = 0;

            for (size_t n = 0; n < signal.size(); ++n)
            {
                const auto p = steadyPositions (static_cast<int> (n));
                differing += used->processFrame (signal[n], -signal[n], p, 0) !=
                                     fresh->processFrame (signal[n], -signal[n], p, 0)
                                 ? 1
                                 : 0;
            }

            EXPECT_EQ (differing, 0);
        }
    }
}
