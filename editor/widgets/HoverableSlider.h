#pragma once

#include "editor/widgets/HoverTextHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

class HoverableLabel;

// A slider that shows its value label while the mouse is over it or holds it: the label stays
// up through a drag that leaves the slider and goes on release outside it. The input, mix and
// output sliders are of this class; the range knobs derive from it.
class HoverableSlider : public juce::Slider
{
public:
    HoverableSlider() = default;
    HoverableSlider (HoverTextHost* editor, HoverableLabel* label);

    void setHoverTarget (HoverTextHost* editor, HoverableLabel* label);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

protected:
    void hideValueLabel();

    HoverTextHost* owner = nullptr;
    HoverableLabel* valueLabel = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverableSlider)
};
