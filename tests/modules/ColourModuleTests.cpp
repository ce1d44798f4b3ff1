// Rules shared by the telephone, saturation, distortion, exciter, bitcrusher, lo-fi and vinyl
// modules, checked in tables over all seven.

#include "modules/ColourModuleHarness.h"

#include <gtest/gtest.h>

#include <limits>

using namespace colourtest;
using modulesupport::dbToGain;

namespace
{
// Sample rate given to every module's prepare call in these tests.
constexpr double rate = 48000.0;

// What the mix blends the wet part with.
float dryPart (MixForm form, float x, float inputDb, float outputDb)
{
    // Each form gives the signal the wet part is blended with. Only the gained form clamps first,
    // so an input of 1.5 is treated as 1.0 before the input and output gains are applied. The two
    // raw forms pass it through as it is.
    switch (form)
    {
        case MixForm::rawDryOutputGainOnWet:
            return x;
        case MixForm::gainedDryOutputGainOnAll:
            return std::clamp (x, -1.0f, 1.0f) * dbToGain (inputDb) * dbToGain (outputDb);
        case MixForm::rawDryOutputGainOnAll:
            return x * dbToGain (outputDb);
    }

    // Reached only for a value outside the three listed forms; it falls back to the raw input.
    return x;
}

// Feeds the signal as the left channel and its negation as the right. Frame indices start at
// firstIndex so that a later run continues the same count. Steady positions keep every ranged
// setting from gliding.
void runFrames (ColourModule& module, const std::vector<float>& signal, int firstIndex)
{
    for (size_t n = 0; n < signal.size(); ++n)
    {
        const auto index = firstIndex + static_cast<int> (n);
        module.processFrame (signal[n], -signal[n], steadyPositions (index), index);
    }
}
} // namespace

TEST (ColourModules, InputAndOutputGainsGlideOnlyWhereTheModuleSaysSo)
{
    // Position 50 of 100 in both slice and cycle is the midpoint of any glide. A gain gliding from
    // 0 to +12 dB should sit at +6 dB there, and one gliding from 0 to -12 dB at -6 dB.
    const PeriodPositions halfWay { 50, 100, 50, 100 };
    const auto signal = noiseSignal (64, 0.4f, 4);

    for (const auto& c : colourModules())
    {
        SCOPED_TRACE (c.name);
        auto base = c.makeWorking();
        base->prepare (specFor (rate));
        // Mix is held fully wet and steady, so only the input and output gains differ between the
        // two copies.
        setSteady (base->mix(), base->mixRange(), 100.0f);

        // Value and range twin are set apart here. The gain only moves if the module glides it.
        auto gliding = base->clone();
        gliding->input() = 0.0f;
        gliding->inputRange() = 12.0f;
        gliding->output() = 0.0f;
        gliding->outputRange() = -12.0f;

        // Half-way through the glide: +6 dB in, -6 dB out; without glide both stay at 0 dB.
        auto expected = base->clone();
        setSteady (expected->input(), expected->inputRange(), c.gainsGlide ? 6.0f : 0.0f);
        setSteady (expected->output(), expected->outputRange(), c.gainsGlide ? -6.0f : 0.0f);

        int differing = 0;

        for (size_t n = 0; n < signal.size(); ++n)
        {
            const auto index = static_cast<int> (n);
            // Outputs are compared exactly, so any sample of mismatch counts against the module.
            differing += gliding->processFrame (signal[n], signal[n], halfWay, index) !=
                                 expected->processFrame (signal[n], signal[n], halfWay, index)
                             ? 1
                             : 0;
        }

        EXPECT_EQ (differing, 0);
    }
}

TEST (ColourModules, MixBlendsTheWetPartWithTheModulesOwnDryPart)
{
    constexpr float inputDb = 3.0f, outputDb = -2.0f;
    // The warm-up is run on the base before cloning, so both clones start with the same settled
    // filter and state history.
    const auto warmUp = noiseSignal (200, 0.25f, 5);
    const auto signal = noiseSignal (300, 0.25f, 6);

    for (const auto& c : colourModules())
    {
        SCOPED_TRACE (c.name);
        auto base = c.makeWorking();
        base->prepare (specFor (rate));
        setSteady (base->input(), base->inputRange(), inputDb);
        setSteady (base->output(), base->outputRange(), outputDb);
        setSteady (base->mix(), base->mixRange(), 100.0f);
        runFrames (*base, warmUp, 0);

        // The same state run fully wet and at 40 %: the 40 % output is 0.4 of the wet one
        // plus 0.6 of the dry part.
        auto wet = base->clone();
        auto blended = base->clone();
        setSteady (blended->mix(), blended->mixRange(), 40.0f);

        for (size_t n = 0; n < signal.size(); ++n)
        {
            // Indices continue after the 200 warm-up frames, so positions and indices do not
            // restart.
            const auto index = static_cast<int> (warmUp.size() + n);
            const auto x = signal[n];
            const auto w = wet->process (x, 0, steadyPositions (index), index);
            const auto y = blended->process (x, 0, steadyPositions (index), index);
            // The tolerance of 2e-6 allows only float rounding between the blended output and
            // 0.4·wet + 0.6·dry.
            EXPECT_NEAR (y, 0.4f * w + 0.6f * dryPart (c.mixForm, x, inputDb, outputDb), 2e-6f) << "sample " << n;
        }
    }
}

TEST (ColourModules, ChannelRules)
{
    struct Case
    {
        const char* module;
        int preparedChannels;
        int channel;
        // True means every one of the 32 samples must come back bit-for-bit equal to the input.
        // False means fewer than 4 may happen to match.
        bool passesUnchanged;
    };

    const Case cases[] = {
        { "telephone", 2, 2, true },   { "telephone", 2, 1, false },  { "saturation", 2, 2, true },
        { "saturation", 2, 1, false }, { "distortion", 2, 2, true },  { "distortion", 2, 1, false },
        { "exciter", 1, 1, true },     { "exciter", 1, 0, false },    { "exciter", 2, 1, false },
        { "exciter", 3, 2, true },     { "lofi", 1, 1, true },        { "lofi", 2, 1, false },
        { "lofi", 2, 2, true },        { "bitcrusher", 2, 2, false }, // channels above 1 share channel 1's state
        { "vinyl", 1, 1, false },      { "vinyl", 2, 3, false },
    };

    const auto modules = colourModules();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.module) + ", " + std::to_string (c.preparedChannels) + " channels, channel " +
                      std::to_string (c.channel));
        // The dereference assumes every name in the table appears in colourModules().
        const auto& mc =
            *std::find_if (modules.begin(), modules.end(), [&] (const auto& m) { return m.name == c.module; });
        auto module = mc.makeWorking();
        module->prepare (specFor (rate, c.preparedChannels));
        setSteady (module->mix(), module->mixRange(), 100.0f);
        // The +6 dB input gain makes any processed channel differ from its input even where the
        // effect itself is mild.
        setSteady (module->input(), module->inputRange(), 6.0f);

        int unchanged = 0;
        const auto signal = noiseSignal (32, 0.4f, 8);

        for (size_t n = 0; n < signal.size(); ++n)
            unchanged += module->process (signal[n], c.channel, steadyPositions (static_cast<int> (n)),
                                          static_cast<int> (n)) == signal[n]
                             ? 1
                             : 0;

        if (c.passesUnchanged)
            EXPECT_EQ (unchanged, 32);
        else
            EXPECT_LT (unchanged, 4);
    }
}

TEST (ColourModules, ExtremeSettingsAndSamplesStayDefined)
{
    // The parameter layout keeps every value finite and in range, but several setters store
    // values unbounded. Whatever arrives, the modules must neither crash nor hit undefined
    // behaviour (the sanitizer build checks the latter); finite inputs at the ends of the
    // parameter ranges give finite outputs.
    const auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    for (const auto& c : colourModules())
    {
        SCOPED_TRACE (c.name);

        // Both gains are pushed to ±24 dB. The first control is set to its working value in one
        // pass and to zero in the other.
        for (const auto& [gainDb, firstControlScale] : { std::pair { 24.0f, 1.0f }, std::pair { -24.0f, 0.0f } })
        {
            auto module = c.make();
            module->prepare (specFor (rate));
            // The range twin is set to otherValue, so the first control glides across the slice.
            c.setFirstControl (*module, c.workingValue * firstControlScale, c.otherValue);
            module->mix() = 100.0f;
            // A mix of 100 against a range of 0 makes the mix glide as well.
            module->mixRange() = 0.0f;
            setSteady (module->input(), module->inputRange(), gainDb);
            setSteady (module->output(), module->outputRange(), gainDb);

            bool finite = true;

            for (int n = 0; n < 4000; ++n)
            {
                // A full-scale square wave alternates between +1 and -1 on each frame, with the
                // right channel inverted.
                const auto x = (n % 2 == 0 ? 1.0f : -1.0f);
                // Slice positions wrap every 1000 frames over a 4000-frame cycle. The index wraps
                // at 512, the block size from specFor.
                const auto [l, r] = module->processFrame (x, -x, { n % 1000, 1000, n, 4000 }, n % 512);
                finite = finite && std::isfinite (l) && std::isfinite (r);
            }

            EXPECT_TRUE (finite) << "gains " << gainDb << " dB";
        }

        // These values carry no expectation on the output. The loop only has to complete without
        // crashing or undefined behaviour.
        for (const auto extreme : { 1.0e30f, -1.0e30f, inf, -inf, nan })
        {
            auto module = c.make();
            module->prepare (specFor (rate));
            c.setFirstControl (*module, extreme, -extreme);
            module->mix() = extreme;
            module->mixRange() = -extreme;
            module->input() = extreme;
            module->output() = -extreme;

            // Positions n of 64 sweep the whole slice and cycle. Each frame feeds a normal sample,
            // a huge one, NaN and infinity in turn.
            for (int n = 0; n < 64; ++n)
                for (const auto x : { 0.5f, 1.0e30f, nan, inf })
                    module->processFrame (x, -x, { n, 64, n, 64 }, n);
        }
    }
}
