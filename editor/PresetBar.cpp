// The preset bar: the burger menu, the save button, the preset box and the two arrows, with the
// load and save dialogs they open. The names, the factory presets and the files themselves
// belong to the preset manager.

#include "editor/PluginEditor.h"

namespace
{
const juce::String loadCustomPresetText { "Load Custom Preset..." };
const juce::String presetFilePattern { "*.rf2p" };

// The burger menu's items keep this height at every window size.
constexpr int presetMenuItemHeight = 25;

// On Linux the framework's platform dialog is zenity or kdialog run as a child process, when one
// is installed. To start it the framework changes the working directory and the environment of
// the whole process, which inside a host are not the plug-in's to change. The framework's own
// dialog needs neither program, works alike on every desktop and, like the preset manager,
// takes ".RF2P" for ".rf2p".
#if JUCE_LINUX
constexpr bool usePlatformFileDialogs = false;
#else
constexpr bool usePlatformFileDialogs = true;
#endif

constexpr int replaceButtonResult = 1;
} // namespace

void QNRivetfallAudioProcessorEditor::createPresetBar()
{
    // Hit areas over the preset bar's faces in the skin, and the box that shows the preset's
    // name.
    const std::array<std::pair<juce::Button*, juce::LookAndFeel*>, 4> buttons {
        { { &burgerButton, burgerMenuButtonLookAndFeel.get() },
          { &savePresetButton, presetSaveButtonLookAndFeel.get() },
          { &previousPresetButton, presetNavButtonLookAndFeel.get() },
          { &nextPresetButton, presetNavButtonLookAndFeel.get() } }
    };

    for (auto [button, look] : buttons)
    {
        button->setLookAndFeel (look);
        button->setClickingTogglesState (false);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    burgerButton.onClick = [this] { showPresetMenu(); };
    addAndMakeVisible (burgerButton);

    savePresetButton.onClick = [this] { showSavePresetChooser(); };
    addAndMakeVisible (savePresetButton);

    // No item is selected and no text set here: the box shows the name once the controls are
    // made.
    presetBox.setLookAndFeel (presetDropdownLookAndFeel.get());
    presetBox.clear (juce::dontSendNotification);
    presetBox.addItem (loadCustomPresetText, loadCustomPresetItemId);
    presetBox.addSeparator();

    const auto factoryNames = presetManager->getFactoryPresetNames();
    for (int i = 0; i < factoryNames.size(); ++i)
        if (factoryNames[i].isNotEmpty())
            presetBox.addItem (factoryNames[i], firstFactoryPresetItemId + i);

    presetBox.onChange = [this] { presetBoxChanged(); };
    addAndMakeVisible (presetBox);

    previousPresetButton.onClick = [this] { selectPreviousPreset(); };
    addAndMakeVisible (previousPresetButton);
    nextPresetButton.onClick = [this] { selectNextPreset(); };
    addAndMakeVisible (nextPresetButton);
}

void QNRivetfallAudioProcessorEditor::updatePresetBoxText()
{
    // Counted before the name is read: a change in between shows again at the next tick.
    shownPresetSelection = audioProcessor.getPresetSelection().getChangeCount();

    // A text equal to an item's selects that item; any other shows with none selected.
    presetBox.setText (presetManager->getCurrentPresetName(), juce::dontSendNotification);
}

// Each step loads a factory preset or the defaults, which may turn the page: the slots are bound
// again with the next tick, as after a preset chosen in the box.
void QNRivetfallAudioProcessorEditor::selectPreviousPreset()
{
    presetManager->previousPreset();
    updatePresetBoxText();
    requestUiRefresh();
}

void QNRivetfallAudioProcessorEditor::selectNextPreset()
{
    presetManager->nextPreset();
    updatePresetBoxText();
    requestUiRefresh();
}

void QNRivetfallAudioProcessorEditor::presetBoxChanged()
{
    const auto id = presetBox.getSelectedId();

    if (id == loadCustomPresetItemId)
    {
        showLoadPresetChooser();
    }
    else if (id >= firstFactoryPresetItemId)
    {
        presetManager->selectFactoryPreset (id - firstFactoryPresetItemId);
        updatePresetBoxText();
        requestUiRefresh();
    }
}

//==============================================================================
juce::PopupMenu QNRivetfallAudioProcessorEditor::createPresetMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (presetDropdownLookAndFeel.get());
    menu.addItem (resetItem, "Reset");
    menu.addSeparator();
    menu.addItem (savePresetItem, "Save Preset");
    menu.addItem (loadPresetItem, "Load Preset");
    menu.addSeparator();
    menu.addItem (manualItem, "Manual");
    menu.addItem (helpItem, "Help");
    return menu;
}

juce::PopupMenu::Options QNRivetfallAudioProcessorEditor::presetMenuOptions()
{
    return juce::PopupMenu::Options()
        .withTargetComponent (&burgerButton)
        .withStandardItemHeight (presetMenuItemHeight)
        .withDeletionCheck (*this);
}

void QNRivetfallAudioProcessorEditor::showPresetMenu()
{
    presetMenuShowing = true;
    createPresetMenu().showMenuAsync (presetMenuOptions(),
                                      [editor = SafePointer<QNRivetfallAudioProcessorEditor> (this)] (int result)
                                      {
                                          if (editor == nullptr)
                                              return;

                                          editor->presetMenuShowing = false;
                                          editor->handleMenuResult (result);
                                      });
}

void QNRivetfallAudioProcessorEditor::handleMenuResult (int itemId)
{
    switch (itemId)
    {
        case resetItem:
            resetToDefaults();
            break;
        case savePresetItem:
            showSavePresetChooser();
            break;
        case loadPresetItem:
            showLoadPresetChooser();
            break;
        case manualItem:
            openManual ({});
            break;
        case helpItem:
            openManual (ManualPage::troubleshootingAnchor);
            break;
        default:
            // Dismissed.
            break;
    }
}

void QNRivetfallAudioProcessorEditor::resetToDefaults()
{
    presetManager->resetToDefaults();

    // At once: the page may have changed to 1.
    refreshPage();
    updateTimeLabels();
    updatePresetBoxText();
}

//==============================================================================
void QNRivetfallAudioProcessorEditor::showSavePresetChooser()
{
    // Overwriting is asked about by the completion, for the file a save actually writes, which
    // has the preset extension whatever was typed.
    launchPresetChooser ("Save Preset",
                         juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                         &QNRivetfallAudioProcessorEditor::savePresetFile);
}

void QNRivetfallAudioProcessorEditor::showLoadPresetChooser()
{
    launchPresetChooser ("Load Preset",
                         juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                         &QNRivetfallAudioProcessorEditor::loadPresetFile);
}

void QNRivetfallAudioProcessorEditor::launchPresetChooser (
    const juce::String& title, int chooserFlags,
    void (QNRivetfallAudioProcessorEditor::*completion) (const juce::File&))
{
    presetChooser.reset();
    presetChooser = std::make_unique<juce::FileChooser> (title, PresetManager::getDefaultPresetFolder(),
                                                         presetFilePattern, usePlatformFileDialogs);

    // The chooser is the editor's: once it is destroyed (by the completion, by the next request
    // or with the editor) this is never called, so it may name the editor directly.
    presetChooser->launchAsync (chooserFlags,
                                [this, completion] (const juce::FileChooser& chooser)
                                {
                                    const auto chosen = chooser.getResult();
                                    (this->*completion) (chosen);
                                });
}

void QNRivetfallAudioProcessorEditor::loadPresetFile (const juce::File& chosen)
{
    // The manager refuses anything that is not a readable preset and then changes nothing.
    if (chosen != juce::File() && presetManager->loadPresetFromFile (chosen))
        requestUiRefresh();

    // Also after a cancelled dialog: the box leaves "Load Custom Preset..." for the name again,
    // so choosing that item once more opens the dialog once more.
    updatePresetBoxText();
    presetChooser.reset();
}

void QNRivetfallAudioProcessorEditor::savePresetFile (const juce::File& chosen)
{
    if (chosen != juce::File())
    {
        switch (presetManager->savePresetToFile (chosen))
        {
            case PresetManager::SaveResult::saved:
                break;
            case PresetManager::SaveResult::fileExists:
                askToReplacePreset (chosen);
                break;
            case PresetManager::SaveResult::failed:
                showPresetNotSaved (chosen);
                break;
        }
    }

    updatePresetBoxText();
    presetChooser.reset();
}

void QNRivetfallAudioProcessorEditor::askToReplacePreset (const juce::File& chosen)
{
    // Named by the file a save writes: after a changed extension it is not the one the dialog
    // showed.
    const auto target = PresetManager::presetFileFor (chosen);
    auto alert = std::make_unique<juce::AlertWindow> ("Replace Preset?",
                                                      "\"" + target.getFileName() + "\" already exists in " +
                                                          target.getParentDirectory().getFullPathName() +
                                                          ". Do you want to replace it?",
                                                      juce::MessageBoxIconType::WarningIcon, this);
    alert->addButton ("Replace", replaceButtonResult);
    alert->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    showPresetAlert (std::move (alert),
                     [chosen] (QNRivetfallAudioProcessorEditor& editor, int result)
                     {
                         if (result != replaceButtonResult)
                             return;

                         if (editor.presetManager->savePresetToFile (chosen, true) == PresetManager::SaveResult::failed)
                             editor.showPresetNotSaved (chosen);

                         editor.updatePresetBoxText();
                     });
}

void QNRivetfallAudioProcessorEditor::showPresetNotSaved (const juce::File& chosen)
{
    const auto target = PresetManager::presetFileFor (chosen);
    showPresetWarning ("Preset Not Saved",
                       "The preset could not be written to " + target.getFullPathName() +
                           ". A file already there is unchanged. Choose another folder or name and save again.");
}

void QNRivetfallAudioProcessorEditor::openManual (const juce::String& anchor)
{
    auto launch = manualOpener.open (anchor);
    if (! launch.has_value())
    {
        // Where the page belongs, so the user can tell what went missing.
        const auto places = ManualPage::placesFor (manualOpener.pluginBinary);
        showPresetWarning ("Manual Not Found", "The manual, " + juce::String (ManualPage::fileName) +
                                                   ", is missing: it was looked for in " +
                                                   places[0].getParentDirectory().getFullPathName() + " and in " +
                                                   places[1].getParentDirectory().getFullPathName() +
                                                   ". Installing the plug-in again puts it back.");
        return;
    }

    manualLaunches.push_back ({ std::move (*launch), anchor });

    // One that could not start anything says so at once; the others at a later tick.
    watchManualLaunches();
}

void QNRivetfallAudioProcessorEditor::watchManualLaunches()
{
    for (auto it = manualLaunches.begin(); it != manualLaunches.end();)
    {
        const auto outcome = it->launch.poll();
        if (outcome == BrowserLaunch::Outcome::running)
        {
            ++it;
            continue;
        }

        // The page's full path, so the user can open it another way; "Help" names its section.
        if (outcome == BrowserLaunch::Outcome::failed)
            showPresetWarning ("Manual Not Opened",
                               "No web browser could be started to show the manual. Open this file in a browser "
                               "yourself: " +
                                   ManualPage::findFor (manualOpener.pluginBinary).getFullPathName() +
                                   (it->anchor.isNotEmpty() ? " (section \"Troubleshooting\")." : "."));
        it = manualLaunches.erase (it);
    }
}

void QNRivetfallAudioProcessorEditor::showPresetWarning (const juce::String& title, const juce::String& message)
{
    auto alert = std::make_unique<juce::AlertWindow> (title, message, juce::MessageBoxIconType::WarningIcon, this);
    alert->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    showPresetAlert (std::move (alert), [] (QNRivetfallAudioProcessorEditor&, int) {});
}

void QNRivetfallAudioProcessorEditor::showPresetAlert (
    std::unique_ptr<juce::AlertWindow> alert, std::function<void (QNRivetfallAudioProcessorEditor&, int)> onResult)
{
    presetAlert = std::move (alert);
    auto* shown = presetAlert.get();

    // Called on the message thread once the alert is dismissed, or once it was destroyed (with
    // the editor, or replaced by another); only the first case reaches the editor.
    const auto finished = [editor = SafePointer<QNRivetfallAudioProcessorEditor> (this), shown,
                           onResult = std::move (onResult)] (int result)
    {
        if (editor == nullptr || editor->presetAlert.get() != shown)
            return;

        // Released at the end of this call; onResult may show the next alert meanwhile.
        const auto dismissed = std::move (editor->presetAlert);
        onResult (*editor, result);
    };

    presetAlert->enterModalState (true, juce::ModalCallbackFunction::create (finished), false);
}
