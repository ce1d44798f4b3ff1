/*
 * Draws the few parts of the main page that the skin pictures leave out: the slider thumbs, the
 * knob rings and pointers, the sync lamps, and the preset box's text with its popup menu. The
 * framework calls these overrides whenever a control that uses one of these looks repaints. The
 * classes with a `scale` field multiply their pixel sizes and font heights by it, so that field
 * must hold the current layout scale before the next repaint. The anonymous namespace holds the
 * shared colours and a helper that hides the framework's own rotary colours.
 */
#include "editor/lookandfeel/LookAndFeels.h"

namespace
{
const juce::Colour white { 0xffffffff };
const juce::Colour black { 0xff000000 };
const juce::Colour transparent { 0x00000000 };

// The knobs' own rotary colours stay invisible: the looks draw their rings in plain white.
void setKnobColours (juce::LookAndFeel& lookAndFeel)
{
    lookAndFeel.setColour (juce::Slider::thumbColourId, white);
    lookAndFeel.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0x00ffffff));
    lookAndFeel.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0x00ffffff));
}
} // namespace

//==============================================================================
HorizontalSliderLookAndFeel::HorizontalSliderLookAndFeel()
{
    // drawLinearSlider still fills both bars in these two colours, so an opaque colour set here
    // would show the track and fill with no change to the drawing code.
    setColour (juce::Slider::trackColourId, transparent);
    setColour (juce::Slider::backgroundColourId, transparent);
    setColour (juce::Slider::thumbColourId, white);
}

void HorizontalSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                    float sliderPos, float, float, juce::Slider::SliderStyle style,
                                                    juce::Slider&)
{
    // A width of zero would divide by zero when the proportion is worked out, so any other style
    // or an empty width draws nothing.
    if (style != juce::Slider::LinearHorizontal || width <= 0)
        return;

    const auto s = scale;
    const auto left = (float) x;
    const auto right = (float) (x + width);
    const auto centreY = (float) y + (float) height * 0.5f;

    g.setColour (findColour (juce::Slider::trackColourId));
    g.fillRoundedRectangle (left, centreY - 2.0f * s, (float) width, 4.0f * s, 2.0f * s);

    g.setColour (findColour (juce::Slider::backgroundColourId));
    // The fill's width is clamped to the track, so a sliderPos outside x to x + width cannot draw
    // past either end.
    g.fillRoundedRectangle (left, centreY - 2.0f * s, juce::jlimit (left, right, sliderPos) - left, 4.0f * s, 2.0f * s);

    const auto thumbWidth = 18.75f * s;
    const auto thumbHeight = 7.9f * s;
    const auto proportion = (sliderPos - left) / (float) width;
    // The proportion from 0 to 1 is mapped onto a span that keeps the whole thumb on the track.
    // For example, with width 200 and scale 1, the thumb is 18.75 wide and its centre runs from
    // left + 9.375 to right - 9.375.
    const auto thumbCentre = left + thumbWidth / 2.0f + proportion * ((float) width - thumbWidth);
    const auto thumbTop = centreY - thumbHeight / 2.0f;

    g.setColour (findColour (juce::Slider::thumbColourId));
    g.fillRoundedRectangle (thumbCentre - thumbWidth / 2.0f, thumbTop, thumbWidth, thumbHeight, thumbHeight / 2.0f);

    g.setColour (black);
    // The two grips are 2 wide and sit at centre - 3 and centre + 1, which leaves a white gap of 2
    // at the middle of the thumb.
    g.fillRect (juce::Rectangle<float> (thumbCentre - 3.0f * s, thumbTop, 2.0f * s, thumbHeight));
    g.fillRect (juce::Rectangle<float> (thumbCentre + s, thumbTop, 2.0f * s, thumbHeight));
}

//==============================================================================
LargeKnobLookAndFeel::LargeKnobLookAndFeel()
{
    setKnobColours (*this);
}

void LargeKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                             juce::Slider&)
{
    // The halves are integers and are taken before the 0.95. For example, width 40 and height 30
    // give jmin (15, 20) = 15, so the radius is 14.25.
    const auto radius = (float) juce::jmin (height / 2, width / 2) * 0.95f;
    if (radius <= 0.0f)
        return;

    auto toAngle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    // An arc of 1 / radius radians is one pixel long at the rim, so a value of zero still shows a
    // sliver; with radius 14.25 that is about 0.07 radians.
    if (toAngle - rotaryStartAngle < 1.0f / radius)
        toAngle = rotaryStartAngle + 1.0f / radius;

    juce::Path ring;
    // An inner proportion of 0.9 makes the ring a tenth of the radius thick.
    ring.addPieSegment ((float) x + (float) width * 0.5f - radius, (float) y + (float) height * 0.5f - radius,
                        2.0f * radius + 1.0f, 2.0f * radius + 1.0f, rotaryStartAngle, toAngle, 0.9f);
    g.setColour (white);
    g.fillPath (ring);
}

//==============================================================================
SmallKnobLookAndFeel::SmallKnobLookAndFeel()
{
    setKnobColours (*this);
}

void SmallKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                             juce::Slider&)
{
    const auto radius = juce::jmin ((float) height * 0.5f, (float) width * 0.5f) * 0.95f;
    if (radius <= 0.0f)
        return;

    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    juce::Path pointer;
    // The segment spans ±1 / radius radians around the value's angle, which is about two pixels at
    // the rim, and the inner proportion of 0.6 limits it to the outer 40% of the radius.
    pointer.addPieSegment ((float) x + (float) width * 0.5f - radius, (float) y + (float) height * 0.5f - radius,
                           2.0f * radius, 2.0f * radius, angle - 1.0f / radius, angle + 1.0f / radius, 0.6f);
    g.setColour (white);
    g.fillPath (pointer);
}

//==============================================================================
void SyncButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                                  bool)
{
    const auto s = scale;
    // The lamp has a fixed place and size (12 across, inset 2, times scale) whatever the button's
    // bounds are.
    const juce::Rectangle<float> lamp (2.0f * s, 2.0f * s, 12.0f * s, 12.0f * s);

    // Only the toggle state picks the colour; hover and press change nothing.
    g.setColour (juce::Colour (button.getToggleState() ? 0xffff0021 : 0xff333333));
    g.fillEllipse (lamp);
    g.setColour (black);
    g.drawEllipse (lamp, 2.0f * s);
}

//==============================================================================
void GearButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button&, const juce::Colour&, bool, bool)
{
    g.fillAll (transparent);
}

void GearButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton&, bool, bool)
{
    g.fillAll (transparent);
}

//==============================================================================
void PresetDropdownLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}

void PresetDropdownLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The text is inset by 5 on each side, and its font height follows the layout scale.
    label.setBounds (5, 0, box.getWidth() - 10, box.getHeight());
    label.setFont (juce::Font (12.0f * scale));
    label.setColour (juce::Label::textColourId, black);
    label.setJustificationType (juce::Justification::centredLeft);
}

void PresetDropdownLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (white);
    g.setColour (black);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 1.0f);
}

void PresetDropdownLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                   bool isSeparator, bool, bool isHighlighted, bool, bool,
                                                   const juce::String& text, const juce::String&, const juce::Drawable*,
                                                   const juce::Colour*)
{
    if (isSeparator)
    {
        const auto left = area.getX() + 2;
        const auto right = area.getRight() - 2;
        // A separator narrower than the two 2-pixel insets is skipped rather than drawn with a
        // negative width.
        if (right > left)
        {
            g.setColour (juce::Colour (0xff808080));
            g.fillRect (juce::Rectangle<float> ((float) left, (float) (area.getY() + area.getHeight() / 2),
                                                (float) (right - left), 1.0f));
        }
        return;
    }

    if (isHighlighted)
    {
        // The highlight is translucent, so it tints the white background drawn by
        // drawPopupMenuBackground rather than hiding it.
        g.setColour (juce::Colour (0x4cadd8e6));
        g.fillRect (area);
    }

    g.setColour (black);
    g.setFont (12.0f * scale);
    // jmax keeps the text area from going negative in items narrower than 10. The final true turns
    // text that is too long into an ellipsis rather than letting it spill.
    g.drawText (text,
                juce::Rectangle<int> (area.getX() + 5, area.getY(), juce::jmax (0, area.getWidth() - 10),
                                      juce::jmax (0, area.getHeight())),
                juce::Justification::centredLeft, true);
}
