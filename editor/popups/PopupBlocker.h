#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A fully transparent component that a popup lays behind its own controls, over the whole
// window: while the popup is open, clicks meant for the main page beneath land here and go no
// further.
class PopupBlocker : public juce::Component
{
public:
    PopupBlocker() = default;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupBlocker)
};
