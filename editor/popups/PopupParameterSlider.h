#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The module popup's slider for a setting without a range twin: a plain horizontal slider drawn
// like the range slider (black track, white thumb), with the base class's mouse handling.
class PopupParameterSlider : public juce::Slider
{
public:
    PopupParameterSlider();

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupParameterSlider)
};

// The module popup's switch: a white rounded square with a black tick while on and a light
// blue tint while the mouse is over it.
class PopupCheckbox : public juce::ToggleButton
{
public:
    PopupCheckbox();

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupCheckbox)
};
