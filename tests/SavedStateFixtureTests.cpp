// A state and a preset file saved by the 2.2.2 build, kept as files: hosts keep such blocks in
// their projects for years and users keep their presets as long, so every later build must read
// them back to the same values.
//
// The state was written through the built VST3 bundle by the render tool, with
// `--set ID=VALUE --state-out FILE` for every parameter and the value fixtureValue gives below.
// The preset was written by PresetManager::savePresetToFile after every parameter was set to the
// same value through setParameterInUnits.

#include "editor/presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const juce::File fixtures { RIVETFALL_TEST_FIXTURES };

// A value away from the default for every parameter, spread over its range: switches and follow
// choices flipped, the page moved, and every other parameter at a point of its range picked by a
// golden-ratio sequence over the layout index, on its grid where it has one.
double fixtureValue (const ParameterInfo& info, int index)
{
    const double low = info.minimum, high = info.maximum, fallback = info.defaultValue;
    auto t = std::fmod ((index + 1) * 0.6180339887498949, 1.0);

    switch (info.kind)
    {
        case ParameterKind::toggle:
        case ParameterKind::choice:
            return 1.0 - fallback;
        case ParameterKind::integer:
            return fallback == high ? low : high;
        case ParameterKind::continuous:
            break;
    }

    for (;; t = std::fmod (t + 0.5, 1.0))
    {
        double value;
        if (info.scale == ParameterScale::logarithmic)
            value = low * std::pow (high / low, t);
        else if (info.step > 0.0f)
            value = low + std::round (t * (high - low) / info.step) * info.step;
        else
            value = low + t * (high - low);

        if (std::abs (value - fallback) > 0.01 * (high - low))
            return value;
    }
}

// How far a value read back may lie from the fixture's: within a hundredth of a grid step, or
// within the float precision of the value.
double tolerance (const ParameterInfo& info, double value)
{
    return std::max (info.step > 0.0f ? 0.01 * info.step : 0.0, 1.0e-6 * std::abs (value));
}

juce::MemoryBlock loadFixture (const char* name)
{
    juce::MemoryBlock block;
    fixtures.getChildFile (name).loadFileAsData (block);
    return block;
}
} // namespace

TEST (SavedStateFixture, RestoresEveryParameterOfA222State)
{
    const auto block = loadFixture ("state-2.2.2-every-parameter-moved.bin");
    ASSERT_GT (block.getSize(), 9u);

    QNRivetfallAudioProcessor processor;
    processor.setStateInformation (block.getData(), (int) block.getSize());

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& info = parameterTable()[(size_t) i];
        const auto expected = fixtureValue (info, i);
        ASSERT_GT (std::abs (expected - info.defaultValue), 0.0) << info.id;
        EXPECT_NEAR (processor.apvts.getRawParameterValue (info.id)->load(), expected, tolerance (info, expected))
            << info.id;
    }
}

TEST (SavedStateFixture, TheEngineHearsTheRestoredValues)
{
    const auto block = loadFixture ("state-2.2.2-every-parameter-moved.bin");
    QNRivetfallAudioProcessor processor;
    processor.setStateInformation (block.getData(), (int) block.getSize());

    // Every module's activity set is off its defaults in the fixture, so every module is on.
    for (int m = 0; m < numModules; ++m)
        EXPECT_TRUE (processor.getEngine().isModuleActive ((ModuleId) m)) << moduleName ((ModuleId) m);

    EXPECT_NEAR (processor.getMixPercent(), fixtureValue (parameterTable()[ParamIndex::mix], ParamIndex::mix), 1.0e-3);
}

TEST (SavedPresetFixture, LoadsEveryParameterOfA222Preset)
{
    const auto file = fixtures.getChildFile ("preset-2.2.2-every-parameter-moved.rf2p");
    QNRivetfallAudioProcessor processor;
    PresetManager presets (processor);
    ASSERT_TRUE (presets.loadPresetFromFile (file));
    EXPECT_EQ (presets.getCurrentPresetName(), "preset-2.2.2-every-parameter-moved");

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& info = parameterTable()[(size_t) i];
        const auto expected = fixtureValue (info, i);
        EXPECT_NEAR (processor.apvts.getRawParameterValue (info.id)->load(), expected, tolerance (info, expected))
            << info.id;
    }

    for (int m = 0; m < numModules; ++m)
        EXPECT_TRUE (processor.getEngine().isModuleActive ((ModuleId) m)) << moduleName ((ModuleId) m);
}

// The file's form, as preset files are written: the XML declaration, CR LF line ends, and the
// root holding one entry per parameter.
TEST (SavedPresetFixture, KeepsThePresetFileForm)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE (fixtures.getChildFile ("preset-2.2.2-every-parameter-moved.rf2p").loadFileAsData (bytes));
    const auto text = bytes.toString();

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    for (int i = 0; i < text.length(); ++i)
    {
        if (text[i] == '\n')
        {
            ASSERT_TRUE (i > 0 && text[i - 1] == '\r') << "line feed without carriage return at " << i;
        }
    }

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    testsupport::expectEveryParameterSaved (*xml);
}
