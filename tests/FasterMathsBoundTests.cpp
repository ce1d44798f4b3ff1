// The faster maths forms (engine/FastMaths.h) against the exact computation. Over a full-chain
// sweep (all 24 modules on, steady, gliding and with random settings), each module that takes
// them is run side by side with a copy of itself that computes exactly, both fed the input the
// module meets in the chain; the largest difference of their outputs must stay below -120 dB of
// the module's full-scale output. The measured bound of every such module is printed.

#include "engine/ModuleChain.h"
#include "parameters/Parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <type_traits>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

template <typename Module, typename = void>
struct HasExactReference : std::false_type
{
};

template <typename Module>
struct HasExactReference<
    Module, std::void_t<decltype (std::declval<Module&>().processExactly (std::declval<const ModuleBlock&>()))>>
    : std::true_type
{
};

// A setting for every module parameter: its raw value, from its index in the layout.
using Settings = std::function<float (int parameterIndex)>;

float defaultValueAt (int index)
{
    return parameterTable()[(size_t) index].defaultValue;
}

// Every module on at full mix, every range value at its value.
float steady (int index)
{
    const auto& info = parameterTable()[(size_t) index];
    const juce::String id (info.id);
    if (id.endsWith ("Mix") || id.endsWith ("MixRange"))
        return 100.0f;
    if (info.isRangeTwin)
        return steady (index - 1);
    return defaultValueAt (index);
}

// The same with every range value at the far end of its range from its value.
float gliding (int index)
{
    const auto& info = parameterTable()[(size_t) index];
    if (! info.isRangeTwin || juce::String (info.id).endsWith ("MixRange"))
        return steady (index);
    const auto value = steady (index - 1);
    return value < (info.minimum + info.maximum) / 2 ? info.maximum : info.minimum;
}

Settings randomSettings (juce::int64 seed)
{
    std::vector<float> values ((size_t) numParameters);
    juce::Random random (seed);
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& info = parameterTable()[(size_t) i];
        const juce::String id (info.id);
        auto value = info.minimum + random.nextFloat() * (info.maximum - info.minimum);
        if (id.endsWith ("Mix") || id.endsWith ("MixRange"))
            value = std::max (value, 1.0f);
        if (info.kind == ParameterKind::choice)
            value = random.nextBool() ? 1.0f : 0.0f;
        values[(size_t) i] = value;
    }
    return [values] (int index) { return values[(size_t) index]; };
}

// A logarithmic sine sweep from 20 Hz to 20 kHz with a swell and a little noise; the right
// channel has the sweep's cosine.
float sweepSample (int channel, int n, double seconds, juce::Random& random)
{
    const auto t = n / rate;
    const auto k = std::log (1000.0) / seconds;
    const auto phase = 2.0 * juce::MathConstants<double>::pi * 20.0 * (std::exp (k * t) - 1.0) / k;
    const auto tone = channel == 0 ? std::sin (phase) : std::cos (phase);
    const auto swell = 0.45 + 0.45 * std::sin (2.0 * juce::MathConstants<double>::pi * 0.7 * t);
    return static_cast<float> (swell * tone) + 0.05f * (2.0f * random.nextFloat() - 1.0f);
}

// Copies a module's whole state into another of the same class.
template <typename Target, typename Source>
void assign (Target& target, const Source& source)
{
    if constexpr (std::is_same_v<Target, Source>)
        target = source;
}

// For each module with faster forms, by name: the largest difference it made, and the largest
// magnitude of its exact output.
struct Bound
{
    double difference = 0.0;
    double peak = 0.0;
};

using Bounds = std::map<std::string, Bound>;

void sweep (const Settings& settings, int stutterLength, int refreshLength, Bounds& bounds)
{
    ModuleChain chain (nullptr), exactChain (nullptr);
    for (int i = 0; i < numParameters; ++i)
    {
        chain.setParameter (i, settings (i));
        exactChain.setParameter (i, settings (i));
    }

    const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };
    chain.prepareModules (spec);
    exactChain.prepareModules (spec);

    // Both chains start from the same state, noise generators included.
    chain.forEachModule ([&exactChain] (ModuleId id, auto& module)
                         { exactChain.visitModule (id, [&module] (auto& reference) { assign (reference, module); }); });

    constexpr double seconds = 4.0;
    const auto total = static_cast<int> (seconds * rate);
    juce::Random noise (5);
    juce::AudioBuffer<float> buffer (2, blockSize), exactBuffer (2, blockSize);
    std::vector<Frame> frames ((size_t) blockSize);

    for (int start = 0; start < total; start += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto n = start + i;
            const auto cyclePosition = n % refreshLength;
            const auto slicePosition = cyclePosition % stutterLength;
            frames[(size_t) i] = Frame::at ({ slicePosition, stutterLength, cyclePosition, refreshLength });
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, sweepSample (ch, n, seconds, noise));
        }

        ModuleBlock block;
        block.numChannels = 2;
        block.numSamples = blockSize;
        block.frames = frames.data();
        block.firstSample = 0;

        chain.forEachModule (
            [&] (ModuleId id, auto& module)
            {
                using Module = std::decay_t<decltype (module)>;
                if constexpr (HasExactReference<Module>::value)
                {
                    exactBuffer.makeCopyOf (buffer, true);
                    block.channels = buffer.getArrayOfWritePointers();
                    module.process (block);

                    auto exactBlock = block;
                    exactBlock.channels = exactBuffer.getArrayOfWritePointers();
                    exactChain.visitModule (
                        id,
                        [&exactBlock] (auto& reference)
                        {
                            if constexpr (HasExactReference<std::decay_t<decltype (reference)>>::value)
                                reference.processExactly (exactBlock);
                        });

                    auto& bound = bounds[moduleName (id)];
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < blockSize; ++i)
                        {
                            const auto exact = (double) exactBuffer.getSample (ch, i);
                            bound.difference =
                                std::max (bound.difference, std::abs ((double) buffer.getSample (ch, i) - exact));
                            bound.peak = std::max (bound.peak, std::abs (exact));
                        }
                }
                else if constexpr (! modulesupport::ProcessesWholeBlocks<Module>::value)
                {
                    block.channels = buffer.getArrayOfWritePointers();
                    module.process (block);
                }
            });
    }
}
} // namespace

TEST (FasterMaths, EachModuleStaysWithinMinus120DecibelsOfTheExactComputation)
{
    Bounds bounds;
    sweep (steady, 18000, 24000, bounds);
    sweep (gliding, 18000, 24000, bounds);
    for (int seed = 1; seed <= 16; ++seed)
        sweep (randomSettings (seed), 3000 + 2000 * seed, 30000, bounds);

    // A module's full-scale output is 1, or its largest exact output where its gains take it
    // beyond (the gate, the lo-fi and the colour modules do not clamp their results).
    const auto limit = std::pow (10.0, -120.0 / 20.0);
    std::printf ("Largest difference from the exact computation, relative to the module's full-scale output "
                 "(the larger of 1 and its largest exact output, in brackets):\n");
    for (const auto& [name, bound] : bounds)
    {
        const auto relative = bound.difference / std::max (1.0, bound.peak);
        std::printf ("  %-12s %10.3g  %7.1f dB  (%.2f)\n", name.c_str(), relative,
                     relative > 0.0 ? 20.0 * std::log10 (relative) : -999.0, bound.peak);
        EXPECT_LT (relative, limit) << name;
    }
}
