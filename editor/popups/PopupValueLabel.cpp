/*
 * Keeps a popup row's value text current by polling its control and formats a value with the unit
 * its parameter ID implies. The constructor starts the timer, and each tick calls updateText,
 * which picks the control's kind by cast and passes a slider value through formatParameterValue.
 * That formatter checks a few exact IDs first and then families of substrings, and the first match
 * wins.
 */
#include "editor/popups/PopupValueLabel.h"

#include "editor/popups/PopupRangeSlider.h"
#include "editor/widgets/ValueText.h"

#include <initializer_list>

namespace
{
constexpr int refreshIntervalMs = 33;

bool containsAny (const juce::String& id, std::initializer_list<const char*> parts)
{
    for (const auto* part : parts)
        if (id.contains (part))
            return true;

    return false;
}

juce::String decibels (double value)
{
    // At or below -60 the value reads as silence, so -75 gives "-inf dB".
    return value <= -60.0 ? juce::String ("-inf dB") : formatValue (static_cast<float> (value)) + " dB";
}

// A value in a unit, in the larger unit (a thousand times as large) from a thousand on.
juce::String withLargerUnitFromAThousand (double value, const char* unit, const char* largerUnit)
{
    // For example, 1500 with " ms" gives "1.50 s", while 999 stays "999.00 ms".
    if (value >= 1000.0)
        return formatValue (static_cast<float> (value / 1000.0)) + largerUnit;

    return formatValue (static_cast<float> (value)) + unit;
}
} // namespace

PopupValueLabel::PopupValueLabel()
{
    setJustificationType (juce::Justification::centredRight);
    setColour (juce::Label::textColourId, juce::Colour (0xff000000));
    startTimer (refreshIntervalMs);
}

PopupValueLabel::~PopupValueLabel()
{
    stopTimer();
}

void PopupValueLabel::timerCallback()
{
    updateText();
}

void PopupValueLabel::updateText()
{
    if (control == nullptr || parameterState == nullptr)
        return;

    juce::String text;

    // This test must come before the plain Slider test, because a PopupRangeSlider is also a
    // Slider and would otherwise take that branch.
    if (auto* rangeSlider = dynamic_cast<PopupRangeSlider*> (control))
    {
        // Alt is read on every tick, so releasing it switches back to the value within one
        // interval.
        const auto showsRangeEnd = juce::ModifierKeys::getCurrentModifiers().isAltDown();
        text = formatParameterValue (showsRangeEnd ? rangeSlider->getRangeValue() : rangeSlider->getMinValue(),
                                     parameterId);
    }
    else if (auto* slider = dynamic_cast<juce::Slider*> (control))
    {
        text = formatParameterValue (slider->getValue(), parameterId);
    }
    else if (auto* button = dynamic_cast<juce::Button*> (control))
    {
        text = button->getToggleState() ? "On" : "Off";
    }

    if (text != getText())
        setText (text, juce::dontSendNotification);
}

juce::String PopupValueLabel::formatParameterValue (double value, const juce::String& id)
{
    const auto base = formatValue (static_cast<float> (value));

    // Exact IDs are tested before the families because "delayFeedback" contains "delay": a
    // feedback of 0.5 would otherwise read "0.50 ms".
    if (id == "delayFeedback" || id == "delayFeedbackRange")
        return base;

    if (id == "delayPingPong" || id == "delayPingPongDirection")
        return value > 0.5 ? "On" : "Off";

    if (id == "delayInput" || id == "delayOutput")
        return decibels (value);

    if (id == "reverbTail")
        return base + " s";

    // An ID that matches several families takes the first one tested. For example, 2500 for a
    // frequency ID reads "2.50 kHz".
    if (containsAny (id, { "freq", "Freq" }))
        return withLargerUnitFromAThousand (value, " Hz", " kHz");

    if (containsAny (id, { "time", "Time", "delay", "Delay", "attack", "Attack", "release", "Release" }))
        return withLargerUnitFromAThousand (value, " ms", " s");

    if (containsAny (id, { "gain", "Gain", "vol", "Vol", "Input", "input", "Output", "output" }))
        return decibels (value);

    if (containsAny (id, { "mix", "Mix", "depth", "Depth", "tone", "Tone", "warmth", "Warmth", "flutter", "Flutter",
                           "diffuse", "Diffuse" }))
        return base + " %";

    return base;
}
