#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The module popup's slider for a setting that glides: a horizontal two-value slider whose
// minimum is the setting's value and which carries the range end, the value the setting glides
// to. A plain drag moves the value and takes the range end along; a drag begun or made with Alt
// held moves only the range end, shown as a bar from the value thumb to a second thumb (green
// above the value, red below). The slider's maximum is kept at max(range end, value), since a
// two-value slider holds its maximum at or above its minimum. Message thread only.
class PopupRangeSlider : public juce::Slider
{
public:
    explicit PopupRangeSlider (const juce::String& name);
    ~PopupRangeSlider() override;

    // Sets the value and the range end, each limited to the slider's range, without notifying.
    void setValueAndRange (double value, double rangeEnd);
    double getRangeValue() const noexcept { return rangeValue; }
    bool isShowingRange() const noexcept { return showRange; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    std::function<void()> onDoubleClick;

private:
    // Sets the value, and the maximum that follows it, in one step: setting the minimum first
    // would hold it at the old maximum whenever both move up past it.
    void setValueKeepingMaximum (double value);

    bool altDragActive = false;
    bool showRange = false;
    bool altPressPending = false;
    double rangeValue = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupRangeSlider)
};

// The track and the value thumb that both popup sliders draw: a black rounded track from 5 % to
// 95 % of the width and a white thumb with a grey ring. Shared by PopupParameterSlider.
namespace PopupSliderDrawing
{
struct Track
{
    float x0 = 0.0f;
    float width = 0.0f;
    float centreY = 0.0f;
    float height = 0.0f;

    static Track forSize (float width, float height) noexcept;
    float xAt (float proportion) const noexcept { return x0 + width * proportion; }
};

void drawTrack (juce::Graphics&, const Track&);
void drawThumb (juce::Graphics&, const Track&, float x, float componentHeight);
} // namespace PopupSliderDrawing
