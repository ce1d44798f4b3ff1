#pragma once

#include "aigen/AiGenGenerator.h"
#include "editor/DesignLayout.h"
#include "editor/MainControlsHost.h"
#include "editor/popups/PopupBlocker.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <thread>

// The window in which the user types a sound description and has the parameters set from it.
// It covers the whole editor: made hidden with the editor, opened by its AI GEN button. Generate
// runs one generation on a worker thread; a 100 ms timer notices when the worker is done, shows
// the report and closes the popup right after. A generation that set nothing (no keyword found,
// no parameter known) leaves the popup open with the reason, as does a worker that could not be
// started, until the user closes it or generates again.
//
// Threads and lifetime. Everything but the worker's body runs on the message thread. The worker
// uses the generator, the report and the parameter state; it tells the timer it is done through
// a flag, never through a message that names the popup. The destructor stops the timer (which
// also cancels a pending close) and waits for a running worker, which takes milliseconds, so the
// popup, and the editor that owns it, may be destroyed in the middle of a generation. The
// parameter state and the host must outlive the popup.
class AiGenPopup : public juce::Component, public juce::Timer
{
public:
    AiGenPopup (MainControlsHost& host, juce::AudioProcessorValueTreeState& parameterState);
    ~AiGenPopup() override;

    // Opens the popup over its parent's whole area and hides the parent's main controls. The
    // background picture is decoded here and released by hide, so it is held only while open.
    void show();

    // Closes the popup and shows the parent's main controls. A running generation goes on; when
    // it completes, the popup takes its report quietly. Closing a popup that is not open does
    // nothing: the main controls stay as whatever else is open left them.
    void hide();

    bool isPopupOpen() const noexcept { return isOpen; }

    void generateButtonClicked();

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    bool isGenerationRunning() const noexcept { return isGenerating.load(); }

    // Called on the worker thread after a generation that set parameters, before the popup
    // learns of its completion; set it before the first generation. It must not refer to
    // anything the popup may outlive mid-generation, such as its owner's other members.
    std::function<void()> onSettingsApplied;
    bool holdsBackgroundPicture() const noexcept { return backgroundImage.isValid(); }

    // The children, for the window's tests.
    juce::TextEditor& getDescriptionEditor() noexcept { return descriptionEditor; }
    juce::TextButton& getGenerateButton() noexcept { return generateButton; }
    juce::TextButton& getCloseButton() noexcept { return closeButton; }
    const juce::Label& getResultLabel() const noexcept { return resultLabel; }
    const juce::Label& getStatusLabel() const noexcept { return statusLabel; }
    const juce::ImageComponent& getBackgroundComponent() const noexcept { return backgroundComponent; }
    const PopupBlocker& getPopupBlocker() const noexcept { return popupBlocker; }

protected:
    // A popup that generates from another keyword table, for tests.
    AiGenPopup (MainControlsHost& host, juce::AudioProcessorValueTreeState& parameterState,
                std::vector<KeywordEntry> keywordTable);

    // Starts a thread that runs body, throwing as std::thread does when none can be started. Its
    // own function so that a test can stand in for a failing or a held thread.
    virtual std::thread launchWorker (std::function<void()> body);

private:
    void runGeneration (const juce::String& description);
    void finishGeneration();
    void joinWorker();
    void layoutBackground();
    // Where the picture lies: the design area scaled into the window and centred in it.
    EditorArea pictureArea() const noexcept;

    MainControlsHost& host;
    AiGenGenerator generator;

    // The full-size picture while the popup is open; the component shows a copy scaled once to
    // the window, which draws unscaled on every repaint.
    juce::Image backgroundImage;
    juce::ImageComponent backgroundComponent;
    PopupBlocker popupBlocker;

    juce::TextButton closeButton;
    juce::TextEditor descriptionEditor;
    juce::TextButton generateButton;
    juce::Label resultLabel;
    juce::Label statusLabel;

    // Set by the worker as its last act, after it wrote application; read and cleared by the
    // timer, which only then reads application. Whether the popup closes is decided by how many
    // values were set, never by the report's words.
    std::atomic<bool> generationComplete { false };
    std::atomic<bool> isGenerating { false };
    AiGenGenerator::Application application;

    // Between show and hide.
    bool isOpen = false;

    // After a completion the timer runs once more, 1 ms later, to close the popup.
    bool closePending = false;

    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AiGenPopup)
};
