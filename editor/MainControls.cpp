// The main page's controls: how each is set up, what it does when used, and the texts it shows.

#include "editor/MainPageTexts.h"
#include "editor/PageSlots.h"
#include "editor/PluginEditor.h"
#include "editor/widgets/ValueText.h"
#include "processor/Parameters.h"

namespace
{
// Zero alpha, so the knobs' text box outline colour draws nothing.
const juce::Colour invisibleOutline { 0x00ffffff };

// The pair's BPM knob and division name while its sync switch is on, otherwise its millisecond
// knob and time text.
void showTimePair (bool synced, juce::Slider& bpmKnob, juce::Label& bpmLabel, juce::Slider& freeKnob,
                   juce::Label& freeLabel, bool includeKnobs)
{
    // With includeKnobs false only the two labels switch, and the knobs keep whatever visibility
    // they already had.
    if (includeKnobs)
    {
        bpmKnob.setVisible (synced);
        freeKnob.setVisible (! synced);
    }

    bpmLabel.setVisible (synced);
    freeLabel.setVisible (! synced);
}

void nameComponent (juce::Component& component, const juce::String& name)
{
    component.setComponentID (name);
}

template <typename Element, size_t size>
void nameComponents (std::array<Element, size>& components, const juce::String& name)
{
    // IDs are the prefix followed by the index, e.g. gearButtons0 to gearButtons2.
    for (size_t i = 0; i < size; ++i)
        components[i].setComponentID (name + juce::String ((int) i));
}

template <typename Element, size_t size>
void nameComponents (std::array<std::unique_ptr<Element>, size>& components, const juce::String& name)
{
    // Null entries are skipped, so this overload can run before every element of the array has
    // been created.
    for (size_t i = 0; i < size; ++i)
        if (components[i] != nullptr)
            components[i]->setComponentID (name + juce::String ((int) i));
}
} // namespace

void QNRivetfallAudioProcessorEditor::addParameterListeners()
{
    // Time labels are display-only: centred and not editable by click, double click or focus loss.
    for (auto* label : timeLabels())
    {
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false, false, false);
        addAndMakeVisible (*label);
    }

    // These four registrations are what let parameterChanged raise timeLabelsPending.
    for (const auto* id : { &ParamIDs::stutterTimeFree, &ParamIDs::stutterTimeBpm, &ParamIDs::refreshTimeFree,
                            &ParamIDs::refreshTimeBpm })
        apvts.addParameterListener (*id, this);

    // Only the labels are switched here; the time knobs' visibility is left to the call with true
    // in createAttachments.
    applySyncRules (false);
    // Fills all four time texts once from the stored parameter values, without waiting for a
    // change.
    updateTimeLabels();
}

void QNRivetfallAudioProcessorEditor::createIoControls()
{
    for (auto* knob : timeKnobs())
    {
        knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob->setLookAndFeel (largeKnobLookAndFeel.get());
        knob->setColour (juce::Slider::textBoxOutlineColourId, invisibleOutline);
        addAndMakeVisible (*knob);
    }
    stutterTimeFreeSlider.setTextValueSuffix (" ms");
    refreshTimeFreeSlider.setTextValueSuffix (" ms");

    // Each I/O slider targets its own value label on hover, and setUpValueLabel below points each
    // label back at its slider.
    const std::array<std::pair<HoverableSlider*, HoverableLabel*>, 3> ioPairs {
        { { &inputSlider, &inputValueLabel }, { &outputSlider, &outputValueLabel }, { &mixSlider, &mixValueLabel } }
    };
    for (auto [slider, label] : ioPairs)
    {
        slider->setHoverTarget (this, label);
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider->setLookAndFeel (horizontalSliderLookAndFeel.get());
        addAndMakeVisible (*slider);
    }

    // addChildComponent leaves the label hidden until showHoverText makes it visible. It is
    // editable on a single or double click. Its background 0xb2000000 is black with partial alpha.
    const auto setUpValueLabel = [this] (HoverableLabel& label, juce::Slider& control, const juce::String& text)
    {
        label.setHoverTarget (this, &control);
        label.setText (text, juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centred);
        label.setEditable (true, true, false);
        label.setColour (juce::Label::backgroundColourId, juce::Colour (0xb2000000));
        label.setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
        addChildComponent (label);
    };

    for (size_t k = 0; k < (size_t) MainPageLayout::numSlots; ++k)
    {
        for (auto* knob : { &valueKnobs[k], &mixKnobs[k] })
        {
            knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
            knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            knob->setLookAndFeel (smallKnobLookAndFeel.get());
            knob->setColour (juce::Slider::textBoxOutlineColourId, invisibleOutline);
            addAndMakeVisible (*knob);
        }
        // valueLabelText appends this suffix to the mix knob's text.
        mixKnobs[k].setTextValueSuffix (" %");

        // The slot labels start with empty text; valueLabelText fills them once they are shown.
        setUpValueLabel (valueKnobLabels[k], valueKnobs[k], {});
        setUpValueLabel (mixKnobLabels[k], mixKnobs[k], {});

        // Each slot has separate hover areas for its value label and its mix label, in addition to
        // the knobs.
        valueHoverAreas[k].setHoverTarget (this, &valueKnobLabels[k]);
        addAndMakeVisible (valueHoverAreas[k]);
        mixHoverAreas[k].setHoverTarget (this, &mixKnobLabels[k]);
        addAndMakeVisible (mixHoverAreas[k]);
    }

    setUpValueLabel (inputValueLabel, inputSlider, "Input");
    setUpValueLabel (mixValueLabel, mixSlider, "Mix");
    setUpValueLabel (outputValueLabel, outputSlider, "Output");

    const auto ioLabels = ioValueLabels();
    // Hover area i targets the i-th label in the order ioValueLabels returns, so that order and
    // the areas' order must agree.
    for (size_t i = 0; i < ioHoverAreas.size(); ++i)
    {
        ioHoverAreas[i].setHoverTarget (this, ioLabels[i]);
        addAndMakeVisible (ioHoverAreas[i]);
    }

    // sliderValueChanged is the single listener for every I/O slider and slot knob, and it
    // refreshes whichever value labels are showing.
    for (auto* slider : ioSliders())
        slider->addListener (this);
    for (auto* knob : slotKnobs())
        knob->addListener (this);

    // Each meter is added on top of the children before it, so the left meters (0, 2) go below the
    // right ones (1, 3) in z-order.
    for (auto index : { 0, 2, 1, 3 })
    {
        auto& meter = vuMeters[(size_t) index];
        meter = std::make_unique<VUMeter>();
        addAndMakeVisible (*meter);
    }
}

void QNRivetfallAudioProcessorEditor::createNavigationButtons()
{
    // The page-number look and feel is created only if nothing has set it yet; the other
    // look-and-feel objects are used as they stand.
    if (pageNumButtonLookAndFeel == nullptr)
        pageNumButtonLookAndFeel = std::make_unique<PageNumButtonLookAndFeel>();

    // The sync buttons toggle their own state on a click, and their attachments pass that state on
    // to the parameters.
    for (auto* button : { &stutterSyncButton, &refreshSyncButton })
    {
        button->setLookAndFeel (syncButtonLookAndFeel.get());
        button->setClickingTogglesState (true);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        addAndMakeVisible (*button);
    }

    for (auto* button : { &previousPageButton, &nextPageButton })
    {
        button->setLookAndFeel (pageNumButtonLookAndFeel.get());
        button->setClickingTogglesState (false);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        addAndMakeVisible (*button);
    }

    for (int k = 0; k < MainPageLayout::numSlots; ++k)
    {
        auto& gear = gearButtons[(size_t) k];
        gear.setLookAndFeel (gearButtonLookAndFeel.get());
        gear.setWantsKeyboardFocus (false);
        gear.setClickingTogglesState (false);
        gear.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // k is captured by value, so each gear opens the popup for its own slot.
        gear.onClick = [this, k] { openModulePopup (k); };
        addAndMakeVisible (gear);
    }

    // Both faces are in the skin: the buttons are invisible hit areas.
    aiGenButton.setClickingTogglesState (false);
    aiGenButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    aiGenButton.setAlpha (0.0f);
    addAndMakeVisible (aiGenButton);

    // A click flips the button's state before onClick runs, but toggleFreeze then sets that state
    // again from the processor.
    freezeButton.setClickingTogglesState (true);
    freezeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    freezeButton.setAlpha (0.0f);
    addAndMakeVisible (freezeButton);

    freezeMessageLabel.setJustificationType (juce::Justification::centred);
    // The background is fully transparent and the text is black, so only the text shows over the
    // skin.
    freezeMessageLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    freezeMessageLabel.setColour (juce::Label::textColourId, juce::Colour (0xff000000));
    addAndMakeVisible (freezeMessageLabel);

    aiGenButton.onClick = [this] { openAiGenPopup(); };
    freezeButton.onClick = [this] { toggleFreeze(); };
}

void QNRivetfallAudioProcessorEditor::createAttachments()
{
    // The pointer from getParameter is dereferenced without a check, so each ID must name a
    // parameter in apvts.
    const auto attachSlider = [this] (const juce::String& id, juce::Slider& slider)
    { return std::make_unique<PolledSliderAttachment> (*apvts.getParameter (id), slider); };

    stutterTimeFreeAttachment = attachSlider (ParamIDs::stutterTimeFree, stutterTimeFreeSlider);
    stutterTimeBpmAttachment = attachSlider (ParamIDs::stutterTimeBpm, stutterTimeBpmSlider);
    refreshTimeFreeAttachment = attachSlider (ParamIDs::refreshTimeFree, refreshTimeFreeSlider);
    refreshTimeBpmAttachment = attachSlider (ParamIDs::refreshTimeBpm, refreshTimeBpmSlider);
    inputAttachment = attachSlider (ParamIDs::input, inputSlider);
    mixAttachment = attachSlider (ParamIDs::mix, mixSlider);
    outputAttachment = attachSlider (ParamIDs::output, outputSlider);

    stutterSyncAttachment =
        std::make_unique<PolledButtonAttachment> (*apvts.getParameter (ParamIDs::stutterSync), stutterSyncButton);
    refreshSyncAttachment =
        std::make_unique<PolledButtonAttachment> (*apvts.getParameter (ParamIDs::refreshSync), refreshSyncButton);

    // Every toggle (a click, or the attachment following the parameter) and every hover or press
    // change. The button's state is the one to follow here: when the attachment passes on a
    // change, it runs before the parameter state's own copy of the value is updated (the
    // parameter calls its most recent listener first), so the state would still give the old one.
    stutterSyncButton.onStateChange = [this]
    { applySyncRule (TimePair::stutter, stutterSyncButton.getToggleState(), true); };
    refreshSyncButton.onStateChange = [this]
    { applySyncRule (TimePair::refresh, refreshSyncButton.getToggleState(), true); };
    // Sets the starting visibility of knobs and labels from the stored sync values, since
    // onStateChange fires only on later changes.
    applySyncRules (true);

    // Previous and next move one page and wrap around at both ends.
    previousPageButton.onClick = [this] { turnPage (-1); };
    nextPageButton.onClick = [this] { turnPage (1); };
}

void QNRivetfallAudioProcessorEditor::assignComponentIds()
{
    // Each ID is the member's own name, so a component can be looked up by its name.
    nameComponent (stutterTimeFreeSlider, "stutterTimeFreeSlider");
    nameComponent (stutterTimeBpmSlider, "stutterTimeBpmSlider");
    nameComponent (refreshTimeFreeSlider, "refreshTimeFreeSlider");
    nameComponent (refreshTimeBpmSlider, "refreshTimeBpmSlider");
    nameComponent (stutterSyncButton, "stutterSyncButton");
    nameComponent (refreshSyncButton, "refreshSyncButton");
    nameComponent (previousPageButton, "previousPageButton");
    nameComponent (nextPageButton, "nextPageButton");
    nameComponents (gearButtons, "gearButtons");
    nameComponent (aiGenButton, "aiGenButton");
    nameComponent (freezeButton, "freezeButton");
    nameComponent (stutterTimeFreeLabel, "stutterTimeFreeLabel");
    nameComponent (stutterTimeBpmLabel, "stutterTimeBpmLabel");
    nameComponent (refreshTimeFreeLabel, "refreshTimeFreeLabel");
    nameComponent (refreshTimeBpmLabel, "refreshTimeBpmLabel");
    nameComponent (inputValueLabel, "inputValueLabel");
    nameComponent (mixValueLabel, "mixValueLabel");
    nameComponent (outputValueLabel, "outputValueLabel");
    nameComponents (valueKnobLabels, "valueKnobLabels");
    nameComponents (mixKnobLabels, "mixKnobLabels");
    nameComponents (ioHoverAreas, "ioHoverAreas");
    nameComponents (valueHoverAreas, "valueHoverAreas");
    nameComponents (mixHoverAreas, "mixHoverAreas");
    nameComponent (inputSlider, "inputSlider");
    nameComponent (mixSlider, "mixSlider");
    nameComponent (outputSlider, "outputSlider");
    nameComponents (valueKnobs, "valueKnobs");
    nameComponents (mixKnobs, "mixKnobs");
    nameComponents (vuMeters, "vuMeters");
    nameComponent (burgerButton, "burgerButton");
    nameComponent (savePresetButton, "savePresetButton");
    nameComponent (presetBox, "presetBox");
    nameComponent (previousPresetButton, "previousPresetButton");
    nameComponent (nextPresetButton, "nextPresetButton");
    nameComponent (freezeMessageLabel, "freezeMessageLabel");
}

//==============================================================================
void QNRivetfallAudioProcessorEditor::applySyncRule (TimePair pair, bool synced, bool includeKnobs)
{
    if (pair == TimePair::stutter)
        showTimePair (synced, stutterTimeBpmSlider, stutterTimeBpmLabel, stutterTimeFreeSlider, stutterTimeFreeLabel,
                      includeKnobs);
    else
        showTimePair (synced, refreshTimeBpmSlider, refreshTimeBpmLabel, refreshTimeFreeSlider, refreshTimeFreeLabel,
                      includeKnobs);
}

void QNRivetfallAudioProcessorEditor::applySyncRules (bool includeKnobs)
{
    // A sync parameter counts as on when its raw value is above 0.5.
    applySyncRule (TimePair::stutter, apvts.getRawParameterValue (ParamIDs::stutterSync)->load() > 0.5f, includeKnobs);
    applySyncRule (TimePair::refresh, apvts.getRawParameterValue (ParamIDs::refreshSync)->load() > 0.5f, includeKnobs);
}

void QNRivetfallAudioProcessorEditor::updateTimeLabels()
{
    // Reads the parameter state's current raw value directly, not through the knobs.
    const auto raw = [this] (const juce::String& id) { return apvts.getRawParameterValue (id)->load(); };

    stutterTimeFreeLabel.setText (freeTimeText (raw (ParamIDs::stutterTimeFree)), juce::dontSendNotification);
    refreshTimeFreeLabel.setText (freeTimeText (raw (ParamIDs::refreshTimeFree)), juce::dontSendNotification);
    stutterTimeBpmLabel.setText (getNoteDivisionName (raw (ParamIDs::stutterTimeBpm)), juce::dontSendNotification);
    refreshTimeBpmLabel.setText (getNoteDivisionName (raw (ParamIDs::refreshTimeBpm)), juce::dontSendNotification);
}

// The value argument is unused: the label texts are read again when the flag is taken. IDs other
// than these four are ignored.
void QNRivetfallAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float)
{
    // Any thread, the audio thread included: only a flag, which the next tick takes.
    if (parameterID == ParamIDs::stutterTimeFree || parameterID == ParamIDs::stutterTimeBpm ||
        parameterID == ParamIDs::refreshTimeFree || parameterID == ParamIDs::refreshTimeBpm)
        timeLabelsPending = true;
}

//==============================================================================
std::optional<juce::String> QNRivetfallAudioProcessorEditor::valueLabelText (const HoverableLabel& label,
                                                                             bool floorIsStrict) const
{
    // The label is matched by address: the I/O labels read their slider, the slot labels read
    // their knob. The mix slider's " %" is added here, while the slot knobs use their own suffix.
    if (&label == &inputValueLabel)
        return gainValueText ((float) inputSlider.getValue());
    if (&label == &mixValueLabel)
        return formatValue ((float) mixSlider.getValue()) + " %";
    if (&label == &outputValueLabel)
        return gainValueText ((float) outputSlider.getValue());

    for (size_t k = 0; k < (size_t) MainPageLayout::numSlots; ++k)
    {
        // Only the slot value text takes floorIsStrict, which is false when the label is first
        // shown and true when its knob moves.
        if (&label == &valueKnobLabels[k])
            return slotValueText ((float) valueKnobs[k].getValue(), valueKnobs[k].getTextValueSuffix(), floorIsStrict);
        if (&label == &mixKnobLabels[k])
            return formatValue ((float) mixKnobs[k].getValue()) + mixKnobs[k].getTextValueSuffix();
    }

    // Labels not handled above, such as the time labels, give no text, and callers then leave the
    // old text in place.
    return std::nullopt;
}

void QNRivetfallAudioProcessorEditor::showHoverText (HoverableLabel* label)
{
    // A label that is already showing keeps its text; while it is visible, sliderValueChanged
    // updates it.
    if (label == nullptr || label->isVisible())
        return;

    if (const auto text = valueLabelText (*label, false))
        label->setText (*text, juce::dontSendNotification);

    label->setVisible (true);
    // Raises the label above the knobs and hover areas without taking keyboard focus.
    label->toFront (false);
}

void QNRivetfallAudioProcessorEditor::hideHoverText (HoverableLabel* label)
{
    if (label != nullptr && label->isVisible())
        label->setVisible (false);
}

void QNRivetfallAudioProcessorEditor::sliderValueChanged (juce::Slider*)
{
    // Hidden labels are skipped here because showHoverText computes their text when they appear.
    const auto refresh = [this] (HoverableLabel& label)
    {
        if (label.isVisible())
            if (const auto text = valueLabelText (label, true))
                label.setText (*text, juce::dontSendNotification);
    };

    forEach (ioValueLabels(), refresh);
    forEach (slotValueLabels(), refresh);
}

//==============================================================================
void QNRivetfallAudioProcessorEditor::turnPage (int step)
{
    auto* parameter = apvts.getParameter (ParamIDs::pageNum);
    const auto page = currentPage();

    // Wraps at both ends: stepping back from page 1 (or anything below 2) gives numPages, and
    // stepping on from numPages gives 1.
    int newPage = page;
    if (step < 0)
        newPage = page < 2 ? numPages : page - 1;
    else
        newPage = page < numPages ? page + 1 : 1;

    const auto& range = parameter->getNormalisableRange();
    // The page is snapped to a legal value and then normalised, because setValueNotifyingHost
    // takes a value from 0 to 1.
    parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue ((float) newPage)));

    // The page is redrawn at once instead of waiting for the parameter change to come back.
    refreshPage();
    repaint();
}

void QNRivetfallAudioProcessorEditor::toggleFreeze()
{
    // The new state comes from the processor, not from the button, and the button is then set to
    // match it without a notification.
    const auto switchedOn = ! audioProcessor.isFreezeEnabled();
    audioProcessor.setFreezeEnabled (switchedOn);
    freezeButton.setToggleState (switchedOn, juce::dontSendNotification);

    // Switching off returns here and leaves the message label as it is.
    if (! switchedOn)
        return;

    // Where the last block began: the play head may be asked only while processing.
    if (const auto seconds = audioProcessor.getLastBlockPositionSeconds())
    {
        freezeMessageLabel.setText (freezeMessageText (*seconds), juce::dontSendNotification);
        freezeMessageLabel.setVisible (true);
        // The message stays up for freezeMessageTicks ticks; when the processor has no position,
        // no message is shown at all.
        messageCountdown = freezeMessageTicks;
    }
}
