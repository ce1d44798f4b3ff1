// What the preset box names belongs to the instance: a window opened again, and a session loaded
// again, show the last choice, and the arrows go on from it. The left arrow at "Default" leaves
// the sound alone; after a generation the box no longer names the preset it replaced.

#include "EditorTestSupport.h"

#include "processor/PresetSelection.h"

#include <gtest/gtest.h>

#include <functional>

// Failures name the entry rather than its bytes.
static void PrintTo (const PresetSelection::Entry& entry, std::ostream* out)
{
    *out << "{ \"" << entry.name << "\", " << entry.factoryIndex << " }";
}

namespace
{
using Editor = QNRivetfallAudioProcessorEditor;
using editortest::OpenEditor;
using editortest::pumpMessages;
using editortest::pumpUntil;

std::vector<float> valuesOf (const QNRivetfallAudioProcessor& processor)
{
    return testsupport::allParameterValues (processor.apvts);
}

std::vector<float> defaultValues()
{
    return valuesOf (QNRivetfallAudioProcessor());
}

std::vector<float> factoryValues (int index)
{
    return testsupport::presetTextValues (PresetManager::getFactoryPresetFile (index).toString());
}

// A preset file of its own, with settings no factory preset has.
juce::File writeDropPreset (const juce::File& folder)
{
    QNRivetfallAudioProcessor other;
    testsupport::setParameter (other.apvts, "delayMix", 55.0f);
    testsupport::setParameter (other.apvts, "pageNum", 7.0f);
    const auto file = folder.getChildFile ("Drop.rf2p");
    EXPECT_EQ (PresetManager (other).savePresetToFile (file), PresetManager::SaveResult::saved);
    return file;
}

void click (Editor& editor, const juce::String& id)
{
    dynamic_cast<juce::Button*> (editor.findChildWithID (id))->triggerClick();
    pumpMessages (20);
}

juce::ComboBox& boxOf (Editor& editor)
{
    return *dynamic_cast<juce::ComboBox*> (editor.findChildWithID ("presetBox"));
}

class PresetEntry : public ::testing::Test
{
protected:
    void SetUp() override { folder = testsupport::makeTemporaryFolder ("rivetfall-entry-"); }
    void TearDown() override
    {
        open.reset();
        pumpMessages (20);
        folder.deleteRecursively();
    }

    Editor& editor() { return *open->editor; }
    QNRivetfallAudioProcessor& processor() { return *open->harness.processor; }

    // The host closes the window and opens a new one on the same instance.
    void reopenWindow()
    {
        open->editor.reset();
        open->editor.reset (dynamic_cast<Editor*> (processor().createEditorIfNeeded()));
        open->editor->setSize (800, 600);
    }

    // The session is saved, and loaded into a new instance with its window open (as the
    // Standalone app does when it is quit and started again).
    void reloadSession()
    {
        juce::MemoryBlock state;
        processor().getStateInformation (state);
        open = std::make_unique<OpenEditor>();
        processor().setStateInformation (state.getData(), (int) state.getSize());
        open->tick();
    }

    juce::File folder;
    std::unique_ptr<OpenEditor> open = std::make_unique<OpenEditor>();
};
} // namespace

// Each position the box can name, reached as a user reaches it; then the window is opened again
// or the session loaded again, and each arrow is pressed once. The arrow acts from the position
// the box shows, and the values are those of where it lands: the sound built on the position
// (here a reverb tail of 9 s and a mix of 37 %) is kept only where the arrow does nothing.
TEST_F (PresetEntry, AfterReopeningEachArrowActsFromTheNameTheBoxShows)
{
    const auto drop = writeDropPreset (folder);

    struct Position
    {
        const char* name;
        std::function<void (Editor&)> reach;
        // Where each arrow lands: a factory index, −1 for "Default" (every default) or −2 for
        // nowhere (the values stay).
        int left;
        const char* leftName;
        int right;
        const char* rightName;
    };
    const auto next = [] (int times)
    {
        return [times] (Editor& e)
        {
            for (int i = 0; i < times; ++i)
                click (e, "nextPresetButton");
        };
    };
    const Position positions[] {
        { "Default", [] (Editor&) {}, -2, "Default", 0, "Factory Preset 1" },
        { "Factory Preset 1", next (1), -1, "Default", 1, "Factory Preset 2" },
        { "Factory Preset 2", next (2), 0, "Factory Preset 1", 2, "Factory Preset 3" },
        { "Factory Preset 3", next (3), 1, "Factory Preset 2", -1, "Default" },
        { "Drop", [&drop] (Editor& e) { e.loadPresetFile (drop); }, -1, "Default", 0, "Factory Preset 1" },
        // A reset keeps the factory index: the next arrow goes on from there, the left one stops.
        { "Default",
          [next] (Editor& e)
          {
              next (2) (e);
              e.resetToDefaults();
          },
          -2, "Default", 2, "Factory Preset 3" },
    };

    for (const auto& position : positions)
    {
        for (const auto reloadsSession : { false, true })
        {
            for (const auto* arrow : { "previousPresetButton", "nextPresetButton" })
            {
                const auto isLeft = juce::String (arrow) == "previousPresetButton";
                SCOPED_TRACE (juce::String (position.name) +
                              (reloadsSession ? ", session loaded again, " : ", window opened again, ") + arrow);

                open = std::make_unique<OpenEditor>();
                position.reach (editor());
                open->set ("reverbTail", 9.0f);
                open->set ("mix", 37.0f);
                const auto session = valuesOf (processor());

                if (reloadsSession)
                    reloadSession();
                else
                    reopenWindow();

                EXPECT_EQ (boxOf (editor()).getText(), position.name);
                ASSERT_EQ (valuesOf (processor()), session);

                click (editor(), arrow);
                const auto lands = isLeft ? position.left : position.right;
                EXPECT_EQ (boxOf (editor()).getText(), isLeft ? position.leftName : position.rightName);
                EXPECT_EQ (valuesOf (processor()), lands == -2   ? session
                                                   : lands == -1 ? defaultValues()
                                                                 : factoryValues (lands));
            }
        }
    }
}

// A generation replaces the sound of the factory preset the box named: the box names the
// generated sound instead (in this window, in a window opened again and in the saved session),
// and the arrows go on as from a loaded file.
TEST_F (PresetEntry, AGeneratedSoundIsNotNamedAsThePresetItReplaced)
{
    click (editor(), "nextPresetButton");
    click (editor(), "nextPresetButton");
    click (editor(), "nextPresetButton");
    ASSERT_EQ (boxOf (editor()).getText(), "Factory Preset 3");

    const auto generate = [this] (const juce::String& description)
    {
        click (editor(), "aiGenButton");
        auto& popup = *dynamic_cast<AiGenPopup*> (editor().findChildWithID ("aiGenPopup"));
        popup.getDescriptionEditor().setText (description);
        popup.generateButtonClicked();
        ASSERT_TRUE (pumpUntil ([&] { return ! popup.isVisible(); }));
        open->tick();
    };

    generate ("glitchy stutter wide");
    const auto generated = valuesOf (processor());
    EXPECT_NE (generated, factoryValues (2));
    EXPECT_EQ (boxOf (editor()).getText(), PresetManager::generatedName);
    EXPECT_EQ (boxOf (editor()).getSelectedId(), 0);

    reopenWindow();
    EXPECT_EQ (boxOf (editor()).getText(), PresetManager::generatedName);
    reloadSession();
    EXPECT_EQ (boxOf (editor()).getText(), PresetManager::generatedName);
    EXPECT_EQ (valuesOf (processor()), generated);

    // From the generated sound the left arrow steps onto "Default", the right one onto the first
    // factory preset.
    click (editor(), "previousPresetButton");
    EXPECT_EQ (boxOf (editor()).getText(), "Default");
    EXPECT_EQ (valuesOf (processor()), defaultValues());

    generate ("glitchy stutter wide");
    click (editor(), "nextPresetButton");
    EXPECT_EQ (boxOf (editor()).getText(), "Factory Preset 1");
    EXPECT_EQ (valuesOf (processor()), factoryValues (0));

    // A generation that sets nothing leaves the name alone.
    click (editor(), "aiGenButton");
    auto& popup = *dynamic_cast<AiGenPopup*> (editor().findChildWithID ("aiGenPopup"));
    popup.getDescriptionEditor().setText ("qwerty zxcv");
    popup.generateButtonClicked();
    ASSERT_TRUE (pumpUntil ([&] { return ! popup.isGenerationRunning(); }));
    pumpMessages (150);
    open->tick();
    EXPECT_EQ (boxOf (editor()).getText(), "Factory Preset 1");
    EXPECT_EQ (valuesOf (processor()), factoryValues (0));
}

// A session whose index names no factory preset (3 is one past the last three) keeps no index:
// the box shows the name, and the arrows go on from it as from a loaded file.
TEST_F (PresetEntry, ASessionWhoseIndexNamesNoFactoryPresetStepsOnAsFromALoadedFile)
{
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (
        *juce::parseXML ("<PARAMETERS presetName=\"Factory Preset 3\" presetIndex=\"3\">"
                         "<PARAM id=\"mix\" value=\"40\"/></PARAMETERS>"),
        state);

    for (const auto* arrow : { "previousPresetButton", "nextPresetButton" })
    {
        SCOPED_TRACE (arrow);
        const auto isLeft = juce::String (arrow) == "previousPresetButton";

        open = std::make_unique<OpenEditor>();
        processor().setStateInformation (state.getData(), (int) state.getSize());
        open->tick();
        ASSERT_EQ (boxOf (editor()).getText(), "Factory Preset 3");

        click (editor(), arrow);
        EXPECT_EQ (boxOf (editor()).getText(), juce::String (isLeft ? "Default" : "Factory Preset 1"));
        EXPECT_EQ (valuesOf (processor()), isLeft ? defaultValues() : factoryValues (0));
    }
}

// The entry travels as two attributes of the state's root and never enters the parameter state
// (so no preset file holds it); a state without them (an earlier build's) names "Default".
TEST (PresetEntryState, TravelsWithTheStateOnly)
{
    struct Case
    {
        PresetSelection::Entry entry;
        const char* rootAttributes;
        PresetSelection::Entry restored;
    };
    const Case cases[] {
        { { "Factory Preset 2", 1 }, "presetName=\"Factory Preset 2\" presetIndex=\"1\"", { "Factory Preset 2", 1 } },
        { { "Drop", -1 }, "presetName=\"Drop\" presetIndex=\"-1\"", { "Drop", -1 } },
        { { "Default", 1 }, "presetName=\"Default\" presetIndex=\"1\"", { "Default", 1 } },
        { { "AI GEN", -1 }, "presetName=\"AI GEN\" presetIndex=\"-1\"", { "AI GEN", -1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rootAttributes);
        QNRivetfallAudioProcessor saving;
        testsupport::setParameter (saving.apvts, "delayMix", 25.0f);
        saving.getPresetSelection().set (c.entry);

        juce::MemoryBlock state;
        saving.getStateInformation (state);
        const juce::String text (static_cast<const char*> (state.getData()) + 8, state.getSize() - 9);
        EXPECT_TRUE (text.contains ("<PARAMETERS " + juce::String (c.rootAttributes) + ">")) << text.substring (0, 120);

        QNRivetfallAudioProcessor restoring;
        restoring.getPresetSelection().set ({ "Factory Preset 3", 2 });
        restoring.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (restoring.getPresetSelection().get(), c.restored);
        EXPECT_EQ (valuesOf (restoring), valuesOf (saving));
        EXPECT_EQ (restoring.apvts.copyState().getNumProperties(), 0);
        EXPECT_EQ (restoring.apvts.copyState().createXml()->getNumAttributes(), 0);
    }

    // Malformed or missing attributes, or an index that names no factory preset (3 is one past
    // the last): the name as written, no factory index; no name at all is "Default".
    const std::pair<const char*, PresetSelection::Entry> written[] {
        { "presetName=\"Factory Preset 1\" presetIndex=\"7\"", { "Factory Preset 1", -1 } },
        { "presetName=\"Factory Preset 3\" presetIndex=\"3\"", { "Factory Preset 3", -1 } },
        { "presetName=\"Factory Preset 1\" presetIndex=\"one\"", { "Factory Preset 1", -1 } },
        { "presetName=\"Factory Preset 1\"", { "Factory Preset 1", -1 } },
        { "presetIndex=\"0\"", { "Default", -1 } },
        { "", { "Default", -1 } },
    };
    for (const auto& [attributes, restored] : written)
    {
        SCOPED_TRACE (attributes);
        const auto xml = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><PARAMETERS ") + attributes +
                         "><PARAM id=\"mix\" value=\"40\"/></PARAMETERS>";
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);

        QNRivetfallAudioProcessor restoring;
        restoring.getPresetSelection().set ({ "Factory Preset 3", 2 });
        restoring.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (restoring.getPresetSelection().get(), restored);
        EXPECT_EQ (restoring.apvts.getRawParameterValue ("mix")->load(), 40.0f);
    }
}

// A state that the restore refuses leaves the entry as it leaves the sound, though it names
// another preset.
TEST (PresetEntryState, ARefusedStateLeavesTheEntry)
{
    const juce::String declaration { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" };
    const juce::String named { " presetName=\"Drop\" presetIndex=\"0\"><PARAM id=\"mix\" value=\"40\"/>" };
    const auto valid = testsupport::wrapState (declaration + "<PARAMETERS" + named + "</PARAMETERS>");

    const std::pair<const char*, juce::MemoryBlock> refused[] {
        { "another root", testsupport::wrapState (declaration + "<PRESET" + named + "</PRESET>") },
        { "unfinished XML", testsupport::wrapState (declaration + "<PARAMETERS" + named) },
        { "text that is not XML", testsupport::wrapState ("presetName=\"Drop\" presetIndex=\"0\"") },
        { "another magic", testsupport::wrapState (declaration + "<PARAMETERS" + named + "</PARAMETERS>", 0x21324357) },
        { "8 bytes", juce::MemoryBlock (valid.getData(), 8) },
    };

    const PresetSelection::Entry before { "Factory Preset 2", 1 };
    for (const auto& [what, block] : refused)
    {
        SCOPED_TRACE (what);
        QNRivetfallAudioProcessor restoring;
        restoring.getPresetSelection().set (before);
        testsupport::setParameter (restoring.apvts, "mix", 60.0f);

        restoring.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (restoring.getPresetSelection().get(), before);
        EXPECT_EQ (restoring.apvts.getRawParameterValue ("mix")->load(), 60.0f);
    }

    // Whole, the same state is taken, and with it the entry it carries (a factory index is kept
    // beside any name).
    QNRivetfallAudioProcessor restoring;
    restoring.getPresetSelection().set (before);
    restoring.setStateInformation (valid.getData(), (int) valid.getSize());
    const PresetSelection::Entry carried { "Drop", 0 };
    EXPECT_EQ (restoring.getPresetSelection().get(), carried);
    EXPECT_EQ (restoring.apvts.getRawParameterValue ("mix")->load(), 40.0f);
}
