#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The main page's look-and-feels. The skin pictures carry nearly all of the design, so these
// draw little: the knobs' white rings and pointers, the I/O sliders' thumbs, the sync lamps,
// the preset box's text and its white menu. Every other button is an invisible hit area over
// its face in the picture. Classes with a `scale` take the editor's layout scale and multiply
// the sizes and font heights they draw by it.

// The input, mix and output sliders: a white thumb with two black grips; track and fill take
// this look-and-feel's own colours (transparent here: the skin shows them).
class HorizontalSliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    HorizontalSliderLookAndFeel();

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    float scale = 1.0f;
};

// The four time knobs: a thin white ring from the start angle to the value, never shorter
// than about one pixel at the rim.
class LargeKnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    LargeKnobLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};

// The six slot knobs: a white pointer two pixels wide at the rim, at the value's angle.
class SmallKnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    SmallKnobLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};

// The two sync buttons: a lamp, red while on and dark grey while off, in a black ring.
class SyncButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    float scale = 1.0f;
};

// The three gear buttons: nothing visible.
class GearButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

// A button whose face is part of the skin picture: it draws nothing at all.
class InvisibleButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// The two page buttons.
class PageNumButtonLookAndFeel : public InvisibleButtonLookAndFeel
{
};

// The preset bar's burger button.
class BurgerMenuButtonLookAndFeel : public InvisibleButtonLookAndFeel
{
};

// The preset bar's previous and next buttons.
class PresetNavButtonLookAndFeel : public InvisibleButtonLookAndFeel
{
};

// The preset bar's save button.
class PresetSaveButtonLookAndFeel : public InvisibleButtonLookAndFeel
{
};

// The preset box and the burger menu: the box shows only its black text; the menus are white
// with a black frame, black item text and a light blue highlight.
class PresetDropdownLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    float scale = 1.0f;
};
