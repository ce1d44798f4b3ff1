#pragma once

#include "editor/DesignLayout.h"
#include "editor/MainControlsHost.h"
#include "editor/popups/PopupBlocker.h"
#include "editor/popups/PopupDropdownLookAndFeel.h"
#include "editor/popups/PopupValueLabel.h"
#include "editor/popups/RangeSliderParameterAttachment.h"
#include "editor/widgets/PolledAttachments.h"
#include "parameters/ModuleId.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>
#include <vector>

// One row of the module popup: the parameter it sets, its range twin (empty when it has none),
// its caption, and its control: a slider, a switch or a choice box with these items, in order.
struct ControlDescriptor
{
    enum Kind : int
    {
        slider = 0,
        checkbox = 1,
        choiceBox = 2
    };

    juce::String paramId;
    juce::String rangeParamId;
    juce::String label;
    int kind = slider;
    juce::StringArray choices;
};

// The settings of one module that the skin page does not carry (its follow choice, secondary
// settings and input and output gain), shown over the whole editor for the module of a slot on
// the current page. Made hidden with the editor and kept for its whole life; each opening
// builds the rows afresh and closing deletes them. While open, the window's main controls are
// hidden and a transparent blocker behind the picture takes the clicks meant for them.
//
// The rows are bound like the main page's controls (PolledAttachments.h): a parameter changed
// on another thread, under host automation the audio thread, only raises its row's flag there,
// and the rows take such changes up when the owner calls pollParameters, which the editor does
// on every tick. Everything else runs on the message thread.
//
// The background picture is decoded when the popup opens and released when it closes.
class FxModulePopup : public juce::Component
{
public:
    // Both must outlive the popup.
    FxModulePopup (MainControlsHost& host, juce::AudioProcessorValueTreeState& state);
    ~FxModulePopup() override;

    // Opens the popup for a slot (0 to 2) of the current page; the caller then gives it the
    // whole window and brings it to the front. Opening again while open rebuilds for the slot.
    void openForSlot (int slot);

    // Deletes the rows, and with them their bindings, and shows the window's main controls again.
    void close();

    bool isPopupOpen() const noexcept { return isOpen; }
    int getCurrentSlot() const noexcept { return currentSlot; }

    // The module that a slot of the current page shows: slot s of page P is module 3(P - 1) + s
    // in chain order. Nothing for a slot outside 0 to 2 or a page outside 1 to 8.
    std::optional<ModuleId> getModuleForSlot (int slot) const;

    // The rows of the slot's module on the current page (none for no module).
    std::vector<ControlDescriptor> getControlDescriptors (int slot) const;

    // The rows of a module, in the order the popup shows them.
    static std::vector<ControlDescriptor> getControlDescriptors (ModuleId module);

    // "GATE" … "LIMITER" for the slot's module on the current page, "UNKNOWN" for none.
    juce::String getModuleName (int slot) const;

    // The follow parameter of the module the popup was opened for (also of a module without a
    // follow row); empty while closed. A page change while open does not change it.
    juce::String getModeParameterId() const { return followParameterId; }

    // Message thread: passes changes of the rows' parameters made on another thread since the
    // last call to the rows. Nothing while closed.
    void pollParameters();

    void paint (juce::Graphics&) override;
    void resized() override;

    // The open module's rows, row by row (null outside 0 .. getNumRows() - 1).
    int getNumRows() const noexcept { return static_cast<int> (labels.size()); }
    juce::Label* getRowCaption (int row) const noexcept;
    juce::Component* getRowControl (int row) const noexcept;
    PopupValueLabel* getRowValueLabel (int row) const noexcept;

    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }
    juce::Button& getCloseButton() noexcept { return closeButton; }
    // The full picture, held while open: its panel frames exactly the open module's rows.
    const juce::Image& getBackgroundImage() const noexcept { return backgroundImage; }
    const juce::ImageComponent* getBackgroundComponent() const noexcept { return backgroundComponent.get(); }
    const PopupBlocker* getPopupBlocker() const noexcept { return popupBlocker.get(); }
    const PopupDropdownLookAndFeel& getDropdownLookAndFeel() const noexcept { return *dropdownLookAndFeel; }

private:
    void createControls (ModuleId module);
    void clearControls();
    // Where the picture lies: the design area scaled into the window and centred in it.
    EditorArea pictureArea() const noexcept;
    void placeRows();
    void placeBackground();
    void releaseBackground();

    MainControlsHost& editor;
    juce::AudioProcessorValueTreeState& apvts;
    bool isOpen = false;
    int currentSlot = -1;

    // The follow parameter of the module this popup was opened for, whatever the page is by
    // now.
    juce::String followParameterId;

    // The full picture while open, and a copy scaled to the window that the background shows.
    juce::Image backgroundImage;
    int backgroundRows = 0; // the rows backgroundImage frames
    juce::Image scaledBackground;
    std::unique_ptr<juce::ImageComponent> backgroundComponent;
    std::unique_ptr<PopupBlocker> popupBlocker;
    juce::TextButton closeButton;
    juce::Label titleLabel;

    // Declared before the rows, so it outlives the choice boxes that use it.
    std::unique_ptr<PopupDropdownLookAndFeel> dropdownLookAndFeel;

    std::vector<std::unique_ptr<RangeSliderParameterAttachment>> rangeAttachments;
    std::vector<std::unique_ptr<juce::Component>> controls;
    std::vector<std::unique_ptr<PolledSliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<PolledButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<PolledComboBoxAttachment>> comboBoxAttachments;
    std::vector<std::unique_ptr<juce::Label>> labels;
    std::vector<std::unique_ptr<PopupValueLabel>> valueLabels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxModulePopup)
};
