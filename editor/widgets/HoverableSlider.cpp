/*
 * Drives a shared value label from the slider's mouse events: entering or pressing asks the host
 * to show it, and leaving or releasing hides it. With no host or no label set, nothing happens.
 */
#include "editor/widgets/HoverableSlider.h"

#include "editor/widgets/HoverableLabel.h"

HoverableSlider::HoverableSlider (HoverTextHost* editor, HoverableLabel* label) : owner (editor), valueLabel (label) {}

void HoverableSlider::setHoverTarget (HoverTextHost* editor, HoverableLabel* label)
{
    owner = editor;
    valueLabel = label;
}

void HoverableSlider::hideValueLabel()
{
    if (valueLabel != nullptr && valueLabel->isVisible())
        valueLabel->setVisible (false);
}

// The slider's own enter and exit handling (its pop-up value display) is replaced by the label.
void HoverableSlider::mouseEnter (const juce::MouseEvent&)
{
    if (owner != nullptr && valueLabel != nullptr)
        owner->showHoverText (valueLabel);
}

void HoverableSlider::mouseExit (const juce::MouseEvent&)
{
    // Leaving while the button is held keeps the label up through the drag; mouseUp hides it once
    // the button is released outside.
    if (owner != nullptr && valueLabel != nullptr && ! isMouseButtonDown())
        hideValueLabel();
}

void HoverableSlider::mouseDown (const juce::MouseEvent& e)
{
    juce::Slider::mouseDown (e);
    // The qualified call runs this class's mouseEnter, so an override of mouseEnter in a subclass
    // is not run on a press.
    HoverableSlider::mouseEnter (e);
}

void HoverableSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);

    if (owner != nullptr && valueLabel != nullptr && ! isMouseOver (false))
        hideValueLabel();
}
