#pragma once

#include "editor/widgets/HoverTextHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The value text of a control, shown only while the mouse is over the control (or the label),
// painted as a rounded box. Typing into it sets the control's value; for a range knob also its
// range end. A typed text that is not a finite number is refused and the label shows its value
// again.
class HoverableLabel : public juce::Label
{
public:
    HoverableLabel();

    // The window that fills and shows this label, and the control whose value it shows and sets.
    void setHoverTarget (HoverTextHost* editor, juce::Slider* slider);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    juce::TextEditor* createEditorComponent() override;
    void textWasEdited() override;
    void editorShown (juce::TextEditor*) override;
    void editorAboutToBeHidden (juce::TextEditor*) override;

private:
    void hide();

    HoverTextHost* owner = nullptr;
    juce::Slider* linkedSlider = nullptr;
    juce::Colour backgroundColour { 0xffffffff };
    juce::Colour textColour { 0xff000000 };
    juce::Colour outlineColour { 0xff000000 };
    float cornerRadius = 4.0f;

    // What the label showed when editing began, shown again when the typed text is refused.
    juce::String textBeforeEditing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverableLabel)
};
