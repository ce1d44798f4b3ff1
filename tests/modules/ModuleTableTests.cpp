// Rules every one of the 24 modules follows, checked in one table over all of them.

#include "support/AllocationCounter.h"
#include "support/ModuleAdapter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace moduletest;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// A slice of 4000 samples in a cycle of 16000: a quarter of either is an exact float fraction.
constexpr int sliceLength = 4000;
constexpr int cycleLength = 16000;

struct Setup
{
    const char* id;
    float value;
};

// Each module doing clearly audible work, with steady settings.
std::vector<Setup> workingSetup (ModuleId module)
{
    switch (module)
    {
        case ModuleId::gate:
            return { { "gateMix", 100 }, { "gateThreshold", -20 }, { "gateAttack", 1 }, { "gateRelease", 5 } };
        case ModuleId::sidechain:
            return { { "sidechainMix", 100 }, { "sidechainVol", -6 }, { "sidechainShape", 4 } };
        case ModuleId::fade:
            return { { "fadeMix", 100 }, { "fadeVol", -6 }, { "fadeCurve", 1 } };
        case ModuleId::lopass:
            return { { "lopassMix", 100 }, { "lopassFreq", 1000 }, { "lopassQ", 2 }, { "lopassSlope", 2 } };
        case ModuleId::hipass:
            return { { "hipassMix", 100 }, { "hipassFreq", 1000 }, { "hipassQ", 2 }, { "hipassSlope", 2 } };
        case ModuleId::telephone:
            return { { "telephoneMix", 100 } };
        case ModuleId::saturation:
            return { { "saturationMix", 100 }, { "saturationDrive", 50 }, { "saturationWarmth", 50 } };
        case ModuleId::distortion:
            return { { "distortionMix", 100 }, { "distortionDrive", 50 }, { "distortionTone", 50 } };
        case ModuleId::exciter:
            return { { "exciterMix", 100 }, { "exciterFreq", 3000 } };
        case ModuleId::bitcrusher:
            return { { "bitcrusherMix", 100 }, { "bitcrusherBit", 6 } };
        case ModuleId::lofi:
            return { { "lofiMix", 100 }, { "lofiDegrade", 60 } };
        case ModuleId::vinyl:
            return { { "vinylMix", 100 }, { "vinylAge", 50 } };
        case ModuleId::vibrato:
            return { { "vibratoMix", 100 }, { "vibratoDepth", 50 }, { "vibratoRate", 3 } };
        case ModuleId::tremolo:
            return { { "tremoloMix", 100 } };
        case ModuleId::tapesim:
            return { { "tapesimMix", 100 } };
        case ModuleId::chorus:
            return { { "chorusMix", 100 } };
        case ModuleId::flanger:
            return { { "flangerMix", 100 }, { "flangerFeedback", 0.5f } };
        case ModuleId::phaser:
            return { { "phaserMix", 100 } };
        case ModuleId::deesser:
            return { { "deesserMix", 100 }, { "deesserThreshold", -40 }, { "deesserFreq", 4000 } };
        case ModuleId::delay:
            return { { "delayMix", 100 }, { "delayTime", 20 }, { "delayFeedback", 0.5f } };
        case ModuleId::reverb:
            return { { "reverbMix", 100 } };
        case ModuleId::spread:
            return { { "spreadMix", 100 }, { "spreadWidth", 50 } };
        case ModuleId::compressor:
            return { { "compressorMix", 100 }, { "compressorThreshold", -30 } };
        case ModuleId::limiter:
            return { { "limiterMix", 100 }, { "limiterThreshold", -12 } };
    }

    return {};
}

// Which period each module's follow choice "Refresh" selects, as its own rules state it.
bool refreshItemFollowsSlice (ModuleId module)
{
    switch (module)
    {
        case ModuleId::gate:
        case ModuleId::telephone:
        case ModuleId::saturation:
        case ModuleId::distortion:
        case ModuleId::exciter:
        case ModuleId::vibrato:
        case ModuleId::tremolo:
        case ModuleId::tapesim:
        case ModuleId::flanger:
        case ModuleId::delay:
        case ModuleId::reverb:
            return true;
        case ModuleId::sidechain:
        case ModuleId::fade:
        case ModuleId::lopass:
        case ModuleId::hipass:
        case ModuleId::bitcrusher:
        case ModuleId::lofi:
        case ModuleId::vinyl:
        case ModuleId::chorus:
        case ModuleId::phaser:
        case ModuleId::deesser:
        case ModuleId::spread:
        case ModuleId::compressor:
        case ModuleId::limiter:
            return false;
    }

    return false;
}

ModuleId moduleOf (const char* id)
{
    return static_cast<ModuleId> (parameterTable()[(size_t) parameterIndexOf (id)].module);
}

std::vector<float> noiseSignal (int length, float amplitude, juce::int64 seed)
{
    juce::Random random (seed);
    std::vector<float> signal ((size_t) length);
    for (auto& x : signal)
        x = amplitude * (2.0f * random.nextFloat() - 1.0f);
    return signal;
}

// Runs a stereo signal through a module at constant positions: per-sample modules frame by frame
// (channel 0, then channel 1), the limiter block by block. Returns both channels interleaved.
template <typename Module>
std::vector<float> runAt (Module& module, const std::vector<float>& left, const std::vector<float>& right,
                          const PeriodPositions& positions)
{
    const auto length = (int) left.size();
    std::vector<float> out ((size_t) (2 * length));

    if constexpr (std::is_same_v<Module, LimiterModule>)
    {
        for (int start = 0; start < length; start += blockSize)
        {
            const auto n = std::min (blockSize, length - start);
            juce::AudioBuffer<float> block (2, n);
            for (int i = 0; i < n; ++i)
            {
                block.setSample (0, i, left[(size_t) (start + i)]);
                block.setSample (1, i, right[(size_t) (start + i)]);
            }

            processBlockAt (module, block, positions);

            for (int i = 0; i < n; ++i)
            {
                out[(size_t) (2 * (start + i))] = block.getSample (0, i);
                out[(size_t) (2 * (start + i) + 1)] = block.getSample (1, i);
            }
        }
    }
    else
    {
        for (int n = 0; n < length; ++n)
        {
            out[(size_t) (2 * n)] = processOne (module, left[(size_t) n], 0, positions, n % blockSize);
            out[(size_t) (2 * n + 1)] = processOne (module, right[(size_t) n], 1, positions, n % blockSize);
        }
    }

    return out;
}

double largestDifference (const std::vector<float>& a, const std::vector<float>& b, size_t from)
{
    double largest = 0.0;
    for (size_t i = from; i < a.size(); ++i)
        largest = std::max (largest, std::abs ((double) a[i] - (double) b[i]));
    return largest;
}

//==============================================================================
// A glided setting: its value and the range value it glides to.
struct GlideCase
{
    const char* id;
    float from, to;
    float amplitude = 0.5f; // of the noise on each channel

    // The setting's own (unglided) value takes part as well: the runs it is compared with keep
    // that value and reach the same glided one half-way through the period instead.
    bool storedValueTakesPart = false;
};

const GlideCase glideCases[] = {
    { "gateThreshold", -40, -5 },
    { "gateMix", 20, 100 },
    { "gateAttack", 0.2f, 10 },
    { "gateRelease", 1, 15 },
    { "gateInput", -12, 12 },
    { "gateOutput", -12, 6 },
    { "sidechainVol", -30, 0 },
    { "sidechainMix", 10, 100 },
    { "sidechainInput", -12, 12 },
    { "sidechainOutput", -12, 6 },
    { "fadeVol", -40, 0 },
    { "fadeMix", 10, 100 },
    { "fadeInput", -12, 12 },
    { "fadeOutput", -12, 6 },
    { "lopassFreq", 300, 6000 },
    { "lopassMix", 10, 100 },
    { "lopassQ", 0.5f, 8 },
    { "lopassInput", -12, 12 },
    { "lopassOutput", -12, 6 },
    { "hipassFreq", 300, 6000 },
    { "hipassMix", 10, 100 },
    { "hipassQ", 0.5f, 8 },
    { "telephonePeak", 0, 100 },
    { "telephoneMix", 10, 100 },
    { "saturationDrive", 10, 100 },
    { "saturationWarmth", 0, 100 },
    { "saturationMix", 10, 100 },
    { "distortionDrive", 10, 100 },
    { "distortionTone", 0, 100 },
    { "distortionMix", 10, 100 },
    { "exciterFreq", 1500, 12000 },
    { "exciterMix", 10, 100 },
    { "exciterInput", -12, 12 },
    { "exciterOutput", -12, 6 },
    { "bitcrusherBit", 2, 14 },
    { "bitcrusherMix", 10, 100 },
    { "lofiDegrade", 10, 95 },
    { "lofiMix", 10, 100 },
    { "lofiInput", -12, 12 },
    { "lofiOutput", -12, 6 },
    { "vinylAge", 0, 100 },
    { "vinylMix", 10, 100 },
    { "vinylInput", -12, 12 },
    { "vinylOutput", -12, 6 },
    { "vibratoRate", 0.5f, 10 },
    { "vibratoMix", 10, 100 },
    { "vibratoDepth", 5, 100 },
    { "vibratoInput", -12, 12 },
    { "vibratoOutput", -12, 6 },
    { "tremoloSpeed", 1, 20 },
    { "tremoloMix", 10, 100 },
    { "tremoloDepth", 10, 100 },
    { "tremoloInput", -12, 12 },
    { "tremoloOutput", -12, 6 },
    { "tapesimWow", 0, 100 },
    { "tapesimMix", 10, 100 },
    { "tapesimFlutter", 0, 100 },
    { "tapesimInput", -12, 12 },
    { "tapesimOutput", -12, 6 },
    { "chorusDepth", 0, 100 },
    { "chorusMix", 10, 100 },
    { "chorusRate", 0.2f, 5 },
    { "chorusInput", -12, 12 },
    { "chorusOutput", -12, 6 },
    { "flangerDepth", 0, 100 },
    { "flangerMix", 10, 100 },
    { "flangerRate", 0.2f, 10 },
    { "flangerFeedback", -0.9f, 0.9f },
    { "flangerInput", -12, 12 },
    { "flangerOutput", -12, 6 },
    { "phaserDepth", 0, 100 },
    { "phaserMix", 10, 100 },
    { "phaserRate", 0.2f, 10 },
    { "phaserInput", -12, 12 },
    { "phaserOutput", -12, 6 },
    { "deesserFreq", 1500, 9000 },
    { "deesserMix", 10, 100 },
    { "deesserThreshold", -50, 0 },
    { "deesserInput", -12, 12 },
    { "deesserOutput", -12, 6 },
    { "delayTime", 10, 100 },
    { "delayMix", 10, 100 },
    { "delayFeedback", 0, 0.95f },
    { "delayInput", -12, 12 },
    { "delayOutput", -12, 6 },
    // The wet level and the dry share inside the wet path take the stored mix.
    { "reverbMix", 10, 100, 0.5f, true },
    { "reverbInput", -12, 12 },
    { "reverbOutput", -12, 6 },
    { "spreadWidth", 0, 100 },
    { "spreadMix", 10, 100 },
    { "spreadInput", -12, 12 },
    { "spreadOutput", -12, 6 },
    // The curve above the knee and the make-up gain take the stored threshold.
    { "compressorThreshold", -50, -5, 0.5f, true },
    { "compressorMix", 10, 100 },
    { "compressorRatio", 1.5f, 20 },
    { "compressorAttack", 0.2f, 50 },
    { "compressorRelease", 5, 500 },
    { "compressorInput", -12, 12 },
    { "compressorOutput", -12, 6 },
    { "limiterThreshold", -20, -1 },
    { "limiterMix", 10, 100 },
    { "limiterRelease", 1, 100 },
    { "limiterInput", -12, 12 },
    { "limiterOutput", -12, 6 },
};

// The share of the glide a module has covered at a quarter of its followed period: a quarter,
// except for the fade, whose curve 1 (the working setup) squares the progress.
float shareAtAQuarter (ModuleId module)
{
    return module == ModuleId::fade ? 0.25f * 0.25f : 0.25f;
}

// Runs the module with the setting gliding, with it held at the value the glide must have reached
// and with it held at the value a reversed glide would give. Returns the largest differences of
// the gliding run from the held one and of the reversed run from the held one, over the second
// half of the run (ramps that smooth some settings have settled by then).
template <typename Module>
std::pair<double, double> glideDifferences (const GlideCase& c, int followChoice)
{
    const auto module = moduleOf (c.id);
    const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };

    const auto make = [module, &spec]
    {
        auto m = std::make_unique<Module>();
        for (const auto& s : workingSetup (module))
            setSteady (*m, s.id, s.value);
        m->prepare (spec);
        return m;
    };

    // Copies share the state of one prepared module, noise generators included.
    const auto base = make();
    const auto variant = [&]
    {
        if constexpr (std::is_copy_constructible_v<Module>)
            return std::make_unique<Module> (*base);
        else
            return make();
    };

    const auto share = shareAtAQuarter (module);
    const auto expected = c.from + (c.to - c.from) * share;
    const auto reversed = c.to + (c.from - c.to) * share;

    auto gliding = variant(), held = variant(), heldReversed = variant();
    const auto setGlide = [&c] (Module& m, float from, float to)
    {
        *settingOf (m, parameterIndexOf (c.id)) = from;
        *settingOf (m, parameterIndexOf (juce::String (c.id) + "Range")) = to;
    };

    setGlide (*gliding, c.from, c.to);

    if (c.storedValueTakesPart)
    {
        setGlide (*held, c.from, c.from + 2.0f * (expected - c.from));
        setGlide (*heldReversed, c.from, c.from + 2.0f * (reversed - c.from));
    }
    else
    {
        setSteady (*held, c.id, expected);
        setSteady (*heldReversed, c.id, reversed);
    }

    for (auto* m : { gliding.get(), held.get(), heldReversed.get() })
        m->followMode = followChoice;

    // The followed period stands at a quarter (half-way for the runs compared with a stored value
    // that takes part), the other one at three quarters.
    const auto followsSlice = (followChoice == 1) == refreshItemFollowsSlice (module);
    const auto at = [followsSlice] (int quarters)
    {
        return followsSlice
                   ? PeriodPositions { quarters * sliceLength / 4, sliceLength, 3 * cycleLength / 4, cycleLength }
                   : PeriodPositions { 3 * sliceLength / 4, sliceLength, quarters * cycleLength / 4, cycleLength };
    };
    const auto positions = at (1);
    const auto heldPositions = c.storedValueTakesPart ? at (2) : positions;

    const auto length = (int) rate / 4;
    const auto left = noiseSignal (length, c.amplitude, 1);
    const auto right = noiseSignal (length, c.amplitude, 2);

    const auto glided = runAt (*gliding, left, right, positions);
    const auto atExpected = runAt (*held, left, right, heldPositions);
    const auto atReversed = runAt (*heldReversed, left, right, heldPositions);

    return { largestDifference (glided, atExpected, glided.size() / 2),
             largestDifference (atReversed, atExpected, glided.size() / 2) };
}
} // namespace

// Every glided setting of every module, followed over either period: at a quarter of the period
// the module works as with the setting held at value + (range value - value) x 1/4 (the fade:
// its curve's share), and audibly unlike the reversed glide or the other period's position.
TEST (AllModules, GlideDirectionAndValueAtAQuarterOfTheFollowedPeriod)
{
    for (const auto& c : glideCases)
    {
        for (const auto followChoice : { 0, 1 })
        {
            SCOPED_TRACE (std::string (c.id) + (followChoice == 1 ? ", follow Refresh" : ", follow Stutter"));

            std::pair<double, double> differences;
            withModuleType (moduleOf (c.id),
                            [&] (auto id)
                            {
                                using Module = typename ModuleClassOf<decltype (id)::value>::type;
                                differences = glideDifferences<Module> (c, followChoice);
                            });

            EXPECT_LT (differences.first, 2.0e-5) << "the glided setting is not at its quarter value";
            EXPECT_GT (differences.second, 1.0e-3) << "the case cannot tell a reversed glide apart";
        }
    }
}

//==============================================================================
namespace
{
// What a module gives while its mix is off (within 0.001 of 0): the sample untouched, the sample
// clamped and times both gains, clamped again, or (the limiter) the block times both gains.
enum class Bypass
{
    raw,
    clampedGained,
    gained
};

struct MixZeroFacts
{
    Bypass bypass;
    bool mixIsSmoothed;   // ramps carry the mix: an off mix takes effect from a preparation on
    bool standsStill;     // its state does not move while the mix is off
    bool shortcut = true; // every mix within 0.001 of 0 is off, not only 0 itself
};

MixZeroFacts mixZeroFacts (ModuleId module)
{
    switch (module)
    {
        case ModuleId::gate:
        case ModuleId::telephone:
        case ModuleId::saturation:
        case ModuleId::distortion:
        case ModuleId::lofi:
            return { Bypass::raw, false, true };
        case ModuleId::sidechain:
            return { Bypass::raw, true, false }; // its ramps move on every call
        case ModuleId::spread:
            return { Bypass::clampedGained, true, false, false }; // its mid signal keeps running
        case ModuleId::limiter:
            return { Bypass::gained, false, true };
        case ModuleId::fade:
        case ModuleId::lopass:
        case ModuleId::hipass:
        case ModuleId::exciter:
        case ModuleId::bitcrusher:
        case ModuleId::vinyl:
        case ModuleId::vibrato:
        case ModuleId::tremolo:
        case ModuleId::tapesim:
        case ModuleId::chorus:
        case ModuleId::flanger:
        case ModuleId::phaser:
        case ModuleId::deesser:
        case ModuleId::delay:
        case ModuleId::reverb:
        case ModuleId::compressor:
            return { Bypass::clampedGained, false, true };
    }

    return {};
}

float bypassOutput (Bypass bypass, float x, float inputDb, float outputDb)
{
    using modulesupport::dbToGain;

    switch (bypass)
    {
        case Bypass::raw:
            return x;
        case Bypass::clampedGained:
            return std::clamp (std::clamp (x, -1.0f, 1.0f) * dbToGain (inputDb) * dbToGain (outputDb), -1.0f, 1.0f);
        case Bypass::gained:
            return x * dbToGain (inputDb) * dbToGain (outputDb);
    }

    return x;
}

// Deep inside a long slice and cycle: nothing glides while every range value equals its value.
PeriodPositions steadyAt (int n)
{
    return { 1000 + n, 1 << 30, 1000 + n, 1 << 30 };
}

// Stereo frames through a module from a sample index on (the limiter in blocks of up to 64);
// returns the output frames interleaved.
std::vector<float> runFrames (AnyModule& module, const std::vector<float>& left, const std::vector<float>& right,
                              int firstIndex)
{
    std::vector<float> out;
    const auto length = (int) left.size();

    if (module.processesWholeBlocks())
    {
        for (int start = 0; start < length; start += 64)
        {
            const auto n = std::min (64, length - start);
            juce::AudioBuffer<float> block (2, n);
            for (int i = 0; i < n; ++i)
            {
                block.setSample (0, i, left[(size_t) (start + i)]);
                block.setSample (1, i, right[(size_t) (start + i)]);
            }
            module.process (block, steadyAt (firstIndex + start + n));
            for (int i = 0; i < n; ++i)
            {
                out.push_back (block.getSample (0, i));
                out.push_back (block.getSample (1, i));
            }
        }
        return out;
    }

    for (int n = 0; n < length; ++n)
    {
        const auto index = firstIndex + n;
        const auto [l, r] =
            module.processFrame (left[(size_t) n], right[(size_t) n], steadyAt (index), index % blockSize);
        out.push_back (l);
        out.push_back (r);
    }
    return out;
}

std::unique_ptr<AnyModule> makeWorking (ModuleId id, float inputDb, float outputDb, float mixValue)
{
    auto module = makeModule (id);
    for (const auto& s : workingSetup (id))
        module->setSteady (s.id, s.value);
    module->setSteady ("Input", inputDb);
    module->setSteady ("Output", outputDb);
    module->setSteady ("Mix", mixValue);
    return module;
}
} // namespace

// With its mix off (0, or within 0.001 of it) every module gives its bypass output, exactly, for
// samples within and beyond full scale, after it has worked for a while; and switched on again it
// sounds exactly as one that never saw the bypassed stretch, unless its rules say that its state
// moves meanwhile.
TEST (AllModules, MixOffGivesTheBypassOutputAndLeavesTheStateAlone)
{
    struct Gains
    {
        float inputDb, outputDb;
    };

    const Gains gainCases[] = { { 6.0f, -3.0f }, { 24.0f, 24.0f }, { -24.0f, 0.0f } };
    // Long enough for the longest memories the working set-ups reach into (the chorus's taps lie
    // 15 ms back) to be filled before and read after the bypassed stretch.
    const auto warmUpLeft = noiseSignal (3000, 0.8f, 1), warmUpRight = noiseSignal (3000, 0.8f, 2);
    const auto afterLeft = noiseSignal (3000, 0.8f, 3), afterRight = noiseSignal (3000, 0.8f, 4);
    std::vector<float> loud = { -1.5f, -0.4f, 0.0f, 0.25f, 0.9f, 3.0f };
    const auto loudNoise = noiseSignal (58, 1.5f, 5);
    loud.insert (loud.end(), loudNoise.begin(), loudNoise.end());
    std::vector<float> loudNegated (loud.size());
    std::transform (loud.begin(), loud.end(), loudNegated.begin(), [] (float x) { return -x; });

    for (int m = 0; m < numModules; ++m)
    {
        const auto id = static_cast<ModuleId> (m);
        const auto facts = mixZeroFacts (id);

        for (const auto& gains : gainCases)
        {
            for (const auto offMix : { 0.0f, 0.0009f, -0.0009f })
            {
                if (offMix != 0.0f && ! facts.shortcut)
                    continue;

                SCOPED_TRACE (testing::Message() << moduleName (id) << ", mix " << offMix << ", gains " << gains.inputDb
                                                 << " / " << gains.outputDb);
                const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };

                // A mix carried by ramps is off from the preparation on; any other is switched off
                // after the module has worked for a while.
                auto module = makeWorking (id, gains.inputDb, gains.outputDb, facts.mixIsSmoothed ? offMix : 100.0f);
                module->prepare (spec);
                int index = 0;
                std::unique_ptr<AnyModule> twin;

                if (! facts.mixIsSmoothed)
                {
                    runFrames (*module, warmUpLeft, warmUpRight, index);
                    index += (int) warmUpLeft.size();
                    twin = module->clone();
                    module->setSteady ("Mix", offMix);
                }

                const auto bypassed = runFrames (*module, loud, loudNegated, index);
                index += (int) loud.size();

                for (size_t n = 0; n < loud.size(); ++n)
                {
                    ASSERT_EQ (bypassed[2 * n], bypassOutput (facts.bypass, loud[n], gains.inputDb, gains.outputDb))
                        << "x " << loud[n];
                    ASSERT_EQ (bypassed[2 * n + 1],
                               bypassOutput (facts.bypass, loudNegated[n], gains.inputDb, gains.outputDb))
                        << "x " << loudNegated[n];
                }

                if (twin == nullptr)
                    continue;

                module->setSteady ("Mix", 100.0f);
                const auto resumed = runFrames (*module, afterLeft, afterRight, index);
                const auto unpaused = runFrames (*twin, afterLeft, afterRight, index);
                EXPECT_EQ (resumed == unpaused, facts.standsStill) << "whether the state stood still";
            }
        }

        // The modules whose ramps carry the mix: switched off while working, their state moves on.
        if (facts.mixIsSmoothed)
        {
            SCOPED_TRACE (moduleName (id));
            auto module = makeWorking (id, 0.0f, 0.0f, 100.0f);
            module->prepare ({ rate, (juce::uint32) blockSize, 2 });
            runFrames (*module, warmUpLeft, warmUpRight, 0);
            auto twin = module->clone();
            module->setSteady ("Mix", 0.0f);
            const auto resumedAt = (int) (warmUpLeft.size() + loud.size());
            runFrames (*module, loud, loudNegated, (int) warmUpLeft.size());
            module->setSteady ("Mix", 100.0f);
            EXPECT_NE (runFrames (*module, afterLeft, afterRight, resumedAt),
                       runFrames (*twin, afterLeft, afterRight, resumedAt));
        }
    }
}

// Once prepared, a module allocates nothing, mono or stereo, while every setting glides, its
// follow choice and selectors change and playback restarts.
TEST (AllModules, ProcessingWhileEverySettingGlidesAllocatesNothing)
{
    const auto signal = noiseSignal (4096, 0.8f, 9);

    for (int m = 0; m < numModules; ++m)
    {
        const auto id = static_cast<ModuleId> (m);

        for (const auto channels : { 1, 2 })
        {
            SCOPED_TRACE (testing::Message() << moduleName (id) << ", " << channels << " channel(s)");
            auto module = makeWorking (id, -3.0f, 0.0f, 20.0f);
            module->prepare ({ rate, (juce::uint32) blockSize, (juce::uint32) channels });

            // Every glided setting heads for the far end of its range from its value.
            for (size_t i = 0; i < parameterTable().size(); ++i)
            {
                const auto& info = parameterTable()[i];
                if (info.module == m && info.isRangeTwin)
                {
                    const auto value = module->setting (parameterTable()[i - 1].id).load();
                    module->setting (info.id) = value < (info.minimum + info.maximum) / 2 ? info.maximum : info.minimum;
                }
            }

            // The selectors (settings without a range value), which change half-way.
            std::vector<Setting*> selectors;
            for (size_t i = 0; i < parameterTable().size(); ++i)
            {
                const auto& info = parameterTable()[i];
                const auto hasTwin = i + 1 < parameterTable().size() && parameterTable()[i + 1].isRangeTwin;
                if (info.module == m && info.kind == ParameterKind::continuous && ! info.isRangeTwin && ! hasTwin)
                    selectors.push_back (&module->setting (info.id));
            }

            juce::AudioBuffer<float> block (channels, 256);
            long allocations = 0;
            {
                ScopedAllocationCount count;

                for (int n = 0; n < (int) signal.size(); ++n)
                {
                    if (n == (int) signal.size() / 2)
                    {
                        // A follow change, other selector values and a restart while running.
                        module->setFollowMode (1);
                        for (auto* selector : selectors)
                            *selector = *selector < 1.0f ? 1.0f : 0.0f;
                        module->reset();
                    }

                    const PeriodPositions positions { n % 700, 700, n % 3000, 3000 };

                    if (module->processesWholeBlocks())
                    {
                        if (n % 256 == 255)
                        {
                            for (int ch = 0; ch < channels; ++ch)
                                block.copyFrom (ch, 0, signal.data() + n - 255, 256);
                            module->process (block, positions);
                        }
                        continue;
                    }

                    for (int ch = 0; ch < channels; ++ch)
                        module->process (signal[(size_t) n], ch, positions, n % blockSize);
                }

                allocations = count.count();
            }

            EXPECT_EQ (allocations, 0);
        }
    }
}

//==============================================================================
namespace
{
struct StoredSetting
{
    juce::String id;
    float value;
};

// Settings that keep a module at work with everything it derives from them (levels, gains,
// coefficients, curves, ramps) away from what its construction or a preparation with other
// settings would give: the working set-up at a partial mix, both gains off 0 dB, and more of the
// module's own settings moved. The reverb takes the mix a session was heard with.
std::vector<StoredSetting> preparationSetup (ModuleId module)
{
    std::vector<StoredSetting> setup;
    for (const auto& s : workingSetup (module))
        setup.push_back ({ s.id, juce::String (s.id).endsWith ("Mix") ? 60.0f : s.value });

    const juce::String prefix (moduleName (module));
    setup.push_back ({ prefix + "Input", -2.0f });
    setup.push_back ({ prefix + "Output", 1.5f });

    const std::pair<const char*, float> moreSettings[] = {
        { "lopassSlope", 3.0f },     { "hipassSlope", 3.0f },      { "phaserOrder", 4.0f },
        { "phaserRate", 2.5f },      { "delayPingPong", 1.0f },    { "reverbMix", 20.0f },
        { "reverbTail", 4.0f },      { "reverbDiffuse", 40.0f },   { "reverbPreDelay", 6.0f },
        { "compressorRatio", 6.0f }, { "compressorAttack", 5.0f }, { "limiterRelease", 30.0f },
        { "tremoloSpeed", 7.0f },
    };

    for (const auto& [id, value] : moreSettings)
        if (moduleOf (id) == module)
            setup.push_back ({ id, value });

    return setup;
}

// The modules whose noise generators run on: what they draw depends on how much they drew before.
bool drawsNoise (ModuleId module)
{
    return module == ModuleId::bitcrusher || module == ModuleId::vinyl || module == ModuleId::tapesim;
}

// Where the n-th sample of a run lies: slices of 4000 samples in cycles of 16000, from the cycle's
// start, so that the edge fades and the envelopes over the periods take part.
PeriodPositions positionsAt (int n)
{
    return { n % sliceLength, sliceLength, n % cycleLength, cycleLength };
}

// Stereo frames through a module in blocks as the engine hands them over, from the start of a
// cycle; returns the output frames interleaved.
std::vector<float> playInBlocks (AnyModule& module, const std::vector<float>& left, const std::vector<float>& right,
                                 int blockLength)
{
    const auto length = (int) left.size();
    std::vector<float> out;
    out.reserve ((size_t) (2 * length));
    juce::AudioBuffer<float> buffer (2, blockLength);
    std::vector<Frame> frames ((size_t) blockLength);

    for (int start = 0; start < length; start += blockLength)
    {
        const auto n = std::min (blockLength, length - start);
        for (int i = 0; i < n; ++i)
        {
            buffer.setSample (0, i, left[(size_t) (start + i)]);
            buffer.setSample (1, i, right[(size_t) (start + i)]);
            frames[(size_t) i] = Frame::at (positionsAt (start + i));
        }

        ModuleBlock block;
        block.channels = buffer.getArrayOfWritePointers();
        block.numChannels = 2;
        block.numSamples = n;
        block.frames = frames.data();
        block.end = positionsAt (start + n);
        module.process (block);

        for (int i = 0; i < n; ++i)
        {
            out.push_back (buffer.getSample (0, i));
            out.push_back (buffer.getSample (1, i));
        }
    }

    return out;
}

double rmsOf (const std::vector<float>& samples)
{
    double sum = 0.0;
    for (const auto x : samples)
        sum += (double) x * x;
    return std::sqrt (sum / (double) std::max<size_t> (1, samples.size()));
}

// Where two runs part: the first frame that differs and the largest difference.
std::string firstDifference (const std::vector<float>& actual, const std::vector<float>& expected)
{
    for (size_t i = 0; i < std::min (actual.size(), expected.size()); ++i)
        if (actual[i] != expected[i])
            return "from frame " + std::to_string (i / 2) + " (channel " + std::to_string (i % 2) + ": " +
                   std::to_string (actual[i]) + " instead of " + std::to_string (expected[i]) +
                   "), largest difference " + std::to_string (largestDifference (actual, expected, 0));

    return actual.size() == expected.size() ? "" : "runs of different lengths";
}
} // namespace

// A host prepares a plug-in again whenever it bounces, changes the sample rate or block size, or
// switches it on again, and the engine resets every module at each playback restart. Whatever a
// module derives from its settings must then be what those settings give: the same settings
// sound the same whether they were stored before the preparation, after it, before a preparation
// that followed work at another rate, or before a reset that followed work. Modules whose noise
// runs on are compared by level where their generator drew before, and so is the lo-fi after a
// reset alone, whose hold carries on through a playback restart.
TEST (AllModules, SettingsSoundTheSameAfterEveryPreparationAndReset)
{
    const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };
    const juce::dsp::ProcessSpec otherSpec { 96000.0, 1024, 2 };

    const auto length = (int) rate / 2;
    const auto left = noiseSignal (length, 0.5f, 31), right = noiseSignal (length, 0.5f, 32);
    // Work of a length that ends in the middle of holds, ramps and LFO cycles.
    const auto workLength = length / 2 + 7;
    const auto workLeft = noiseSignal (workLength, 0.7f, 33), workRight = noiseSignal (workLength, 0.7f, 34);

    std::vector<float> interleavedInput;
    for (int n = 0; n < length; ++n)
    {
        interleavedInput.push_back (left[(size_t) n]);
        interleavedInput.push_back (right[(size_t) n]);
    }

    enum class History
    {
        storedBeforePreparation,
        storedAfterPreparation,
        preparedAgainAfterWork,
        preparedAgainAfterWorkAtAnotherRate,
        resetAfterWork
    };

    const std::pair<History, const char*> histories[] = {
        { History::storedAfterPreparation, "stored after the preparation" },
        { History::preparedAgainAfterWork, "prepared again after working" },
        { History::preparedAgainAfterWorkAtAnotherRate, "prepared again after working at 96 kHz" },
        { History::resetAfterWork, "reset after working" },
    };

    for (int m = 0; m < numModules; ++m)
    {
        const auto id = static_cast<ModuleId> (m);
        const auto setup = preparationSetup (id);

        // Copies of one module, so that noise generators start alike.
        const auto original = makeModule (id);

        const auto run = [&] (History history)
        {
            auto module = original->clone();
            const auto store = [&]
            {
                for (const auto& s : setup)
                    module->storeSteady (s.id, s.value);
            };

            // As the engine does, every preparation is followed by a reset before playback.
            const auto prepare = [&] (const juce::dsp::ProcessSpec& processSpec)
            {
                module->prepare (processSpec);
                module->reset();
            };

            switch (history)
            {
                case History::storedBeforePreparation:
                    store();
                    prepare (spec);
                    break;
                case History::storedAfterPreparation:
                    module->prepare (spec);
                    store();
                    module->reset();
                    break;
                case History::preparedAgainAfterWork:
                case History::preparedAgainAfterWorkAtAnotherRate:
                {
                    const auto& workSpec = history == History::preparedAgainAfterWork ? spec : otherSpec;
                    store();
                    prepare (workSpec);
                    playInBlocks (*module, workLeft, workRight, (int) workSpec.maximumBlockSize);
                    prepare (spec);
                    break;
                }
                case History::resetAfterWork:
                    store();
                    prepare (spec);
                    playInBlocks (*module, workLeft, workRight, blockSize);
                    module->reset();
                    break;
            }

            return playInBlocks (*module, left, right, blockSize);
        };

        const auto reference = run (History::storedBeforePreparation);
        ASSERT_GT (largestDifference (reference, interleavedInput, 0), 1.0e-3)
            << moduleName (id) << ": the set-up is not heard";

        for (const auto& [history, description] : histories)
        {
            SCOPED_TRACE (std::string (moduleName (id)) + ", " + description);
            const auto output = run (history);

            const auto noiseRanOn = drawsNoise (id) && (history == History::preparedAgainAfterWork ||
                                                        history == History::preparedAgainAfterWorkAtAnotherRate ||
                                                        history == History::resetAfterWork);
            const auto holdCarriesOn = id == ModuleId::lofi && history == History::resetAfterWork;

            if (noiseRanOn || holdCarriesOn)
                EXPECT_NEAR (rmsOf (output), rmsOf (reference), rmsOf (reference) * 0.005);
            else
                EXPECT_EQ (firstDifference (output, reference), "");
        }
    }
}
