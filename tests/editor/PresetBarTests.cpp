// The preset bar of the open editor: the factory presets through its arrows and box, Reset, the
// load and save dialogs and their completions, the questions a save asks, the burger menu, and
// what is left when the window closes with any of them open. The dialogs are the framework's own
// (on Linux), shown on the virtual display and driven through their buttons.

#include "EditorTestSupport.h"

#include "editor/ManualPage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using editortest::OpenEditor;
using editortest::pumpMessages;
using editortest::pumpUntil;

namespace
{
using Editor = QNRivetfallAudioProcessorEditor;

// Points HOME at a fresh, empty folder while it lives, so the dialogs start in a Documents
// folder of their own (the editor makes it) and the user's own folders stay untouched.
struct ScopedHomeFolder
{
    ScopedHomeFolder()
    {
        previous = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        folder = testsupport::makeTemporaryFolder ("rivetfall-home-");
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHomeFolder()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::String previous;
    juce::File folder;
};

// Counts the preset box's change notifications.
struct BoxChanges : juce::ComboBox::Listener
{
    void comboBoxChanged (juce::ComboBox*) override { ++count; }
    int count = 0;
};

template <typename Type>
std::vector<Type*> desktopWindows()
{
    std::vector<Type*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<Type*> (desktop.getComponent (i)))
            if (window->isVisible())
                found.push_back (window);
    return found;
}

juce::FileChooserDialogBox* shownFileDialog()
{
    const auto dialogs = desktopWindows<juce::FileChooserDialogBox>();
    return dialogs.empty() ? nullptr : dialogs.back();
}

template <typename Type>
Type* findInside (juce::Component& parent, const std::function<bool (Type&)>& matches = nullptr)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<Type*> (child))
            if (matches == nullptr || matches (*typed))
                return typed;

        if (auto* found = findInside<Type> (*child, matches))
            return found;
    }
    return nullptr;
}

juce::Button& buttonNamed (juce::Component& window, const juce::String& text)
{
    auto* button = findInside<juce::Button> (window, [&] (juce::Button& b) { return b.getButtonText() == text; });
    if (button == nullptr)
        throw std::runtime_error (("no button " + text).toStdString());
    return *button;
}

std::vector<float> allValues (OpenEditor& open)
{
    return testsupport::allParameterValues (open.harness.processor->apvts);
}

std::vector<float> defaultValues()
{
    QNRivetfallAudioProcessor fresh;
    return testsupport::allParameterValues (fresh.apvts);
}

// The values of a factory preset's embedded file, in layout order.
std::vector<float> factoryValues (int index)
{
    return testsupport::presetTextValues (PresetManager::getFactoryPresetFile (index).toString());
}

class PresetBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::makeTemporaryFolder ("rivetfall-bar-");
        ASSERT_TRUE (folder.isDirectory());
        box().addListener (&boxChanges);
    }

    void TearDown() override
    {
        box().removeListener (&boxChanges);
        open.reset();
        pumpMessages (20);
        folder.deleteRecursively();
    }

    Editor& editor() { return *open->editor; }
    juce::ComboBox& box() { return open->child<juce::ComboBox> ("presetBox"); }
    void click (const juce::String& id)
    {
        open->child<juce::Button> (id).triggerClick();
        pumpMessages (20);
    }

    void expectBox (const juce::String& text, int selectedId)
    {
        EXPECT_EQ (box().getText(), text);
        EXPECT_EQ (box().getSelectedId(), selectedId);
    }

    // A preset file written from another processor with these values.
    juce::File writePreset (const juce::String& name, const std::vector<std::pair<const char*, float>>& values)
    {
        QNRivetfallAudioProcessor other;
        for (const auto& [id, value] : values)
            testsupport::setParameter (other.apvts, id, value);

        const auto file = folder.getChildFile (name);
        EXPECT_EQ (PresetManager (other).savePresetToFile (file), PresetManager::SaveResult::saved);
        return file;
    }

    ScopedHomeFolder home;
    juce::File folder;
    std::unique_ptr<OpenEditor> open = std::make_unique<OpenEditor>();
    BoxChanges boxChanges;
};
} // namespace

TEST_F (PresetBar, TheBoxListsLoadThenTheFactoryPresetsAndShowsDefault)
{
    ASSERT_EQ (box().getNumItems(), 4);
    const std::pair<int, const char*> items[] {
        { 1, "Load Custom Preset..." }, { 2, "Factory Preset 1" }, { 3, "Factory Preset 2" }, { 4, "Factory Preset 3" }
    };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (box().getItemId (i), items[i].first);
        EXPECT_EQ (box().getItemText (i), items[i].second);
    }

    // A separator between the load item and the factory presets.
    std::vector<bool> separators;
    for (juce::PopupMenu::MenuItemIterator it (*box().getRootMenu()); it.next();)
        separators.push_back (it.getItem().isSeparator);
    EXPECT_EQ (separators, (std::vector<bool> { false, true, false, false, false }));

    expectBox ("Default", 0);
}

// Next runs Default → 1 → 2 → 3 → Default; previous runs back and stops at Default. The box
// follows with its item selected and without a change notification; each step loads what it
// names (a factory preset, or every default for "Default"), and with the next tick the slots
// show the page it brought.
TEST_F (PresetBar, TheArrowsStepThroughTheFactoryPresets)
{
    open->set ("gateMix", 40.0f);
    open->set ("pageNum", 5.0f);
    open->tick();

    struct Step
    {
        const char* button;
        const char* name;
        int selectedId;
    };
    const Step steps[] {
        { "nextPresetButton", "Factory Preset 1", 2 },     { "nextPresetButton", "Factory Preset 2", 3 },
        { "nextPresetButton", "Factory Preset 3", 4 },     { "nextPresetButton", "Default", 0 },
        { "previousPresetButton", "Default", 0 },          { "nextPresetButton", "Factory Preset 1", 2 },
        { "previousPresetButton", "Default", 0 },          { "nextPresetButton", "Factory Preset 1", 2 },
        { "nextPresetButton", "Factory Preset 2", 3 },     { "nextPresetButton", "Factory Preset 3", 4 },
        { "previousPresetButton", "Factory Preset 2", 3 }, { "previousPresetButton", "Factory Preset 1", 2 },
        { "previousPresetButton", "Default", 0 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.button) + " to " + step.name);
        click (step.button);
        expectBox (step.name, step.selectedId);
        EXPECT_EQ (editor().getPresetManager().getCurrentPresetName(), step.name);

        const auto index = step.selectedId - Editor::firstFactoryPresetItemId;
        EXPECT_EQ (allValues (*open), index < 0 ? defaultValues() : factoryValues (index));

        open->tick();
        EXPECT_EQ (editor().getBoundPage(), juce::roundToInt (open->get ("pageNum")));
    }

    EXPECT_EQ (boxChanges.count, 0);
}

TEST_F (PresetBar, ChoosingAFactoryPresetInTheBoxLoadsIt)
{
    open->set ("pageNum", 3.0f);
    open->set ("mix", 20.0f);
    open->tick();

    box().setSelectedId (3, juce::sendNotificationSync);
    expectBox ("Factory Preset 2", 3);
    EXPECT_EQ (editor().getPresetManager().getCurrentPresetIndex(), 1);
    EXPECT_FALSE (editor().isPresetDialogOpen());
    EXPECT_EQ (allValues (*open), factoryValues (1));

    // The page and its slots follow with the next tick.
    const auto page = juce::roundToInt (factoryValues (1)[(size_t) ParamIndex::pageNum]);
    ASSERT_NE (page, 3);
    open->tick();
    EXPECT_EQ (editor().getBoundPage(), page);
    const auto& knob = open->child<RangeKnobSlider> ("valueKnobs0");
    EXPECT_FLOAT_EQ ((float) knob.getValue(), open->get (knob.getValueParameterId()));

    click ("nextPresetButton");
    expectBox ("Factory Preset 3", 4);
    EXPECT_EQ (allValues (*open), factoryValues (2));
}

TEST_F (PresetBar, ResetFromAFactoryPresetSendsEverythingToItsDefaults)
{
    open->set ("pageNum", 6.0f);
    open->set ("mix", 20.0f);
    open->set ("chorusDepthRange", 80.0f);
    open->set ("stutterTimeBpm", 3.0f);
    open->tick();
    ASSERT_EQ (editor().getBoundPage(), 6);
    ASSERT_EQ (open->child<juce::Label> ("stutterTimeBpmLabel").getText(), "1/64 T");

    box().setSelectedId (3, juce::sendNotificationSync);
    ASSERT_EQ (box().getText(), "Factory Preset 2");

    editor().handleMenuResult (Editor::resetItem);

    expectBox ("Default", 0);
    EXPECT_EQ (allValues (*open), defaultValues());
    // At once, not with the next tick: page 1 bound, the default division shown.
    EXPECT_EQ (editor().getBoundPage(), 1);
    EXPECT_EQ (open->child<RangeKnobSlider> ("valueKnobs0").getValueParameterId(), "gateThreshold");
    EXPECT_EQ (open->child<juce::Label> ("stutterTimeBpmLabel").getText(), "1/8 D");

    // The factory index stays: next goes on from "Factory Preset 2".
    click ("nextPresetButton");
    expectBox ("Factory Preset 3", 4);
}

TEST_F (PresetBar, ALoadedFileShowsItsNameAndRebindsTheSlots)
{
    const auto drop = writePreset ("Drop.rf2p", { { "pageNum", 4.0f }, { "mix", 25.0f }, { "lofiDegrade", 30.0f } });

    editor().loadPresetFile (drop);
    expectBox ("Drop", 0);
    EXPECT_FLOAT_EQ (open->get ("mix"), 25.0f);
    EXPECT_FLOAT_EQ (open->get ("lofiDegrade"), 30.0f);

    // The page and its slots follow with the next tick.
    EXPECT_EQ (editor().getBoundPage(), 1);
    open->tick();
    EXPECT_EQ (editor().getBoundPage(), 4);
    EXPECT_EQ (open->child<RangeKnobSlider> ("valueKnobs1").getValueParameterId(), "lofiDegrade");
    EXPECT_FLOAT_EQ ((float) open->child<RangeKnobSlider> ("valueKnobs1").getValue(), 30.0f);

    // A loaded file has no factory index: next starts from the first.
    click ("nextPresetButton");
    expectBox ("Factory Preset 1", 2);

    // A file named like a factory preset selects that item, still without an index.
    editor().loadPresetFile (writePreset ("Factory Preset 2.rf2p", { { "mix", 60.0f } }));
    expectBox ("Factory Preset 2", 3);
    EXPECT_EQ (editor().getPresetManager().getCurrentPresetIndex(), -1);
    EXPECT_EQ (boxChanges.count, 0);
}

TEST_F (PresetBar, AFileThatIsNotAPresetChangesNothing)
{
    box().setSelectedId (2, juce::sendNotificationSync);
    const auto values = allValues (*open);

    const auto text = folder.getChildFile ("Notes.rf2p");
    ASSERT_TRUE (text.replaceWithText ("not a preset"));

    for (const auto& file : { text, folder.getChildFile ("Missing.rf2p"), folder })
    {
        SCOPED_TRACE (file.getFileName());
        editor().loadPresetFile (file);
        expectBox ("Factory Preset 1", 2);
        EXPECT_EQ (allValues (*open), values);
    }
}

// The fault this guards against: after a cancelled dialog the box stayed on "Load Custom
// Preset...", so choosing that item again changed nothing and opened no dialog.
TEST_F (PresetBar, ACancelledLoadShowsTheNameAgainSoTheItemOpensTheDialogAgain)
{
    box().setSelectedId (4, juce::sendNotificationSync);
    ASSERT_EQ (box().getText(), "Factory Preset 3");

    box().setSelectedId (Editor::loadCustomPresetItemId, juce::sendNotificationSync);
    ASSERT_TRUE (editor().isPresetDialogOpen());
    auto* dialog = shownFileDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Load Preset");
    expectBox ("Load Custom Preset...", 1);

    // It starts in Documents, made for the purpose.
    const auto documents = home.folder.getChildFile ("Documents");
    EXPECT_TRUE (documents.isDirectory());
    auto* browser = findInside<juce::FileBrowserComponent> (*dialog);
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getRoot(), documents);

    // It lists preset files, whatever the letter case of their extension, and nothing else.
    EXPECT_TRUE (browser->isFileSuitable (documents.getChildFile ("Mine.rf2p")));
    EXPECT_TRUE (browser->isFileSuitable (documents.getChildFile ("Mine.RF2P")));
    EXPECT_FALSE (browser->isFileSuitable (documents.getChildFile ("Mine.txt")));

    buttonNamed (*dialog, "Cancel").triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return ! editor().isPresetDialogOpen(); }));
    expectBox ("Factory Preset 3", 4);
    EXPECT_EQ (shownFileDialog(), nullptr);

    // Choosing the item again is a change again, and opens the dialog again.
    box().setSelectedId (Editor::loadCustomPresetItemId, juce::sendNotificationSync);
    EXPECT_TRUE (editor().isPresetDialogOpen());
    EXPECT_NE (shownFileDialog(), nullptr);

    // The completion with nothing chosen does the same.
    editor().loadPresetFile ({});
    expectBox ("Factory Preset 3", 4);
    EXPECT_FALSE (editor().isPresetDialogOpen());
    EXPECT_TRUE (pumpUntil ([] { return shownFileDialog() == nullptr; }));
}

TEST_F (PresetBar, APresetChosenInTheLoadDialogIsLoaded)
{
    const auto preset = writePreset ("Night Drive.rf2p", { { "delayMix", 35.0f } });

    editor().handleMenuResult (Editor::loadPresetItem);
    auto* dialog = shownFileDialog();
    ASSERT_NE (dialog, nullptr);

    auto* fileName = findInside<juce::TextEditor> (*dialog);
    ASSERT_NE (fileName, nullptr);
    fileName->setText (preset.getFullPathName());
    pumpMessages (20);
    buttonNamed (*dialog, "Open").triggerClick();

    ASSERT_TRUE (pumpUntil ([&] { return ! editor().isPresetDialogOpen(); }));
    expectBox ("Night Drive", 0);
    EXPECT_FLOAT_EQ (open->get ("delayMix"), 35.0f);
}

TEST_F (PresetBar, SavingGivesTheFileTheExtensionAndShowsItsName)
{
    open->set ("mix", 42.0f);

    click ("savePresetButton");
    auto* dialog = shownFileDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Save Preset");

    // Typed as "Mine.txt": written as Mine.rf2p.
    auto* fileName = findInside<juce::TextEditor> (*dialog);
    ASSERT_NE (fileName, nullptr);
    fileName->setText (folder.getChildFile ("Mine.txt").getFullPathName());
    pumpMessages (20);
    buttonNamed (*dialog, "Save").triggerClick();

    ASSERT_TRUE (pumpUntil ([&] { return ! editor().isPresetDialogOpen(); }));
    expectBox ("Mine", 0);
    EXPECT_FALSE (folder.getChildFile ("Mine.txt").exists());

    PresetManager reader (*open->harness.processor);
    open->set ("mix", 10.0f);
    ASSERT_TRUE (reader.loadPresetFromFile (folder.getChildFile ("Mine.rf2p")));
    EXPECT_FLOAT_EQ (open->get ("mix"), 42.0f);
}

// Saving over an existing file, also one reached only through the forced extension, asks first
// and writes nothing until the user agrees.
TEST_F (PresetBar, SavingOverAnExistingFileAsksFirst)
{
    const auto existing = folder.getChildFile ("Mine.rf2p");
    ASSERT_TRUE (existing.replaceWithText ("the user's old preset"));
    box().setSelectedId (2, juce::sendNotificationSync);

    editor().savePresetFile (folder.getChildFile ("Mine.txt"));
    EXPECT_FALSE (editor().isPresetDialogOpen());
    auto* question = editor().getPresetAlert();
    ASSERT_NE (question, nullptr);
    EXPECT_TRUE (question->isVisible());
    EXPECT_TRUE (question->getDescription().contains ("\"Mine.rf2p\" already exists"));
    EXPECT_EQ (existing.loadFileAsString(), "the user's old preset");
    expectBox ("Factory Preset 1", 2);

    buttonNamed (*question, "Cancel").triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return editor().getPresetAlert() == nullptr; }));
    EXPECT_EQ (existing.loadFileAsString(), "the user's old preset");
    expectBox ("Factory Preset 1", 2);

    editor().savePresetFile (folder.getChildFile ("Mine"));
    ASSERT_NE (editor().getPresetAlert(), nullptr);
    buttonNamed (*editor().getPresetAlert(), "Replace").triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return editor().getPresetAlert() == nullptr; }));
    EXPECT_TRUE (existing.loadFileAsString().startsWith ("<?xml"));
    expectBox ("Mine", 0);
    EXPECT_EQ (desktopWindows<juce::AlertWindow>().size(), 0u);
}

TEST_F (PresetBar, AFailedSaveSaysSoAndKeepsTheOldFileAndTheName)
{
    // A name with no room left for the temporary file beside it (names end at 255 bytes): the
    // write fails before anything is replaced.
    const auto existing = folder.getChildFile (juce::String::repeatedString ("p", 245) + ".rf2p");
    {
        juce::FileOutputStream out (existing);
        ASSERT_TRUE (out.openedOk());
        out << "the user's old preset";
    }
    box().setSelectedId (4, juce::sendNotificationSync);

    editor().savePresetFile (existing);
    ASSERT_NE (editor().getPresetAlert(), nullptr);
    buttonNamed (*editor().getPresetAlert(), "Replace").triggerClick();

    ASSERT_TRUE (pumpUntil (
        [&]
        {
            auto* alert = editor().getPresetAlert();
            return alert != nullptr && alert->getName() == "Preset Not Saved";
        }));
    EXPECT_EQ (existing.loadFileAsString(), "the user's old preset");
    expectBox ("Factory Preset 3", 4);

    buttonNamed (*editor().getPresetAlert(), "OK").triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return editor().getPresetAlert() == nullptr; }));

    // A folder that is not there: the warning comes at once.
    editor().savePresetFile (folder.getChildFile ("missing").getChildFile ("Mine"));
    ASSERT_NE (editor().getPresetAlert(), nullptr);
    EXPECT_EQ (editor().getPresetAlert()->getName(), "Preset Not Saved");
    expectBox ("Factory Preset 3", 4);
    EXPECT_EQ (editor().getPresetManager().getCurrentPresetIndex(), 2);
}

TEST_F (PresetBar, TheBurgerMenuHoldsItsItemsAndEachLeadsToItsAction)
{
    std::vector<juce::String> shown;
    const auto menu = editor().createPresetMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        shown.push_back (item.isSeparator ? juce::String ("-")
                                          : juce::String (item.itemID) + " " + item.text +
                                                (item.isEnabled && ! item.isTicked ? "" : " (not plain)"));
    }
    EXPECT_EQ (shown, (std::vector<juce::String> { "1 Reset", "-", "2 Save Preset", "3 Load Preset", "-", "4 Manual",
                                                   "5 Help" }));

    const auto options = editor().presetMenuOptions();
    EXPECT_EQ (options.getTargetComponent(), &open->child ("burgerButton"));
    EXPECT_EQ (options.getStandardItemHeight(), 25);

    // The burger button shows it. (Its click handler is called directly: on a display without a
    // window manager the framework soon closes a menu of a program that has no focus.)
    open->child<juce::Button> ("burgerButton").onClick();
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pumpMessages (20);

    // Dismissed, or an unknown item: nothing.
    open->set ("mix", 30.0f);
    for (const auto id : { 0, 6, -1 })
        editor().handleMenuResult (id);
    EXPECT_FLOAT_EQ (open->get ("mix"), 30.0f);
    EXPECT_FALSE (editor().isPresetDialogOpen());

    editor().handleMenuResult (Editor::resetItem);
    EXPECT_FLOAT_EQ (open->get ("mix"), 100.0f);

    editor().handleMenuResult (Editor::savePresetItem);
    ASSERT_NE (shownFileDialog(), nullptr);
    EXPECT_EQ (shownFileDialog()->getName(), "Save Preset");

    // One dialog at a time: the load dialog takes the save dialog's place.
    editor().handleMenuResult (Editor::loadPresetItem);
    ASSERT_TRUE (pumpUntil ([] { return desktopWindows<juce::FileChooserDialogBox>().size() == 1; }));
    EXPECT_EQ (shownFileDialog()->getName(), "Load Preset");
    editor().loadPresetFile ({});

    // The manual, found from the plug-in binary inside the built bundle.
    std::vector<juce::String> launched;
    auto& opener = editor().getManualOpener();
    opener.pluginBinary = juce::File (RIVETFALL_VST3_BINARY);
    opener.launch = [&] (const juce::URL& url)
    {
        launched.push_back (url.toString (true));
        return BrowserLaunch::finished (BrowserLaunch::Outcome::opened);
    };

    const auto page = juce::File (RIVETFALL_VST3_BUNDLE).getChildFile ("Contents/Resources/Rivetfall-Manual.html");
    const auto address = "file://" + page.getFullPathName();
    editor().handleMenuResult (Editor::manualItem);
    editor().handleMenuResult (Editor::helpItem);
    EXPECT_EQ (launched, (std::vector<juce::String> { address, address + "#troubleshooting" }));
    EXPECT_FALSE (editor().isManualLaunchUnderWay());
    EXPECT_EQ (editor().getPresetAlert(), nullptr);
}

// Without the page (here the test program stands where the plug-in binary would), "Manual" and
// "Help" open nothing and say that the page is missing and where it was looked for.
TEST_F (PresetBar, WithoutTheManualNothingOpens)
{
    auto& opener = editor().getManualOpener();
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    EXPECT_EQ (opener.pluginBinary, program);

    int launches = 0;
    opener.launch = [&] (const juce::URL&)
    {
        ++launches;
        return BrowserLaunch::finished (BrowserLaunch::Outcome::opened);
    };
    for (const auto item : { Editor::manualItem, Editor::helpItem })
    {
        editor().handleMenuResult (item);
        auto* alert = editor().getPresetAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "Manual Not Found");
        EXPECT_TRUE (alert->getDescription().contains ("Rivetfall-Manual.html, is missing"));
        for (const auto& place :
             { program.getParentDirectory().getSiblingFile ("Resources"), program.getParentDirectory() })
            EXPECT_TRUE (alert->getDescription().contains (place.getFullPathName())) << place.getFullPathName();
    }
    EXPECT_EQ (launches, 0);

    buttonNamed (*editor().getPresetAlert(), "OK").triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return editor().getPresetAlert() == nullptr; }));
}

// When no browser could show the page, "Manual" and "Help" say so and name the page's file, for
// the user to open it another way: when none of the programs is on PATH, and when every one
// found fails after starting, as xdg-open does when it finds no browser. Those fail in their own
// time (here xdg-open waits for the test's word), and the message thread never waits for them:
// the message comes at a later tick. A failing program passes the turn to the next, and when
// that one opens the page no message comes at all. The stand-ins note their names.
TEST_F (PresetBar, WhenNoBrowserShowsTheManualTheEditorSaysWhereItIs)
{
    const auto scratch = testsupport::makeTemporaryFolder ("rivetfall-browsers-");
    const auto go = scratch.getChildFile ("go");
    const auto ran = scratch.getChildFile ("ran.txt");
    const auto standIn = [&] (const juce::String& folderName, const juce::String& program, int status)
    {
        const auto file = scratch.getChildFile (folderName).getChildFile (program);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText ("#!/bin/sh\nwhile [ ! -e '" + go.getFullPathName() +
                                               "' ]; do sleep 0.02; done\necho " + program + " >> '" +
                                               ran.getFullPathName() + "'\nexit " + juce::String (status) + "\n",
                                           false, false, "\n"));
        ASSERT_TRUE (file.setExecutePermission (true));
    };
    ASSERT_TRUE (scratch.getChildFile ("none").createDirectory());
    standIn ("finds-no-browser", "xdg-open", 3);
    standIn ("all-fail", "xdg-open", 3);
    standIn ("all-fail", "firefox", 1);
    standIn ("then-a-browser", "xdg-open", 3);
    standIn ("then-a-browser", "firefox", 0);

    auto& opener = editor().getManualOpener();
    opener.pluginBinary = juce::File (RIVETFALL_VST3_BINARY);
    opener.launch = nullptr;
    // The programs looked for by name; one given as a full path would be found wherever it is
    // installed.
    juce::StringArray names;
    for (const auto& browser : opener.browsers)
        if (! browser.contains ("/"))
            names.add (browser);
    ASSERT_TRUE (names.contains ("xdg-open") && names.contains ("firefox"));
    opener.browsers = names;

    struct Case
    {
        const char* folder; // PATH
        const char* ran;    // the stand-ins that ran, in order
        bool saysSo;
    };
    const Case cases[] {
        { "none", "", true },
        { "finds-no-browser", "xdg-open", true },
        { "all-fail", "xdg-open firefox", true },
        { "then-a-browser", "xdg-open firefox", false },
    };

    const auto page = juce::File (RIVETFALL_VST3_BUNDLE).getChildFile ("Contents/Resources/Rivetfall-Manual.html");
    const std::pair<int, const char*> items[] {
        { Editor::manualItem, "." },
        { Editor::helpItem, " (section \"Troubleshooting\")." },
    };
    for (const auto& c : cases)
    {
        for (const auto& [item, ending] : items)
        {
            SCOPED_TRACE (juce::String (c.folder) + " " + juce::String (item));
            const testsupport::ScopedEnvironmentVariable path (
                "PATH", scratch.getChildFile (c.folder).getFullPathName().toStdString());
            go.deleteFile();
            ran.deleteFile();

            editor().handleMenuResult (item);
            if (juce::String (c.folder) != "none")
            {
                // Nothing is known until the programs have ended.
                pumpMessages (3 * Editor::timerPeriodMs);
                EXPECT_EQ (editor().getPresetAlert(), nullptr);
                EXPECT_TRUE (editor().isManualLaunchUnderWay());
                ASSERT_TRUE (go.create());
            }

            EXPECT_TRUE (pumpUntil ([&] { return ! editor().isManualLaunchUnderWay(); }));
            EXPECT_EQ (ran.loadFileAsString().trim().replace ("\n", " "), c.ran);

            auto* alert = editor().getPresetAlert();
            if (! c.saysSo)
            {
                pumpMessages (3 * Editor::timerPeriodMs);
                EXPECT_EQ (editor().getPresetAlert(), nullptr);
                continue;
            }

            ASSERT_NE (alert, nullptr);
            EXPECT_TRUE (alert->isVisible());
            EXPECT_EQ (alert->getName(), "Manual Not Opened");
            // The framework's description is the title, then the message.
            EXPECT_EQ (alert->getDescription(), "Manual Not Opened. No web browser could be started to show the "
                                                "manual. Open this file in a browser yourself: " +
                                                    page.getFullPathName() + ending);

            buttonNamed (*alert, "OK").triggerClick();
            EXPECT_TRUE (pumpUntil ([&] { return editor().getPresetAlert() == nullptr; }));
        }
    }
    scratch.deleteRecursively();
}

// The children of this process that have ended but were never waited for, as "pid name". The
// framework's own desktop query is left out: the first time a window opens it runs gsettings for
// the theme and stops waiting for it after 200 ms, so on a busy machine that one can end unreaped.
std::vector<std::string> defunctChildren()
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator ("/proc"))
    {
        std::ifstream stat (entry.path() / "stat");
        std::string line;
        if (! std::getline (stat, line) || line.find ('(') == std::string::npos)
            continue;

        // "pid (name) state ppid ...": the name may hold spaces and brackets, so read from the last ")".
        const auto nameStart = line.find ('(') + 1;
        const auto nameEnd = line.rfind (')');
        const auto name = line.substr (nameStart, nameEnd - nameStart);
        std::istringstream rest (line.substr (nameEnd + 1));
        std::string state;
        int parent = 0;
        if (rest >> state >> parent && state == "Z" && parent == (int) getpid() && name != "gsettings")
            found.push_back (entry.path().filename().string() + " " + name);
    }
    return found;
}

// "Manual" and "Help" start the browser and leave nothing of it among the host's children: a
// long session must not gather dead processes. The browser here is a stand-in that notes the
// address it was given.
TEST_F (PresetBar, OpeningTheManualLeavesNoDeadProcessBehind)
{
    const auto scratch = testsupport::makeTemporaryFolder ("rivetfall-browser-");
    const auto shown = scratch.getChildFile ("shown.txt");
    const auto browser = scratch.getChildFile ("browser");
    ASSERT_TRUE (
        browser.replaceWithText ("#!/bin/sh\necho \"$1\" >> '" + shown.getFullPathName() + "'\n", false, false, "\n"));
    ASSERT_TRUE (browser.setExecutePermission (true));

    auto& opener = editor().getManualOpener();
    opener.pluginBinary = juce::File (RIVETFALL_VST3_BINARY);
    opener.browsers = { scratch.getChildFile ("missing").getFullPathName(), browser.getFullPathName() };
    opener.launch = nullptr;

    editor().handleMenuResult (Editor::manualItem);
    editor().handleMenuResult (Editor::helpItem);
    editor().handleMenuResult (Editor::manualItem);

    // The browsers run detached, each in its own time: wait until all three have shown their page.
    EXPECT_TRUE (
        pumpUntil ([&] { return juce::StringArray::fromLines (shown.loadFileAsString().trim()).size() == 3; }));
    const auto page = juce::File (RIVETFALL_VST3_BUNDLE).getChildFile ("Contents/Resources/Rivetfall-Manual.html");
    const auto address = "file://" + page.getFullPathName();
    auto lines = juce::StringArray::fromLines (shown.loadFileAsString().trim());
    lines.sort (false);
    EXPECT_EQ (std::vector<juce::String> (lines.begin(), lines.end()),
               (std::vector<juce::String> { address, address, address + "#troubleshooting" }));

    EXPECT_EQ (defunctChildren(), std::vector<std::string>());
    EXPECT_EQ (editor().getPresetAlert(), nullptr);
    scratch.deleteRecursively();
}

// The window closed while a dialog, a question or the menu is open: each goes with it, and no
// completion reaches the deleted editor (the sanitizer build checks the memory).
TEST_F (PresetBar, ClosingTheWindowClosesWhatItOpened)
{
    const auto existing = folder.getChildFile ("Mine.rf2p");
    ASSERT_TRUE (existing.replaceWithText ("old"));

    const std::pair<const char*, std::function<void (OpenEditor&)>> openings[] {
        { "load dialog", [] (OpenEditor& o) { o.editor->showLoadPresetChooser(); } },
        { "save dialog", [] (OpenEditor& o) { o.editor->showSavePresetChooser(); } },
        { "replace question", [&] (OpenEditor& o) { o.editor->savePresetFile (existing); } },
        { "save warning", [&] (OpenEditor& o) { o.editor->savePresetFile (folder.getChildFile ("no/Mine")); } },
        { "burger menu", [] (OpenEditor& o) { o.child<juce::Button> ("burgerButton").onClick(); } },
    };

    for (const auto& [what, openIt] : openings)
    {
        SCOPED_TRACE (what);
        auto window = std::make_unique<OpenEditor>();
        openIt (*window);
        const auto shownBefore = desktopWindows<juce::Component>().size();
        ASSERT_GT (shownBefore, 0u);

        window->editor.reset();
        pumpMessages (50);
        EXPECT_TRUE (desktopWindows<juce::Component>().empty());
        EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
        EXPECT_EQ (existing.loadFileAsString(), "old");
    }
}
