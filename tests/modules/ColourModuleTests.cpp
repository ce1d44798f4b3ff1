// Rules shared by the telephone, saturation, distortion, exciter, bitcrusher, lo-fi and vinyl
// modules, checked in tables over all seven.

#include "modules/ColourModuleHarness.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace colourtest;
using modulesupport::dbToGain;

namespace
{
constexpr double rate = 48000.0;

// The output with the mix off: the raw input, or the clamped input through both gains.
float bypassOutput (MixForm form, float x, float inputDb, float outputDb)
{
    if (form != MixForm::gainedDryOutputGainOnAll)
        return x;

    return std::clamp (std::clamp (x, -1.0f, 1.0f) * dbToGain (inputDb) * dbToGain (outputDb), -1.0f, 1.0f);
}

// What the mix blends the wet part with.
float dryPart (MixForm form, float x, float inputDb, float outputDb)
{
    switch (form)
    {
        case MixForm::rawDryOutputGainOnWet:
            return x;
        case MixForm::gainedDryOutputGainOnAll:
            return std::clamp (x, -1.0f, 1.0f) * dbToGain (inputDb) * dbToGain (outputDb);
        case MixForm::rawDryOutputGainOnAll:
            return x * dbToGain (outputDb);
    }

    return x;
}

void runFrames (ColourModule& module, const std::vector<float>& signal, int firstIndex)
{
    for (size_t n = 0; n < signal.size(); ++n)
    {
        const auto index = firstIndex + static_cast<int> (n);
        module.processFrame (signal[n], -signal[n], steadyPositions (index), index);
    }
}
} // namespace

TEST (ColourModules, MixZeroGivesTheBypassOutputAndAdvancesNoState)
{
    constexpr float inputDb = 6.0f, outputDb = -3.0f;
    const auto warmUp = noiseSignal (300, 0.8f, 1);
    const auto loud = noiseSignal (37, 1.5f, 2); // beyond full scale, to show what is clamped
    const auto after = noiseSignal (400, 0.8f, 3);

    for (const auto& c : colourModules())
    {
        SCOPED_TRACE (c.name);

        for (const auto offMix : {0.0f, 0.0009f, -0.0009f})
        {
            auto module = c.makeWorking();
            module->prepare (specFor (rate));
            setSteady (module->input(), module->inputRange(), inputDb);
            setSteady (module->output(), module->outputRange(), outputDb);
            setSteady (module->mix(), module->mixRange(), 100.0f);
            runFrames (*module, warmUp, 0);

            // The twin never sees the bypassed stretch.
            auto twin = module->clone();

            setSteady (module->mix(), module->mixRange(), offMix);
            int index = static_cast<int> (warmUp.size());

            for (const auto x : loud)
            {
                const auto [left, right] = module->processFrame (x, -x, steadyPositions (index), index);
                EXPECT_EQ (left, bypassOutput (c.mixForm, x, inputDb, outputDb)) << "mix " << offMix << ", x " << x;
                EXPECT_EQ (right, bypassOutput (c.mixForm, -x, inputDb, outputDb)) << "mix " << offMix << ", x " << -x;
                ++index;
            }

            setSteady (module->mix(), module->mixRange(), 100.0f);
            int differing = 0;

            for (const auto x : after)
            {
                const auto a = module->processFrame (x, 0.5f * x, steadyPositions (index), index);
                const auto b = twin->processFrame (x, 0.5f * x, steadyPositions (index), index);
                differing += (a != b) ? 1 : 0;
                ++index;
            }

            EXPECT_EQ (differing, 0) << "state moved while the mix was " << offMix;
        }
    }
}

TEST (ColourModules, FollowChoiceSelectsThePeriodTheModuleStates)
{
    // The mix glides from 0 to 100. Where the followed period is at its start the module is
    // still bypassed; half-way through it it works at mix 50.
    const PeriodPositions sliceStartCycleMiddle{0, 100, 50, 100};
    const PeriodPositions sliceMiddleCycleStart{50, 100, 0, 100};

    for (const auto& c : colourModules())
    {
        for (const int followMode : {0, 1})
        {
            SCOPED_TRACE (c.name + ", follow " + std::to_string (followMode));
            const auto followsSlice = (followMode == 1) == (c.refreshItemFollows == RefreshItemFollows::slice);
            const auto atStart = followsSlice ? sliceStartCycleMiddle : sliceMiddleCycleStart;
            const auto halfWay = followsSlice ? sliceMiddleCycleStart : sliceStartCycleMiddle;

            auto base = c.makeWorking();
            base->prepare (specFor (rate));
            base->followMode() = followMode;
            setSteady (base->input(), base->inputRange(), 6.0f);

            for (const auto& [positions, steadyMix] : {std::pair{atStart, 0.0f}, std::pair{halfWay, 50.0f}})
            {
                auto gliding = base->clone();
                gliding->mix() = 0.0f;
                gliding->mixRange() = 100.0f;

                auto steady = base->clone();
                setSteady (steady->mix(), steady->mixRange(), steadyMix);

                auto bypassed = base->clone();
                setSteady (bypassed->mix(), bypassed->mixRange(), 0.0f);

                for (const auto x : {0.3f, -0.2f, 0.45f})
                {
                    const auto y = gliding->process (x, 0, positions, 0);
                    EXPECT_EQ (y, steady->process (x, 0, positions, 0)) << "expected mix " << steadyMix;

                    if (steadyMix > 0.0f)
                    {
                        EXPECT_NE (y, bypassed->process (x, 0, positions, 0));
                    }
                }
            }
        }
    }
}

TEST (ColourModules, InputAndOutputGainsGlideOnlyWhereTheModuleSaysSo)
{
    const PeriodPositions halfWay{50, 100, 50, 100};
    const auto signal = noiseSignal (64, 0.4f, 4);

    for (const auto& c : colourModules())
    {
        SCOPED_TRACE (c.name);
        auto base = c.makeWorking();
        base->prepare (specFor (rate));
        setSteady (base->mix(), base->mixRange(), 100.0f);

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
            const auto index = static_cast<int> (warmUp.size() + n);
            const auto x = signal[n];
            const auto w = wet->process (x, 0, steadyPositions (index), index);
            const auto y = blended->process (x, 0, steadyPositions (index), index);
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
        bool passesUnchanged;
    };

    const Case cases[] = {
        {"telephone", 2, 2, true},   {"telephone", 2, 1, false},  {"saturation", 2, 2, true},
        {"saturation", 2, 1, false}, {"distortion", 2, 2, true},  {"distortion", 2, 1, false},
        {"exciter", 1, 1, true},     {"exciter", 1, 0, false},    {"exciter", 2, 1, false},
        {"exciter", 3, 2, true},     {"lofi", 1, 1, true},        {"lofi", 2, 1, false},
        {"lofi", 2, 2, true},        {"bitcrusher", 2, 2, false}, // channels above 1 share channel 1's state
        {"vinyl", 1, 1, false},      {"vinyl", 2, 3, false},
    };

    const auto modules = colourModules();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.module) + ", " + std::to_string (c.preparedChannels) + " channels, channel " +
                      std::to_string (c.channel));
        const auto& mc =
            *std::find_if (modules.begin(), modules.end(), [&] (const auto& m) { return m.name == c.module; });
        auto module = mc.makeWorking();
        module->prepare (specFor (rate, c.preparedChannels));
        setSteady (module->mix(), module->mixRange(), 100.0f);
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

TEST (ColourModules, ProcessingWhileEverySettingGlidesAllocatesNothing)
{
    const auto signal = noiseSignal (2048, 0.7f, 9);

    for (const auto& c : colourModules())
    {
        SCOPED_TRACE (c.name);
        auto module = c.make();
        module->prepare (specFor (rate));
        c.setFirstControl (*module, c.workingValue, c.otherValue);
        module->mix() = 20.0f;
        module->mixRange() = 100.0f;
        module->input() = -3.0f;
        module->inputRange() = 6.0f;
        module->output() = 0.0f;
        module->outputRange() = -6.0f;

        long allocations = 0;
        {
            ScopedAllocationCount count;

            for (size_t n = 0; n < signal.size(); ++n)
            {
                const auto i = static_cast<int> (n);
                module->processFrame (signal[n], -signal[n], {i % 500, 500, i, 2048}, i % 512);

                if (i == 1000)
                    module->reset(); // a playback restart happens on the audio thread too
            }

            allocations = count.count();
        }

        EXPECT_EQ (allocations, 0);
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

        for (const auto& [gainDb, firstControlScale] : {std::pair{24.0f, 1.0f}, std::pair{-24.0f, 0.0f}})
        {
            auto module = c.make();
            module->prepare (specFor (rate));
            c.setFirstControl (*module, c.workingValue * firstControlScale, c.otherValue);
            module->mix() = 100.0f;
            module->mixRange() = 0.0f;
            setSteady (module->input(), module->inputRange(), gainDb);
            setSteady (module->output(), module->outputRange(), gainDb);

            bool finite = true;

            for (int n = 0; n < 4000; ++n)
            {
                const auto x = (n % 2 == 0 ? 1.0f : -1.0f);
                const auto [l, r] = module->processFrame (x, -x, {n % 1000, 1000, n, 4000}, n % 512);
                finite = finite && std::isfinite (l) && std::isfinite (r);
            }

            EXPECT_TRUE (finite) << "gains " << gainDb << " dB";
        }

        for (const auto extreme : {1.0e30f, -1.0e30f, inf, -inf, nan})
        {
            auto module = c.make();
            module->prepare (specFor (rate));
            c.setFirstControl (*module, extreme, -extreme);
            module->mix() = extreme;
            module->mixRange() = -extreme;
            module->input() = extreme;
            module->output() = -extreme;

            for (int n = 0; n < 64; ++n)
                for (const auto x : {0.5f, 1.0e30f, nan, inf})
                    module->processFrame (x, -x, {n, 64, n, 64}, n);
        }
    }
}
