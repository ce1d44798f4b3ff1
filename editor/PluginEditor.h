#pragma once

#include "aigen/AiGenPopup.h"
#include "editor/Artwork.h"
#include "editor/DesignLayout.h"
#include "editor/MainControlsHost.h"
#include "editor/ManualPage.h"
#include "editor/lookandfeel/LookAndFeels.h"
#include "editor/popups/FxModulePopup.h"
#include "editor/presets/PresetManager.h"
#include "editor/widgets/HoverTextHost.h"
#include "editor/widgets/HoverableLabel.h"
#include "editor/widgets/HoverableSlider.h"
#include "editor/widgets/LabelHoverArea.h"
#include "editor/widgets/PolledAttachments.h"
#include "editor/widgets/ProgressIndicator.h"
#include "editor/widgets/RangeKnobSlider.h"
#include "editor/widgets/VUMeter.h"
#include "engine/RelaxedAtomic.h"
#include "processor/PluginProcessor.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// The plug-in window: an 800 × 600 design scaled uniformly into whatever size the host gives it
// and centred, the rest of the window left unpainted. It shows the skin of the current page
// ("pageNum", 1 to 8), whose three module slots the six slot knobs are bound to, and feeds the
// level meters and progress bars every 30 ms.
//
// Nothing the editor does is posted from another thread. A change of a time parameter (which
// can come from the audio thread) only raises a flag; so does a change of any bound parameter
// (PolledAttachments.h), the module popup's rows included. The 30 ms timer picks the flags up on
// the message thread, and notices a page turned from outside (automation, a restored state)
// there too.
//
// Every child is given a component ID equal to its member name ("burgerButton", "valueKnobs1"
// for element 1 of an array), so tests and tools can find it.
class QNRivetfallAudioProcessorEditor : public juce::AudioProcessorEditor,
                                        private juce::Timer,
                                        private juce::AudioProcessorValueTreeState::Listener,
                                        private juce::Slider::Listener,
                                        public HoverTextHost,
                                        public MainControlsHost
{
public:
    static constexpr int timerPeriodMs = 30;
    static constexpr int freezeMessageTicks = 50;

    QNRivetfallAudioProcessorEditor (QNRivetfallAudioProcessor& processor, juce::AudioProcessorValueTreeState& state);
    ~QNRivetfallAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // One 30 ms tick: the freeze message's countdown, the progress values and meter levels, the
    // flagged refreshes, and a repaint of what changed.
    void timerCallback() override;

    // Binds the three slots to the modules of the current page and repaints.
    void refreshPage();

    // Around a popup: hide the main page's controls, and show them again (value labels stay
    // hidden until hovered; the sync rule decides which time knobs come back).
    void hideMainControls() override;
    void showMainControls() override;

    // Fills a hidden value label from its control and shows it in front.
    void showHoverText (HoverableLabel* label) override;
    void hideHoverText (HoverableLabel* label);

    void updateTimeLabels();

    // The Freeze button's click: flips the processor's freeze switch and, when it went on,
    // shows where playback was.
    void toggleFreeze();

    // Asks for what a preset load needs: the page binding, the time texts and the layout again,
    // on the next tick. Callable from any thread; allocates nothing.
    void requestUiRefresh() noexcept { uiRefreshPending = true; }

    // The page the slot knobs are bound to, 0 before the first binding.
    int getBoundPage() const noexcept { return boundPage; }

    // Opens the module popup for a slot (0 to 2) of the current page, as its gear button does.
    void openModulePopup (int slot);

    //==============================================================================
    // The preset bar: the burger menu, the save button, the preset box and the two arrows.

    // Items of the preset box: "Load Custom Preset...", a separator, then the factory presets
    // from this ID on, in order.
    static constexpr int loadCustomPresetItemId = 1;
    static constexpr int firstFactoryPresetItemId = 2;

    // Items of the burger menu.
    enum PresetMenuItem
    {
        resetItem = 1,
        savePresetItem = 2,
        loadPresetItem = 3,
        manualItem = 4,
        helpItem = 5
    };

    // The box shows the preset manager's name, which selects the item of that text, if any,
    // without a change notification.
    void updatePresetBoxText();
    // The arrows and the box's factory items load a factory preset, or the defaults where the
    // arrows step onto "Default".
    void selectPreviousPreset();
    void selectNextPreset();
    void presetBoxChanged();
    void showPresetMenu();
    void handleMenuResult (int itemId);

    // Every parameter to its default at once (the page too, which is bound again); the box shows
    // "Default".
    void resetToDefaults();

    // The load and save dialogs, starting in the user's Documents folder. One at a time: a new
    // request closes a dialog still open.
    void showSavePresetChooser();
    void showLoadPresetChooser();

    // The dialogs' completions, with the file chosen (none when the dialog was cancelled). Each
    // ends by closing its dialog.
    void loadPresetFile (const juce::File& chosen);
    void savePresetFile (const juce::File& chosen);

    juce::PopupMenu createPresetMenu();
    juce::PopupMenu::Options presetMenuOptions();

    PresetManager& getPresetManager() noexcept { return *presetManager; }
    bool isPresetDialogOpen() const noexcept { return presetChooser != nullptr; }
    // The question or warning a save is showing, or the message that the manual could not be
    // shown, if any.
    juce::AlertWindow* getPresetAlert() const noexcept { return presetAlert.get(); }

    // Where "Manual" and "Help" look for the page and how they show it.
    ManualOpener& getManualOpener() noexcept { return manualOpener; }
    // Whether a start of the browser has not ended yet, so its outcome may still be shown.
    bool isManualLaunchUnderWay() const noexcept { return ! manualLaunches.empty(); }

private:
    void initialiseControls();
    void addParameterListeners();
    void createIoControls();
    void createNavigationButtons();
    void createPresetBar();
    void createAttachments();
    void assignComponentIds();

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void sliderValueChanged (juce::Slider*) override;

    // Which knob of a time pair shows: the BPM knob and division name while synced, otherwise the
    // millisecond knob and time text. `includeKnobs` false touches the texts only.
    enum class TimePair
    {
        stutter,
        refresh
    };
    void applySyncRule (TimePair pair, bool synced, bool includeKnobs);
    void applySyncRules (bool includeKnobs); // both pairs, from the sync parameters (above 0.5 is on)
    void turnPage (int step);
    void openAiGenPopup();
    void showPopup (juce::Component& popup);

    void launchPresetChooser (const juce::String& title, int flags,
                              void (QNRivetfallAudioProcessorEditor::*completion) (const juce::File&));
    void askToReplacePreset (const juce::File& chosen);
    void showPresetNotSaved (const juce::File& chosen);
    // "Manual" and "Help": the page at the anchor, if any, or a message saying why it can't be
    // shown and where the page is (or belongs). Whether a browser showed it is known only later:
    // the timer watches each launch until it has ended.
    void openManual (const juce::String& anchor);
    void watchManualLaunches();
    // Shows a question or warning over the editor, owned by it; onResult gets the button's result
    // unless the editor is gone by then.
    void showPresetAlert (std::unique_ptr<juce::AlertWindow> alert,
                          std::function<void (QNRivetfallAudioProcessorEditor&, int)> onResult);
    // A warning with only an OK button.
    void showPresetWarning (const juce::String& title, const juce::String& message);

    // Groups of controls that are treated alike (hidden, shown, released) in the order the
    // editor lists them; a slot's two knobs come together, value knob first.
    std::array<juce::Slider*, 4> timeKnobs();
    std::array<juce::Label*, 4> timeLabels();
    std::array<HoverableSlider*, 3> ioSliders();
    std::array<HoverableLabel*, 3> ioValueLabels();
    std::array<RangeKnobSlider*, 6> slotKnobs();
    std::array<HoverableLabel*, 6> slotValueLabels();
    std::array<LabelHoverArea*, 6> slotHoverAreas();
    std::array<juce::Button*, 4> navigationButtons(); // the sync and page buttons
    std::array<juce::Component*, 5> presetBarControls();

    template <typename Controls, typename Action>
    static void forEach (Controls&& controls, Action&& action)
    {
        for (auto& control : controls)
        {
            if constexpr (std::is_pointer_v<std::decay_t<decltype (control)>>)
                action (*control);
            else
                action (control);
        }
    }

    int currentPage() const;
    // The text a value label shows for its control; nothing for a label that is not the editor's.
    std::optional<juce::String> valueLabelText (const HoverableLabel& label, bool floorIsStrict) const;
    void repaintChangedProgress();
    void repaintChangedRangeArcs();
    void pollAttachments();
    const juce::Image& skinForPage (int page);

    juce::AudioProcessorValueTreeState& apvts;
    QNRivetfallAudioProcessor& audioProcessor;

    std::unique_ptr<ProgressIndicator> progressIndicator;

    std::unique_ptr<HorizontalSliderLookAndFeel> horizontalSliderLookAndFeel;
    std::unique_ptr<LargeKnobLookAndFeel> largeKnobLookAndFeel;
    std::unique_ptr<SmallKnobLookAndFeel> smallKnobLookAndFeel;
    std::unique_ptr<SyncButtonLookAndFeel> syncButtonLookAndFeel;
    std::unique_ptr<PageNumButtonLookAndFeel> pageNumButtonLookAndFeel;
    std::unique_ptr<GearButtonLookAndFeel> gearButtonLookAndFeel;
    std::unique_ptr<BurgerMenuButtonLookAndFeel> burgerMenuButtonLookAndFeel;
    std::unique_ptr<PresetSaveButtonLookAndFeel> presetSaveButtonLookAndFeel;
    std::unique_ptr<PresetDropdownLookAndFeel> presetDropdownLookAndFeel;
    std::unique_ptr<PresetNavButtonLookAndFeel> presetNavButtonLookAndFeel;

    // Input left, input right, output left, output right.
    std::array<std::unique_ptr<VUMeter>, MainPageLayout::numMeters> vuMeters;

    juce::Slider stutterTimeFreeSlider, stutterTimeBpmSlider, refreshTimeFreeSlider, refreshTimeBpmSlider;
    juce::TextButton stutterSyncButton, refreshSyncButton;
    juce::TextButton previousPageButton, nextPageButton;
    std::array<juce::TextButton, MainPageLayout::numSlots> gearButtons;
    juce::TextButton aiGenButton, freezeButton;
    juce::Label stutterTimeFreeLabel, stutterTimeBpmLabel, refreshTimeFreeLabel, refreshTimeBpmLabel;

    HoverableLabel inputValueLabel, mixValueLabel, outputValueLabel;
    std::array<HoverableLabel, MainPageLayout::numSlots> valueKnobLabels, mixKnobLabels;
    std::array<LabelHoverArea, 3> ioHoverAreas; // input, mix, output
    std::array<LabelHoverArea, MainPageLayout::numSlots> valueHoverAreas, mixHoverAreas;

    HoverableSlider inputSlider, mixSlider, outputSlider;
    std::array<RangeKnobSlider, MainPageLayout::numSlots> valueKnobs;
    std::array<RangeKnobSlider, MainPageLayout::numSlots> mixKnobs;

    juce::TextButton burgerButton, savePresetButton;
    juce::ComboBox presetBox;
    juce::TextButton previousPresetButton, nextPresetButton;

    std::unique_ptr<PresetManager> presetManager;
    // The processor's preset entry as the box last showed it (its change count).
    std::uint32_t shownPresetSelection = 0;

    // The dialog open for a load or save, and a save's question or warning or the message that
    // the manual could not be shown (one alert at a time: a new one takes its place). Both are the
    // editor's, so neither outlives it: destroying the chooser drops its completion and closes its
    // dialog, destroying the alert closes it. The burger menu, which the framework owns, is
    // dismissed when the editor goes while it is open.
    std::unique_ptr<juce::FileChooser> presetChooser;
    std::unique_ptr<juce::AlertWindow> presetAlert;
    bool presetMenuShowing = false;
    ManualOpener manualOpener;

    // Starts of the browser whose outcome is not known yet, with the anchor each was given. Let go
    // with the editor: the browser goes on, and nothing is said any more.
    struct ManualLaunch
    {
        BrowserLaunch launch;
        juce::String anchor;
    };
    std::vector<ManualLaunch> manualLaunches;

    std::unique_ptr<PolledSliderAttachment> stutterTimeFreeAttachment, stutterTimeBpmAttachment,
        refreshTimeFreeAttachment, refreshTimeBpmAttachment, inputAttachment, mixAttachment, outputAttachment;
    std::array<std::unique_ptr<PolledSliderAttachment>, MainPageLayout::numSlots> valueKnobAttachments,
        mixKnobAttachments;
    std::unique_ptr<PolledButtonAttachment> stutterSyncAttachment, refreshSyncAttachment;

    juce::Label freezeMessageLabel;
    int messageCountdown = 0;

    // Full-window children, made hidden with the editor.
    std::unique_ptr<FxModulePopup> fxModulePopup;
    std::unique_ptr<AiGenPopup> aiGenPopup;

    StutterEngine* engine;

    // Set by parameterChanged on any thread, taken by the timer on the message thread.
    std::atomic<bool> timeLabelsPending { false };
    std::atomic<bool> uiRefreshPending { false };

    int boundPage = 0;
    EditorArea area;

    // The skin at full size for the page shown, and a copy of it scaled to the design area,
    // made once per page and window size and drawn unscaled on every repaint.
    SkinPictureHolder skin;
    juce::Image scaledSkin;
    int scaledSkinPage = 0;

    // What the last repaint showed, so a tick repaints only what changed.
    float shownStutterProgress = 0.0f;
    float shownRefreshProgress = 0.0f;
    std::array<float, 2 * MainPageLayout::numSlots> shownRangeEnds {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QNRivetfallAudioProcessorEditor)
};
