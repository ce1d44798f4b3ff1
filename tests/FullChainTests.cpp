// All 24 modules switched on at once through the processor's parameters, with random settings
// from the parameters' ranges: the output stays finite and within the clamps the chain gives,
// and the silence after a loud passage decays to silence without denormals.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

using namespace testsupport;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksPerSecond = static_cast<int> (sampleRate) / blockSize;

// A narrower range for a parameter, in its own units; nothing means its whole range.
using RangeChoice = std::function<std::optional<juce::Range<float>> (const ParameterInfo&)>;

bool endsWith (const ParameterInfo& info, const char* suffix)
{
    const juce::String id (info.id);
    return id.endsWith (suffix) || id.endsWith (juce::String (suffix) + "Range");
}

// Every module parameter, follow choices and selectors included, drawn uniformly over its
// normalised range (or over the narrower range given for it).
void drawModuleSettings (ProcessorHarness& harness, juce::Random& random, const RangeChoice& narrower)
{
    for (const auto& info : parameterTable())
    {
        if (info.module < 0)
            continue;

        auto* parameter = harness.processor->apvts.getParameter (info.id);
        if (const auto range = narrower (info))
            parameter->setValueNotifyingHost (
                parameter->convertTo0to1 (range->getStart() + random.nextFloat() * range->getLength()));
        else
            parameter->setValueNotifyingHost (random.nextFloat());
    }
}

// The slice and cycle lengths, tempo-synced or free, drawn over their ranges as well.
void drawTiming (ProcessorHarness& harness, juce::Random& random)
{
    for (const auto* id :
         { "stutterSync", "stutterTimeFree", "stutterTimeBpm", "refreshSync", "refreshTimeFree", "refreshTimeBpm" })
        harness.processor->apvts.getParameter (id)->setValueNotifyingHost (random.nextFloat());
}

// The largest magnitude the processor can give with the module settings as drawn, the global
// input, mix and output at their defaults. The compressor, last of the per-sample chain,
// clamps every sample to full scale; the limiter after it blends its limited block (within
// full scale) with its input-gained dry copy and applies its output gain. Glides stay between
// a value and its range value.
float outputBound (const ProcessorHarness& harness)
{
    const auto largestGain = [&harness] (const char* id)
    {
        const auto decibels = std::max (harness.get (id), harness.get (juce::String (id) + "Range"));
        return std::pow (10.0f, decibels / 20.0f);
    };

    return std::max (1.0f, largestGain ("limiterInput")) * largestGain ("limiterOutput");
}

struct BlockCheck
{
    bool finite = true;
    bool subnormalFree = true;
    float peak = 0.0f;
};

BlockCheck check (const juce::AudioBuffer<float>& block)
{
    BlockCheck result;
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const auto x = block.getSample (ch, i);
            result.finite = result.finite && std::isfinite (x);
            result.subnormalFree = result.subnormalFree && std::fpclassify (x) != FP_SUBNORMAL;
            result.peak = std::max (result.peak, std::abs (x));
        }
    }
    return result;
}

class FullChain : public ::testing::TestWithParam<int>
{
protected:
    void switchAllOn (const RangeChoice& narrower, bool randomTiming)
    {
        juce::Random random (GetParam());
        drawModuleSettings (harness, random, narrower);
        if (randomTiming)
            drawTiming (harness, random);

        for (int m = 0; m < numModules; ++m)
            ASSERT_TRUE (harness.processor->getEngine().isModuleActive ((ModuleId) m)) << moduleName ((ModuleId) m);

        bound = outputBound (harness) * 1.0001f;
    }

    // Processes the blocks and checks each; returns the peak of every block.
    std::vector<float> play (int blocks, bool silent, juce::int64 seed = 1)
    {
        std::vector<float> peaks;
        for (int b = 0; b < blocks; ++b)
        {
            auto block = silent ? juce::AudioBuffer<float> (2, blockSize) : noise (2, blockSize, 0.9f, seed + b);
            if (silent)
                block.clear();

            harness.process (block);
            const auto result = check (block);
            EXPECT_TRUE (result.finite) << "block " << b;
            EXPECT_TRUE (result.subnormalFree) << "block " << b;
            EXPECT_LE (result.peak, bound) << "block " << b;
            peaks.push_back (result.peak);

            if (! result.finite || ! result.subnormalFree || result.peak > bound)
                break;
        }
        return peaks;
    }

    ProcessorHarness harness { sampleRate, blockSize };
    float bound = 1.0f;
};

// Every setting over its whole range.
std::optional<juce::Range<float>> wholeRanges (const ParameterInfo&)
{
    return std::nullopt;
}
} // namespace

TEST_P (FullChain, NoiseStaysFiniteAndWithinTheClamps)
{
    switchAllOn (wholeRanges, true);
    play (blocksPerSecond, false);
}

TEST_P (FullChain, SilenceStaysFiniteAndWithinTheClamps)
{
    switchAllOn (wholeRanges, true);
    play (blocksPerSecond, true);
}

TEST_P (FullChain, SilenceAfterNoiseDecaysToSilence)
{
    // The vinyl and the tape hiss add noise by design, so their amounts are 0 here. The longest
    // tails the settings allow (2-second echoes fed back at 0.95 and lifted by every gain stage
    // after them, a reverb room at full size) take minutes to fall 120 dB; this sweep keeps the
    // delay's time and feedback and the reverb's tail in the lower part of their ranges, so it
    // ends in seconds. The other sweeps cover the whole ranges.
    switchAllOn (
        [] (const ParameterInfo& info) -> std::optional<juce::Range<float>>
        {
            if (endsWith (info, "vinylAge") || endsWith (info, "tapesimWow"))
                return juce::Range<float> (0.0f, 0.0f);
            if (endsWith (info, "delayTime"))
                return juce::Range<float> (10.0f, 250.0f);
            if (endsWith (info, "delayFeedback"))
                return juce::Range<float> (0.0f, 0.5f);
            if (endsWith (info, "reverbTail"))
                return juce::Range<float> (0.1f, 5.0f);
            return std::nullopt;
        },
        false);

    play (blocksPerSecond, false);

    // Silence until the output has stayed below -120 dBFS for a whole second. On the way down
    // no subnormal value may reach the output (play checks every block).
    constexpr float silence = 1.0e-6f;
    constexpr int maximumSeconds = 20;
    int quietBlocks = 0, blocks = 0;

    while (quietBlocks < blocksPerSecond && blocks < maximumSeconds * blocksPerSecond && ! HasFailure())
    {
        quietBlocks = play (1, true).front() < silence ? quietBlocks + 1 : 0;
        ++blocks;
    }

    EXPECT_EQ (quietBlocks, blocksPerSecond) << "still above -120 dBFS after " << maximumSeconds << " s";
}

INSTANTIATE_TEST_SUITE_P (RandomSettings, FullChain, ::testing::Range (1, 11));
