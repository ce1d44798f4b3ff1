/*
 * Holds the popup sliders' shared track and thumb drawing, and a two-value slider whose minimum is
 * the setting and whose maximum carries its range end. A plain drag moves the value, and the range
 * end follows it. An Alt drag, or any drag begun with Alt held, moves only the range end, which
 * then shows as a coloured bar between two thumbs. mouseDrag maps the pointer itself and never
 * calls the base class. Thumbs move without notification, so onValueChange fires once on release.
 */
#include "editor/popups/PopupRangeSlider.h"

#include <cmath>

namespace PopupSliderDrawing
{
Track Track::forSize (float width, float height) noexcept
{
    Track track;
    // The track leaves 5% of the width free at each end: a 200 px slider gets a track from 10 to
    // 190, 7% of the height tall, on the middle line.
    track.x0 = 0.05f * width;
    track.width = width - 0.1f * width;
    track.centreY = 0.5f * height;
    track.height = 0.07f * height;
    return track;
}

void drawTrack (juce::Graphics& g, const Track& track)
{
    g.setColour (juce::Colour (0xff000000));
    // A corner radius of half the height makes the ends fully round.
    g.fillRoundedRectangle (track.x0, track.centreY - track.height / 2.0f, track.width, track.height,
                            track.height / 2.0f);
}

void drawThumb (juce::Graphics& g, const Track& track, float x, float componentHeight)
{
    // The radius is 20% of the component height, and the outline is half the track height wide.
    const auto radius = 0.2f * componentHeight;
    const juce::Rectangle<float> thumb (x - radius, track.centreY - radius, 2.0f * radius, 2.0f * radius);
    g.setColour (juce::Colour (0xffffffff));
    g.fillEllipse (thumb);
    g.setColour (juce::Colour (0xff555555));
    g.drawEllipse (thumb, track.height / 2.0f);
}
} // namespace PopupSliderDrawing

PopupRangeSlider::PopupRangeSlider (const juce::String& name)
    : juce::Slider (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox)
{
    setName (name);
}

PopupRangeSlider::~PopupRangeSlider() = default;

void PopupRangeSlider::setValueKeepingMaximum (double value)
{
    // The maximum never drops below the value, keeping min at or below max. With range end 3 and
    // value 5, the maximum becomes 5 while rangeValue stays 3.
    setMinAndMaxValues (value, juce::jmax (rangeValue, value), juce::dontSendNotification);
}

void PopupRangeSlider::setValueAndRange (double value, double rangeEnd)
{
    // Both are clamped into the slider's range, and rangeValue is set first so
    // setValueKeepingMaximum uses the new end.
    rangeValue = juce::jlimit (getMinimum(), getMaximum(), rangeEnd);
    setValueKeepingMaximum (juce::jlimit (getMinimum(), getMaximum(), value));
    repaint();
}

void PopupRangeSlider::mouseEnter (const juce::MouseEvent& e)
{
    // Entering only ever shows the range; nothing in this method hides it.
    if (e.mods.isAltDown())
    {
        showRange = true;
        repaint();
    }
}

void PopupRangeSlider::mouseDown (const juce::MouseEvent& e)
{
    altDragActive = e.mods.isAltDown();

    if (altDragActive)
    {
        // The standard press is skipped, so no value drag begins and no drag start is reported
        // by the base class; the gesture that the drag's end closes still has to begin.
        showRange = true;
        altPressPending = true;
        repaint();

        if (onDragStart != nullptr)
            onDragStart();
        return;
    }

    // A plain press hides the range and leaves the rest of the press to the base class.
    showRange = false;
    altPressPending = false;
    repaint();
    juce::Slider::mouseDown (e);
}

void PopupRangeSlider::mouseDrag (const juce::MouseEvent& e)
{
    // The pointer maps over 10 px to width - 10 px (not the painted track's span).
    const auto span = static_cast<float> (getWidth()) - 20.0f;
    // Width 220 gives span 200, so a pointer at x 110 maps to 0.5, and x 210 or beyond clamps to
    // 1. At 20 px wide or less, every pointer maps to 0.
    const auto proportion = span > 0.0f ? juce::jlimit (0.0f, 1.0f, (static_cast<float> (e.x) - 10.0f) / span) : 0.0f;
    // Snapped to the slider's steps, so the range end it carries is one its parameter can hold.
    auto dragged = juce::jlimit (getMinimum(), getMaximum(), proportionOfLengthToValue (proportion));
    if (const auto step = getInterval(); step > 0.0)
        dragged = juce::jmin (getMaximum(), getMinimum() + step * std::floor ((dragged - getMinimum()) / step + 0.5));

    if (e.mods.isAltDown() || altDragActive)
    {
        showRange = true;
        rangeValue = dragged;
        // The value is left alone, and the maximum never falls below it. rangeValue itself may
        // fall below it, and paint then draws the bar to the left.
        setMaxValue (juce::jmax (rangeValue, getMinValue()), juce::dontSendNotification, false);
    }
    else
    {
        // The range end follows the dragged value.
        showRange = false;
        setValueKeepingMaximum (dragged);
        rangeValue = dragged;
    }

    repaint();
}

void PopupRangeSlider::mouseUp (const juce::MouseEvent& e)
{
    // An Alt press never reached the base class, so its release skips the base mouseUp and
    // onValueChange, and only ends the gesture begun in mouseDown.
    if (altPressPending)
    {
        altPressPending = false;
        if (onDragEnd != nullptr)
            onDragEnd();
        return;
    }

    // Releasing with Alt still held keeps the range shown.
    if (! e.mods.isAltDown())
    {
        showRange = false;
        repaint();
    }

    altDragActive = false;
    juce::Slider::mouseUp (e);

    // The drag moved the thumbs without notification, so the change is reported once here, before
    // the gesture ends.
    if (onValueChange != nullptr)
        onValueChange();

    if (onDragEnd != nullptr)
        onDragEnd();
}

void PopupRangeSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // A double-click goes only to onDoubleClick; the base class's double-click handling is not
    // called.
    if (onDoubleClick != nullptr)
        onDoubleClick();
}

void PopupRangeSlider::paint (juce::Graphics& g)
{
    using namespace PopupSliderDrawing;
    const auto height = static_cast<float> (getHeight());
    const auto track = Track::forSize (static_cast<float> (getWidth()), height);
    drawTrack (g, track);

    const auto valueX = track.xAt (static_cast<float> (valueToProportionOfLength (getMinValue())));
    const auto rangeX = track.xAt (static_cast<float> (valueToProportionOfLength (rangeValue)));

    // The bar is drawn only when the two ends fall at different positions on the track.
    if (showRange && std::abs (rangeX - valueX) > 0.0f)
    {
        // One colour is used when the range end lies at or right of the value, and another when it
        // lies to the left.
        g.setColour (rangeX >= valueX ? juce::Colour (0xff00fe01) : juce::Colour (0xffff0000));
        g.fillRoundedRectangle (juce::jmin (valueX, rangeX), track.centreY - track.height / 2.0f,
                                std::abs (rangeX - valueX), track.height, track.height / 2.0f);
    }

    // The value thumb is drawn after the bar so it sits on top of it.
    drawThumb (g, track, valueX, height);

    if (showRange)
        drawThumb (g, track, rangeX, height);
}
