#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The module popup's choice boxes and their menus: a white box with a thin black outline and a
// black arrow; a white menu with a black frame, black items and a light grey highlight. The
// popup's layout sets `scale`, which sizes the text.
class PopupDropdownLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PopupDropdownLookAndFeel();

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    int getPopupMenuBorderSize() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupDropdownLookAndFeel)
};
