/*
 * Paints the popup's plain slider and its switch: the slider reuses the range slider's shared
 * track and thumb drawing, while the switch draws its own square, tick and hover tint.
 */
#include "editor/popups/PopupParameterSlider.h"

#include "editor/popups/PopupRangeSlider.h"

// With no text box, the slider's whole width is given to the track.
PopupParameterSlider::PopupParameterSlider() : juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox) {}

void PopupParameterSlider::paint (juce::Graphics& g)
{
    using namespace PopupSliderDrawing;
    const auto height = static_cast<float> (getHeight());
    const auto track = Track::forSize (static_cast<float> (getWidth()), height);
    drawTrack (g, track);
    // The thumb is placed by the value's proportion of length, so a skewed parameter range places
    // it by proportion, not by raw value.
    drawThumb (g, track, track.xAt (static_cast<float> (valueToProportionOfLength (getValue()))), height);
}

PopupCheckbox::PopupCheckbox()
{
    // The caption is empty, and paintButton draws none anyway.
    setButtonText ({});
    setClickingTogglesState (true);
}

void PopupCheckbox::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    // The square takes 80% of the shorter side and is centred: a 40 x 20 button gets a 16 px
    // square at (12, 2).
    const auto d = 0.8f * juce::jmin (width, height);
    const juce::Rectangle<float> box (width / 2.0f - d / 2.0f, height / 2.0f - d / 2.0f, d, d);
    constexpr float corner = 2.0f;

    g.setColour (juce::Colour (0xffffffff));
    g.fillRoundedRectangle (box, corner);
    g.setColour (juce::Colour (0xff000000));
    g.drawRoundedRectangle (box, corner, 1.0f);

    if (getToggleState())
    {
        juce::Path tick;
        tick.startNewSubPath (box.getX() + 0.2f * d, box.getY() + 0.5f * d);
        tick.lineTo (box.getX() + 0.5f * d, box.getY() + 0.68f * d);
        tick.lineTo (box.getX() + 0.8f * d, box.getY() + 0.2f * d);
        g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The tint is drawn last, over the tick, so hovering covers the whole square.
    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (juce::Colour (0xffadd8e6).withAlpha (static_cast<juce::uint8> (76)));
        g.fillRoundedRectangle (box, corner);
    }
}
