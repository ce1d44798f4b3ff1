/*
 * A value label that appears while the pointer is over it and lets a value be typed into its
 * linked slider. mouseEnter asks the owning window to fill and show the label. mouseExit and the
 * editor closing hide it again, unless editing or the pointer keeps it. editorShown saves the
 * text. textWasEdited then parses the input into the slider, and for a RangeKnobSlider it also
 * moves the range end to the same value, or it restores the saved text when the input is refused.
 */
#include "editor/widgets/HoverableLabel.h"

#include "editor/widgets/RangeKnobSlider.h"
#include "editor/widgets/ValueText.h"
#include "processor/ParameterAccess.h"

HoverableLabel::HoverableLabel() : juce::Label ({}, {}) {}

void HoverableLabel::setHoverTarget (HoverTextHost* window, juce::Slider* slider)
{
    owner = window;
    linkedSlider = slider;
}

void HoverableLabel::hide()
{
    if (isVisible())
        setVisible (false);
}

void HoverableLabel::mouseEnter (const juce::MouseEvent&)
{
    if (owner != nullptr)
        owner->showHoverText (this);
}

void HoverableLabel::mouseExit (const juce::MouseEvent&)
{
    // While editing, the label stays visible when the pointer leaves. editorAboutToBeHidden hides
    // it later if the pointer is outside by then.
    if (owner != nullptr && ! isBeingEdited())
        hide();
}

void HoverableLabel::paint (juce::Graphics& g)
{
    const auto box = getLocalBounds().toFloat();
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (box, cornerRadius);
    g.setColour (outlineColour);
    g.drawRoundedRectangle (box, cornerRadius, 1.0f);

    // While the text editor is open it shows the text itself, straight on this box.
    if (isBeingEdited())
        return;

    const auto labelFont = getFont();
    g.setColour (textColour.withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    g.setFont (labelFont);
    // The number of lines is the box height divided by the font height, with a minimum of one.
    g.drawFittedText (getText(), getLocalBounds(), getJustificationType(),
                      juce::jmax (1, (int) ((float) getHeight() / labelFont.getHeight())), getMinimumHorizontalScale());
}

juce::TextEditor* HoverableLabel::createEditorComponent()
{
    auto* textEditor = juce::Label::createEditorComponent();
    textEditor->setColour (juce::TextEditor::backgroundColourId, backgroundColour);
    textEditor->setColour (juce::TextEditor::textColourId, textColour);
    textEditor->setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    textEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    textEditor->setBorder (juce::BorderSize<int> (0));
    textEditor->setJustification (getJustificationType());
    return textEditor;
}

void HoverableLabel::editorShown (juce::TextEditor* textEditor)
{
    // The text is saved before the base call, so textWasEdited can restore it when typed input is
    // refused.
    textBeforeEditing = getText();

    // The base call notifies listeners, which may delete this label or replace its editor, so both
    // are checked before going on.
    juce::Component::SafePointer<HoverableLabel> self (this);
    juce::Label::editorShown (textEditor);
    if (self == nullptr || getCurrentTextEditor() != textEditor)
        return;

    if (owner != nullptr)
        owner->showHoverText (this);

    // The editor is made transparent, so the rounded box that paint draws shows behind the typed
    // text.
    textEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    textEditor->setColour (juce::TextEditor::textColourId, textColour);
    textEditor->setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    textEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
}

void HoverableLabel::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    juce::Component::SafePointer<HoverableLabel> self (this);
    juce::Label::editorAboutToBeHidden (textEditor);
    if (self == nullptr)
        return;

    // isMouseOver (false) counts only the label itself, not its child editor.
    if (owner != nullptr && ! isMouseOver (false))
        hide();
}

void HoverableLabel::textWasEdited()
{
    if (linkedSlider == nullptr)
        return;

    const auto typed = parseTypedValue (getText(), linkedSlider->getTextValueSuffix());
    if (! typed)
    {
        // Refused: the control keeps its value, and the label says so again.
        setText (textBeforeEditing, juce::dontSendNotification);
        return;
    }

    // The slider would limit the value anyway; limiting it first keeps the range end, which
    // shares the value's range, on exactly the same value.
    const auto value = juce::jlimit (linkedSlider->getMinimum(), linkedSlider->getMaximum(), *typed);
    // The notification is synchronous, so the slider's own listeners have run before the range end
    // is written below.
    linkedSlider->setValue (value, juce::sendNotificationSync);

    // A typed value is a value without a glide: the range end goes to the same place.
    if (auto* knob = dynamic_cast<RangeKnobSlider*> (linkedSlider); knob != nullptr && owner != nullptr)
    {
        auto& state = knob->getParameterState();
        if (state.getParameter (knob->getValueParameterId()) != nullptr)
            setParameterInUnits (state, knob->getRangeParameterId(), (float) value);
    }
}
