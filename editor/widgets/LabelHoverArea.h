#pragma once

#include "editor/widgets/HoverTextHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

class HoverableLabel;

// An invisible area laid over the place of a hidden value label: entering it shows the label,
// which then lies above the area and hides itself when the mouse leaves it.
class LabelHoverArea : public juce::Component
{
public:
    LabelHoverArea() = default;

    void setHoverTarget (HoverTextHost* editor, HoverableLabel* label);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    HoverTextHost* owner = nullptr;
    HoverableLabel* targetLabel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelHoverArea)
};
