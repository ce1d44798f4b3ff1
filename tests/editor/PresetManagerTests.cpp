/*
 * Tests a preset manager bound to one processor: stepping through three factory presets and a
 * "Default" entry, resetting, saving the parameter state to files with a forced extension, and
 * loading files back with clamping and refusal of anything that is not a preset. Each test of the
 * Presets fixture gets its own temporary folder, processor and manager. After each action the test
 * reads the manager's current name and index and all parameter values. Factory values are read
 * straight from the embedded XML and compared with what loading through the manager gives. Every
 * failing case checks that values, name and index stay exactly as they were.
 */
#include "PopupTestSupport.h"

#include "../tools/TestSignal.h"
#include "editor/presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using popuptest::valueOf;
using testsupport::setParameter;

namespace
{
// Tests compare whole vectors, and they index parameterTable() at the same position to name a
// differing value, so the order of this vector is the order of that table.
std::vector<float> allValues (const QNRivetfallAudioProcessor& processor)
{
    return testsupport::allParameterValues (processor.apvts);
}

// Moves every parameter to a legal value drawn from a seeded sequence.
void moveEveryParameter (QNRivetfallAudioProcessor& processor, juce::int64 seed)
{
    // A seeded sequence gives the same values on every run for the same seed, so seeds 1 and 2 in
    // the round-trip test give two different states. A normalised value from nextFloat, in [0, 1),
    // maps into every parameter's range.
    juce::Random random (seed);
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
}

// A preset's text: the declaration and a root holding these entries.
juce::String presetText (const juce::String& entries, const juce::String& root = "PARAMETERS",
                         const juce::String& doctype = {})
{
    // A CRLF follows the declaration and the closing root, as in a saved file. The doctype goes
    // between declaration and root so the entity cases can be built. Other roots let tests check
    // refusal and letter case.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + doctype + "<" + root + ">" + entries + "</" + root +
           ">\r\n";
}

// What a loaded preset would change: the mix to 25 % and the delay time to 900 ms.
const juce::String telltaleEntries { "<PARAM id=\"mix\" value=\"25\"/><PARAM id=\"delayTime\" value=\"900\"/>" };

// Matches the three names checked in the navigation test; index 3 is the first with no embedded
// file.
constexpr int numFactoryPresets = 3;

std::vector<float> defaultValues()
{
    // A freshly built processor holds every default, and building it anew on each call keeps
    // values moved by a test out of the comparison.
    return allValues (*std::make_unique<QNRivetfallAudioProcessor>());
}

// The values a factory preset's embedded file holds, read from its XML here.
std::vector<float> factoryFileValues (int index)
{
    // Parsed here, apart from the manager's load path, so a test can check that loading gives
    // exactly what the file says.
    return testsupport::presetTextValues (PresetManager::getFactoryPresetFile (index).toString());
}

// The modules of each skin page, three a page in chain order, by their parameter prefixes.
const char* const pageModules[8][3] {
    { "gate", "sidechain", "fade" },   { "lopass", "hipass", "telephone" },   { "saturation", "distortion", "exciter" },
    { "bitcrusher", "lofi", "vinyl" }, { "vibrato", "tremolo", "tapesim" },   { "chorus", "flanger", "phaser" },
    { "deesser", "delay", "reverb" },  { "spread", "compressor", "limiter" },
};

// The fixture starts every test at "Default" with index -1, on a processor no earlier test has
// touched.
class Presets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::makeTemporaryFolder ("rivetfall-presets-");
        // Asserted in SetUp so no test runs, or writes files, without its folder.
        ASSERT_TRUE (folder.isDirectory());
    }

    // Deletes recursively because some cases create directories inside the folder.
    void TearDown() override { folder.deleteRecursively(); }

    juce::File fileNamed (const juce::String& name) { return folder.getChildFile (name); }

    juce::File writeText (const juce::String& name, const juce::String& text)
    {
        auto file = fileNamed (name);
        // Written without Unicode header bytes and with CRLF line endings. EXPECT rather than
        // ASSERT lets the file be returned anyway, so a failed write shows up in the case that
        // uses it.
        EXPECT_TRUE (file.replaceWithText (text, false, false, "\r\n"));
        return file;
    }

    // For content the text writer cannot produce: a byte order mark, UTF-16, random bytes or a
    // cut-off UTF-8 sequence.
    juce::File writeBytes (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        auto file = fileNamed (name);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    juce::File folder;
    // Declared before the manager, so it is built first; the manager is constructed on it.
    QNRivetfallAudioProcessor processor;
    PresetManager presets { processor };
};
} // namespace

TEST_F (Presets, FactoryNavigationRunsThroughTheNamesAndBackToDefault)
{
    // A new manager names "Default" with index -1, before any step.
    EXPECT_EQ (presets.getCurrentPresetName(), "Default");
    EXPECT_EQ (presets.getCurrentPresetIndex(), -1);
    EXPECT_EQ (presets.getFactoryPresetNames(),
               juce::StringArray ({ "Factory Preset 1", "Factory Preset 2", "Factory Preset 3" }));

    // Each step loads what it names: a factory preset's file, or every default.
    const auto expectValuesOf = [this] (int index)
    { EXPECT_EQ (allValues (processor), index < 0 ? defaultValues() : factoryFileValues (index)); };

    // Moved off its default so the first step has something to overwrite, and a step that loaded
    // nothing would fail.
    setParameter (processor.apvts, "gateMix", 40.0f);

    // Five steps from "Default": three factory presets, back to "Default", then round to the first
    // again, so the list wraps both ways.
    const std::pair<const char*, int> forward[] {
        { "Factory Preset 1", 0 }, { "Factory Preset 2", 1 }, { "Factory Preset 3", 2 },
        { "Default", -1 },         { "Factory Preset 1", 0 },
    };
    for (const auto& [name, index] : forward)
    {
        SCOPED_TRACE (name);
        presets.nextPreset();
        EXPECT_EQ (presets.getCurrentPresetName(), name);
        EXPECT_EQ (presets.getCurrentPresetIndex(), index);
        expectValuesOf (index);
    }

    // Jumping to the last preset starts the backward walk, which ends at "Default".
    EXPECT_TRUE (presets.selectFactoryPreset (2));
    const std::pair<const char*, int> backward[] {
        { "Factory Preset 2", 1 },
        { "Factory Preset 1", 0 },
        { "Default", -1 },
    };
    for (const auto& [name, index] : backward)
    {
        SCOPED_TRACE (name);
        presets.previousPreset();
        EXPECT_EQ (presets.getCurrentPresetName(), name);
        EXPECT_EQ (presets.getCurrentPresetIndex(), index);
        expectValuesOf (index);
    }

    // At "Default" previous stops, and leaves what was built on the defaults as it is.
    setParameter (processor.apvts, "reverbTail", 9.0f);
    // Captured after the reverb tail change, so the next comparison proves previous at "Default"
    // neither reloads defaults nor steps round to the last preset.
    const auto session = allValues (processor);
    presets.previousPreset();
    EXPECT_EQ (presets.getCurrentPresetName(), "Default");
    EXPECT_EQ (presets.getCurrentPresetIndex(), -1);
    EXPECT_EQ (allValues (processor), session);

    // Out of range: nothing changes, values included.
    EXPECT_TRUE (presets.selectFactoryPreset (1));
    setParameter (processor.apvts, "mix", 60.0f);
    const auto values = allValues (processor);
    // -1, one past the last, and far past it all return false and leave name, index and values as
    // they were.
    for (const auto index : { -1, 3, 100 })
    {
        EXPECT_FALSE (presets.selectFactoryPreset (index));
        EXPECT_EQ (presets.getCurrentPresetName(), "Factory Preset 2");
        EXPECT_EQ (presets.getCurrentPresetIndex(), 1);
        EXPECT_EQ (allValues (processor), values);
    }
    // An index past the last gives an empty block rather than a file.
    EXPECT_EQ (PresetManager::getFactoryPresetFile (3).getSize(), 0u);
}

// Each factory preset is a whole preset file, byte for byte what a save of its values writes,
// with a legal value for every parameter; loading it gives exactly those values and its name.
TEST_F (Presets, FactoryPresetsAreCompleteFilesAsASaveWritesThem)
{
    // Taken once, before the loop, to check that each factory preset differs from the defaults.
    const auto defaults = defaultValues();

    for (int index = 0; index < numFactoryPresets; ++index)
    {
        SCOPED_TRACE (index);
        const auto file = PresetManager::getFactoryPresetFile (index);
        const auto text = file.toString();
        // The file begins with the declaration, an empty line, and the root, each ending in CRLF,
        // as a save writes it.
        ASSERT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS>\r\n"));

        const auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr);
        testsupport::expectEveryParameterSaved (*xml);

        const auto fileValues = factoryFileValues (index);
        // Each value must be finite and within its parameter's minimum and maximum, from the table
        // entry at the same position.
        for (size_t i = 0; i < fileValues.size(); ++i)
        {
            const auto& info = parameterTable()[i];
            EXPECT_TRUE (std::isfinite (fileValues[i])) << info.id;
            EXPECT_GE (fileValues[i], info.minimum) << info.id;
            EXPECT_LE (fileValues[i], info.maximum) << info.id;
        }

        QNRivetfallAudioProcessor fresh;
        PresetManager freshPresets (fresh);
        ASSERT_TRUE (freshPresets.selectFactoryPreset (index));
        EXPECT_EQ (freshPresets.getCurrentPresetName(), presets.getFactoryPresetNames()[index]);
        EXPECT_EQ (freshPresets.getCurrentPresetIndex(), index);
        EXPECT_EQ (allValues (fresh), fileValues);
        // A preset equal to the defaults would make the navigation test unable to tell it from
        // "Default".
        EXPECT_NE (allValues (fresh), defaults);

        // Saved again, it is the same file.
        ASSERT_EQ (freshPresets.savePresetToFile (fileNamed ("Again.rf2p"), true), PresetManager::SaveResult::saved);
        juce::MemoryBlock saved;
        ASSERT_TRUE (fileNamed ("Again.rf2p").loadFileAsData (saved));
        // Compared byte for byte with the embedded block, so any change of format, order or number
        // printing fails here.
        EXPECT_TRUE (saved == file);
    }

    // Three different sounds.
    EXPECT_NE (factoryFileValues (0), factoryFileValues (1));
    EXPECT_NE (factoryFileValues (1), factoryFileValues (2));
    EXPECT_NE (factoryFileValues (0), factoryFileValues (2));
}

// The page a factory preset opens on shows a module it uses: its mix is up at both ends of the
// glide.
TEST_F (Presets, FactoryPresetsOpenOnAPageOfTheirModules)
{
    for (int index = 0; index < numFactoryPresets; ++index)
    {
        SCOPED_TRACE (index);
        ASSERT_TRUE (presets.selectFactoryPreset (index));
        // The page is read as a whole number and must be 1 to 8, one of the eight rows of
        // pageModules.
        const auto page = (int) valueOf (processor.apvts, "pageNum");
        ASSERT_GE (page, 1);
        ASSERT_LE (page, 8);

        int modulesInUse = 0;
        // A module counts only when both its mix and mix range are above zero. With mix 50 and
        // range 0, the module is not counted.
        for (const auto* prefix : pageModules[page - 1])
            if (valueOf (processor.apvts, juce::String (prefix) + "Mix") > 0.0f &&
                valueOf (processor.apvts, juce::String (prefix) + "MixRange") > 0.0f)
                ++modulesInUse;

        EXPECT_GE (modulesInUse, 1) << "page " << page;
    }
}

// Each factory preset played through the processor, its transport running, turns the demo drum
// loop into finite audio that is clearly not the loop, at about the loop's level and without
// reaching full scale.
TEST_F (Presets, FactoryPresetsPlayTheDrumLoopFiniteAtASensibleLevel)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    // Made at the same rate the harness runs, so the loop is heard at its intended timing.
    const auto loop = makeDrumLoop (sampleRate, 120.0, 4);
    const auto rmsOf = [] (const juce::AudioBuffer<float>& buffer)
    {
        double sum = 0.0;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                sum += (double) buffer.getSample (ch, i) * buffer.getSample (ch, i);
        // Mean square over all channels and samples, summed in double, then its root.
        return std::sqrt (sum / (buffer.getNumChannels() * buffer.getNumSamples()));
    };

    for (int index = 0; index < numFactoryPresets; ++index)
    {
        SCOPED_TRACE (index);
        testsupport::ProcessorHarness harness (sampleRate, blockSize);
        PresetManager harnessPresets (*harness.processor);
        ASSERT_TRUE (harnessPresets.selectFactoryPreset (index));

        juce::AudioBuffer<float> output (2, loop.getNumSamples());
        juce::AudioBuffer<float> block (2, blockSize);
        // Blocks go through in order, each processed in place and copied back at its offset, so
        // any state the processor keeps carries from block to block as in playback.
        for (int start = 0; start + blockSize <= loop.getNumSamples(); start += blockSize)
        {
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, loop, ch, start, blockSize);
            harness.process (block);
            for (int ch = 0; ch < 2; ++ch)
                output.copyFrom (ch, start, block, ch, 0, blockSize);
        }

        ASSERT_TRUE (testsupport::allFinite (output));
        // Below 0.99 rather than 1.0, so a preset that touches full scale fails.
        EXPECT_LT (output.getMagnitude (0, output.getNumSamples()), 0.99f);

        const auto inputRms = rmsOf (loop);
        // The ratio of RMS levels in decibels. With output RMS half the input, 20 · log10(0.5) ≈
        // −6.0 dB, outside the ±4 dB window.
        const auto levelDb = 20.0 * std::log10 (rmsOf (output) / inputRms);
        EXPECT_GT (levelDb, -4.0);
        EXPECT_LT (levelDb, 4.0);

        juce::AudioBuffer<float> difference (output);
        for (int ch = 0; ch < 2; ++ch)
            difference.addFrom (ch, 0, loop, ch, 0, loop.getNumSamples(), -1.0f);
        // The output minus the dry loop. A preset that passes the loop unchanged gives a
        // difference of 0 and fails; the difference must exceed half the loop's own RMS.
        EXPECT_GT (rmsOf (difference), 0.5 * inputRms);
    }
}

TEST_F (Presets, FactoryPresetsRestoreExactlyThroughTheProcessorState)
{
    for (int index = 0; index < numFactoryPresets; ++index)
    {
        SCOPED_TRACE (index);
        ASSERT_TRUE (presets.selectFactoryPreset (index));
        juce::MemoryBlock state;
        // The processor's state after a factory load must carry every value into a fresh instance.
        processor.getStateInformation (state);

        QNRivetfallAudioProcessor restored;
        restored.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (allValues (restored), allValues (processor));
        EXPECT_EQ (allValues (restored), factoryFileValues (index));

        juce::MemoryBlock stateAgain;
        restored.getStateInformation (stateAgain);
        // Writing the restored state again must give the same bytes, so restore and save agree
        // exactly.
        EXPECT_TRUE (stateAgain == state);
    }
}

TEST_F (Presets, ResetSendsEveryParameterToItsDefaultAndKeepsTheIndex)
{
    // Index 1 is chosen so the kept index can be seen at the end: the next step lands on index 2.
    presets.selectFactoryPreset (1);
    moveEveryParameter (processor, 7);
    // Page 6 is set after the random moves, so the reset is seen to bring the page back to 1.
    setParameter (processor.apvts, "pageNum", 6.0f);

    presets.resetToDefaults();
    EXPECT_EQ (presets.getCurrentPresetName(), "Default");
    // The name becomes "Default" but the index stays 1; the navigation goes on from the preset
    // that was reset.
    EXPECT_EQ (presets.getCurrentPresetIndex(), 1);
    EXPECT_EQ (allValues (processor), allValues (*std::make_unique<QNRivetfallAudioProcessor>()));
    EXPECT_EQ (valueOf (processor.apvts, "pageNum"), 1.0f);

    presets.nextPreset();
    // From index 1, next lands on index 2, "Factory Preset 3", not on the first preset.
    EXPECT_EQ (presets.getCurrentPresetName(), "Factory Preset 3");
}

TEST_F (Presets, SavedFileIsTheStateAsDeclaredCrLfXml)
{
    setParameter (processor.apvts, "mix", 37.5f);
    // Chosen without an extension; the file checked next is "Mine.rf2p".
    ASSERT_EQ (presets.savePresetToFile (fileNamed ("Mine")), PresetManager::SaveResult::saved);

    const auto file = fileNamed ("Mine.rf2p");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS>\r\n"));
    EXPECT_EQ (text.indexOf ("<!DOCTYPE"), -1);
    // Every line feed must follow a carriage return. The file starts with '<', so a line feed is
    // never at position 0 and i - 1 stays in range.
    for (int i = 0; i < text.length(); ++i)
    {
        if (text[i] == '\n')
        {
            ASSERT_EQ (text[i - 1], '\r') << "line feed without carriage return at " << i;
        }
    }

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    testsupport::expectEveryParameterSaved (*xml);
    EXPECT_EQ (xml->getChildByAttribute ("id", "mix")->getDoubleAttribute ("value"), 37.5);

    // A save names the file it wrote and drops the factory index, since the sound is now the
    // user's file.
    EXPECT_EQ (presets.getCurrentPresetName(), "Mine");
    EXPECT_EQ (presets.getCurrentPresetIndex(), -1);
}

TEST_F (Presets, SaveChangeEverythingLoadRestoresEveryValueExactly)
{
    presets.selectFactoryPreset (2);
    // Starting from a factory preset and moving every parameter gives values unlike any preset.
    moveEveryParameter (processor, 1);
    ASSERT_EQ (presets.savePresetToFile (fileNamed ("Round Trip.rf2p")), PresetManager::SaveResult::saved);
    const auto saved = allValues (processor);

    presets.selectFactoryPreset (0);
    moveEveryParameter (processor, 2);
    // Guards the test: if the second move left the values equal, the load would have nothing to
    // prove.
    ASSERT_NE (allValues (processor), saved);

    ASSERT_TRUE (presets.loadPresetFromFile (fileNamed ("Round Trip.rf2p")));
    const auto loaded = allValues (processor);
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ (loaded[i], saved[i]) << parameterTable()[i].id;

    EXPECT_EQ (presets.getCurrentPresetName(), "Round Trip");
    EXPECT_EQ (presets.getCurrentPresetIndex(), -1);

    // The engine hears it too.
    EXPECT_EQ (processor.getMixPercent(), valueOf (processor.apvts, "mix"));
}

TEST_F (Presets, SavingForcesTheExtension)
{
    struct Case
    {
        const char* chosen;
        const char* written;
    };

    // Another extension is replaced, an upper-case ".RF2P" is kept as written, and no name gets a
    // second extension.
    const Case cases[] {
        { "Mine", "Mine.rf2p" },
        { "Mine.txt", "Mine.rf2p" },
        { "Mine.RF2P", "Mine.RF2P" },
        { "Yours.rf2p", "Yours.rf2p" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        // The folder is emptied each pass so the count of one proves only the written file was
        // made, and no file under the chosen name.
        folder.deleteRecursively();
        folder.createDirectory();

        EXPECT_EQ (PresetManager::presetFileFor (fileNamed (c.chosen)), fileNamed (c.written));
        ASSERT_EQ (presets.savePresetToFile (fileNamed (c.chosen)), PresetManager::SaveResult::saved);
        EXPECT_TRUE (fileNamed (c.written).existsAsFile());
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
        // The name is the file written, without extension: "Mine.txt" gives "Mine".
        EXPECT_EQ (presets.getCurrentPresetName(), fileNamed (c.written).getFileNameWithoutExtension());
    }
}

TEST_F (Presets, LoadingTakesTheFileNameWhateverItMatches)
{
    presets.selectFactoryPreset (0);
    writeText ("Drop.rf2p", presetText (telltaleEntries));
    ASSERT_TRUE (presets.loadPresetFromFile (fileNamed ("Drop.rf2p")));
    EXPECT_EQ (presets.getCurrentPresetName(), "Drop");
    // A load from a file always sets the index to -1, whatever the file holds.
    EXPECT_EQ (presets.getCurrentPresetIndex(), -1);
    EXPECT_EQ (valueOf (processor.apvts, "mix"), 25.0f);
    EXPECT_EQ (valueOf (processor.apvts, "delayTime"), 900.0f);
    presets.nextPreset();
    // From a loaded file next goes to the first factory preset, as from index -1.
    EXPECT_EQ (presets.getCurrentPresetName(), "Factory Preset 1");

    // A factory name from a file is just a name: the index stays -1.
    writeText ("Factory Preset 2.rf2p", presetText (telltaleEntries));
    ASSERT_TRUE (presets.loadPresetFromFile (fileNamed ("Factory Preset 2.rf2p")));
    EXPECT_EQ (presets.getCurrentPresetName(), "Factory Preset 2");
    // The file's name matches a factory preset, but no index is taken from it.
    EXPECT_EQ (presets.getCurrentPresetIndex(), -1);

    // The extension and the root's name in any letter case; a byte order mark is allowed.
    writeText ("Upper.RF2P", presetText ("<PARAM id=\"mix\" value=\"30\"/>", "parameters"));
    ASSERT_TRUE (presets.loadPresetFromFile (fileNamed ("Upper.RF2P")));
    EXPECT_EQ (valueOf (processor.apvts, "mix"), 30.0f);

    juce::MemoryOutputStream withMark;
    // The UTF-8 byte order mark, written as raw bytes before the text.
    withMark.writeByte ((char) 0xef);
    withMark.writeByte ((char) 0xbb);
    withMark.writeByte ((char) 0xbf);
    withMark << presetText ("<PARAM id=\"mix\" value=\"35\"/>");
    writeBytes ("Marked.rf2p", withMark.getMemoryBlock());
    ASSERT_TRUE (presets.loadPresetFromFile (fileNamed ("Marked.rf2p")));
    EXPECT_EQ (valueOf (processor.apvts, "mix"), 35.0f);
}

TEST_F (Presets, LoadedValuesAreClampedAndNonFiniteOnesRefused)
{
    setParameter (processor.apvts, "gateMix", 40.0f);
    setParameter (processor.apvts, "output", -3.0f);
    // The mix, the attack and the delay time are out of range. Three values are not finite or not
    // numbers. One ID is unknown, and one valid entry comes after all of these.
    writeText ("Odd.rf2p", presetText ("<PARAM id=\"mix\" value=\"500\"/>"
                                       "<PARAM id=\"gateAttack\" value=\"-5\"/>"
                                       "<PARAM id=\"delayTime\" value=\"1e9\"/>"
                                       "<PARAM id=\"gateMix\" value=\"nan\"/>"
                                       "<PARAM id=\"output\" value=\"-inf\"/>"
                                       "<PARAM id=\"input\" value=\"loud\"/>"
                                       "<PARAM id=\"noSuchParameter\" value=\"3\"/>"
                                       "<PARAM id=\"gateRelease\" value=\"120\"/>"));

    ASSERT_TRUE (presets.loadPresetFromFile (fileNamed ("Odd.rf2p")));
    // Out-of-range values go to the nearest bound: 500 to 100, −5 to 1, and 1e9 to 2000.
    EXPECT_EQ (valueOf (processor.apvts, "mix"), 100.0f);
    EXPECT_EQ (valueOf (processor.apvts, "gateAttack"), 1.0f);
    EXPECT_EQ (valueOf (processor.apvts, "delayTime"), 2000.0f);
    // A NaN or -inf value is ignored; the value set before the load is kept (40 and −3).
    EXPECT_EQ (valueOf (processor.apvts, "gateMix"), 40.0f);
    EXPECT_EQ (valueOf (processor.apvts, "output"), -3.0f);
    // The word "loud" leaves the input at 0.
    EXPECT_EQ (valueOf (processor.apvts, "input"), 0.0f);
    // The valid last entry is still applied, so the odd entries before it stop nothing, and the
    // load reports success.
    EXPECT_EQ (valueOf (processor.apvts, "gateRelease"), 120.0f);
    EXPECT_EQ (presets.getCurrentPresetName(), "Odd");
}

// A preset file that lists an ID twice takes its first value, as a restored state does, and
// exactly: the plain encoding of the logarithmic range misses this one.
TEST_F (Presets, AParameterListedTwiceTakesItsFirstValueExactly)
{
    // The scoped probe's ASSERT_NE shows that a value set through its normalised form does not
    // hold this value. The equalities below can pass only if the load keeps the plain value as
    // written.
    constexpr auto first = 140.4953308105469f;
    {
        QNRivetfallAudioProcessor probe;
        auto& parameter = *probe.apvts.getParameter ("lopassFreq");
        parameter.setValue (parameter.convertTo0to1 (first));
        ASSERT_NE (testsupport::heldValue (parameter), first);
    }

    // The same ID twice: the first entry must win over the 1000 that follows.
    writeText ("Twice.rf2p", presetText ("<PARAM id=\"lopassFreq\" value=\"140.4953308105469\"/>"
                                         "<PARAM id=\"lopassFreq\" value=\"1000\"/>"));
    ASSERT_TRUE (presets.loadPresetFromFile (fileNamed ("Twice.rf2p")));
    const auto taken = valueOf (processor.apvts, "lopassFreq");
    // Printed to 13 decimal places so a failure shows how far the value drifted.
    EXPECT_EQ (taken, first) << juce::String (taken, 13);
    EXPECT_EQ (testsupport::heldValue (*processor.apvts.getParameter ("lopassFreq")), first);
}

TEST_F (Presets, FilesThatAreNotPresetsChangeNothing)
{
    const auto valid = presetText (telltaleEntries);

    juce::MemoryBlock utf16;
    {
        juce::MemoryOutputStream out (utf16, false);
        // A UTF-16 little-endian byte order mark, then each character as a 16-bit value.
        out.writeByte ((char) 0xff);
        out.writeByte ((char) 0xfe);
        for (auto c = valid.getCharPointer(); ! c.isEmpty(); ++c)
            out.writeShort ((short) *c);
    }

    juce::MemoryBlock binary;
    {
        // Seeded, so the same 4096 bytes are written on every run.
        juce::Random random (99);
        juce::MemoryOutputStream out (binary, false);
        for (int i = 0; i < 4096; ++i)
            out.writeByte ((char) random.nextInt (256));
    }

    // Well-formed and otherwise valid, but past the size limit.
    const auto huge = presetText (telltaleEntries + "<!--" + juce::String::repeatedString ("x", 1100000) + "-->");

    // Targets for the external entity and document type cases. If they were read, mix would become
    // 25 and the case would fail.
    writeText ("value.txt", "25");
    writeText ("entities.dtd", "<!ENTITY quarter \"25\">");

    struct Case
    {
        const char* what;
        juce::File file;
    };

    const Case cases[] {
        { "another extension", writeText ("Valid.txt", valid) },
        { "no extension", writeText ("Valid", valid) },
        { "extension as a prefix", writeText ("Valid.rf2pold", valid) },
        { "a directory",
          [this]
          {
              auto d = fileNamed ("Folder.rf2p");
              d.createDirectory();
              return d;
          }() },
        { "a missing file", fileNamed ("Missing.rf2p") },
        { "an empty file", writeText ("Empty.rf2p", {}) },
        { "text that is not XML", writeText ("Words.rf2p", "mix = 25, delay time = 900") },
        { "another root", writeText ("Other.rf2p", presetText (telltaleEntries, "PRESET")) },
        { "truncated", writeText ("Cut.rf2p", valid.substring (0, valid.length() / 2)) },
        { "truncated inside the root", writeText ("Open.rf2p", valid.upToLastOccurrenceOf ("</", false, false)) },
        { "huge", writeText ("Huge.rf2p", huge) },
        { "binary", writeBytes ("Noise.rf2p", binary) },
        { "UTF-16", writeBytes ("Wide.rf2p", utf16) },
        { "internal entity",
          writeText ("Internal.rf2p", presetText ("<PARAM id=\"mix\" value=\"&quarter;\"/>", "PARAMETERS",
                                                  "<!DOCTYPE PARAMETERS [<!ENTITY quarter \"25\">]>\r\n")) },
        { "external entity",
          writeText ("External.rf2p", presetText ("<PARAM id=\"mix\" value=\"&quarter;\"/>", "PARAMETERS",
                                                  "<!DOCTYPE PARAMETERS [<!ENTITY quarter SYSTEM \"" +
                                                      fileNamed ("value.txt").getFullPathName() + "\">]>\r\n")) },
        { "external document type",
          writeText ("Typed.rf2p", presetText ("<PARAM id=\"mix\" value=\"&quarter;\"/>", "PARAMETERS",
                                               "<!DOCTYPE PARAMETERS SYSTEM \"entities.dtd\">\r\n")) },
        // The framework's parser never returns from the first of these, and reads past the end
        // of the text on the last: they are refused as a saved state's text is.
        { "processing instruction before text inside the root",
          writeText ("Instruction.rf2p", presetText ("<?x?>a" + telltaleEntries)) },
        { "processing instruction before the root",
          writeText ("Leading.rf2p", "<?xml version=\"1.0\"?><?x?>" +
                                         presetText (telltaleEntries).fromFirstOccurrenceOf ("?>", false, false)) },
        { "a lead byte at the end without its continuation",
          [this]
          {
              juce::MemoryOutputStream out;
              // Trimmed so the lone 0xc3 is the very last byte of the file, with nothing after it
              // to take as its continuation.
              out << presetText (telltaleEntries).trimEnd();
              out.writeByte ((char) 0xc3);
              return writeBytes ("Cut Short.rf2p", out.getMemoryBlock());
          }() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from the same factory preset and mix, so an unchanged name, index and
        // values prove the refused load touched nothing.
        presets.selectFactoryPreset (1);
        setParameter (processor.apvts, "mix", 60.0f);
        const auto before = allValues (processor);

        EXPECT_FALSE (presets.loadPresetFromFile (c.file));
        EXPECT_EQ (allValues (processor), before);
        EXPECT_EQ (presets.getCurrentPresetName(), "Factory Preset 2");
        EXPECT_EQ (presets.getCurrentPresetIndex(), 1);
    }

    // The same text under a preset's name loads: the cases above fail for their fault alone.
    writeText ("Valid.rf2p", valid);
    // Loads once the extension is right: the valid text alone is not what the cases above were
    // refused for.
    EXPECT_TRUE (presets.loadPresetFromFile (fileNamed ("Valid.rf2p")));
    EXPECT_EQ (valueOf (processor.apvts, "mix"), 25.0f);
}

TEST_F (Presets, AnExistingFileIsReplacedOnlyWhenAllowed)
{
    const auto existing = writeText ("Mine.rf2p", "the user's old preset");
    presets.selectFactoryPreset (0);

    // The file chosen and the file written differ by the extension: still asked about.
    for (const auto* chosen : { "Mine.rf2p", "Mine.txt", "Mine" })
    {
        SCOPED_TRACE (chosen);
        // "Mine.txt" and "Mine" both map to "Mine.rf2p", so all three report fileExists without
        // writing.
        EXPECT_EQ (presets.savePresetToFile (fileNamed (chosen)), PresetManager::SaveResult::fileExists);
        // The old contents are still there, and the name and index stay on the factory preset.
        EXPECT_EQ (existing.loadFileAsString(), "the user's old preset");
        EXPECT_EQ (presets.getCurrentPresetName(), "Factory Preset 1");
        EXPECT_EQ (presets.getCurrentPresetIndex(), 0);
    }

    // The mapped file is the one the first save refused, now saved to with overwrite allowed.
    const auto target = PresetManager::presetFileFor (fileNamed ("Mine.txt"));
    EXPECT_EQ (target, existing);
    ASSERT_EQ (presets.savePresetToFile (target, true), PresetManager::SaveResult::saved);
    EXPECT_TRUE (existing.loadFileAsString().startsWith ("<?xml"));
    EXPECT_EQ (presets.getCurrentPresetName(), "Mine");
    // Only the mapped file was written; the chosen name with ".txt" never became a file.
    EXPECT_FALSE (fileNamed ("Mine.txt").exists());
}

TEST_F (Presets, AFailedWriteKeepsTheOldFileAndTheName)
{
    // A name with no room left for the temporary file beside it (names end at 255 bytes): the
    // write fails before anything is replaced.
    const auto existing = fileNamed (juce::String::repeatedString ("p", 245) + ".rf2p");
    {
        // Written in place: the framework's own file replacing needs a temporary file too.
        juce::FileOutputStream out (existing);
        // Asserted so a folder that could not hold the file stops the test before the failing
        // cases run.
        ASSERT_TRUE (out.openedOk());
        out << "the user's old preset";
    }
    ASSERT_TRUE (existing.existsAsFile());
    // The name and index of the last factory preset must survive every failed save.
    presets.selectFactoryPreset (2);

    struct Case
    {
        const char* what;
        juce::File file;
    };

    const Case cases[] {
        { "no room for the temporary file", existing },
        { "a missing folder", folder.getChildFile ("missing").getChildFile ("Mine.rf2p") },
        { "a directory",
          [this]
          {
              auto d = fileNamed ("Folder.rf2p");
              d.createDirectory();
              return d;
          }() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Overwrite is allowed, so each failure comes from the write itself and not from the
        // fileExists check.
        EXPECT_EQ (presets.savePresetToFile (c.file, true), PresetManager::SaveResult::failed);
        EXPECT_EQ (presets.getCurrentPresetName(), "Factory Preset 3");
        EXPECT_EQ (presets.getCurrentPresetIndex(), 2);
    }

    EXPECT_EQ (existing.loadFileAsString(), "the user's old preset");
    // Two entries: the long-named file and the directory case made. No temporary file is left, and
    // the missing folder was never created.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

// "Default", reached by the arrows from either end of the factory presets or asked for directly,
// is what "Reset" gives: every parameter at its default, the page too.
TEST_F (Presets, DefaultGivesEveryParameterItsDefault)
{
    struct Case
    {
        const char* what;
        int factoryIndex;
        // A pointer to a manager member taking no arguments, so one loop runs all three ways of
        // reaching "Default".
        void (PresetManager::*step)();
    };

    // Previous from index 0 and next from index 2 both reach "Default" by wrapping; loadDefault
    // asks for it from the middle.
    const Case cases[] {
        { "previous from the first", 0, &PresetManager::previousPreset },
        { "next from the last", 2, &PresetManager::nextPreset },
        { "asked for", 1, &PresetManager::loadDefault },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (presets.selectFactoryPreset (c.factoryIndex));
        // Moved off its default so each step has something to undo, whatever the factory preset
        // holds.
        setParameter (processor.apvts, "gateMix", 40.0f);
        ASSERT_NE (allValues (processor), defaultValues());

        (presets.*c.step)();
        EXPECT_EQ (allValues (processor), defaultValues());
        // Checked against each table default within half the parameter's step, or 0.001 when that
        // is smaller. With step 1 the tolerance is 0.5.
        for (const auto& info : parameterTable())
            EXPECT_NEAR (valueOf (processor.apvts, info.id), info.defaultValue, std::max (0.5f * info.step, 1.0e-3f))
                << info.id;
        EXPECT_EQ (valueOf (processor.apvts, "pageNum"), 1.0f);
        EXPECT_EQ (presets.getCurrentPresetName(), "Default");
        // Unlike a reset, which keeps the factory index, every path here sets the index to -1.
        EXPECT_EQ (presets.getCurrentPresetIndex(), -1);
    }
}
