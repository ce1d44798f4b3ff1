#pragma once

#include "engine/RelaxedAtomic.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One channel's level as a vertical bar of 21 segments, 60 dB deep and reading 3.27 dB hot,
// with a held peak segment that stays for about a second and then falls 5 % per tick. The
// editor feeds it every 30 ms; it repaints itself on its own 33 ms timer while visible.
class VUMeter : public juce::Component, private juce::Timer
{
public:
    static constexpr int numSegments = 21;
    static constexpr int peakHoldLength = 30; // ticks, about one second

    VUMeter();
    ~VUMeter() override;

    // Linear level (1 = 0 dBFS); a level above the held peak becomes the new held peak. A
    // level that is not a finite number reads as silence.
    void setLevel (float linearLevel);
    void setScale (float newScale);

    float getLevel() const noexcept { return level; }
    float getPeak() const noexcept { return peak; }
    int getPeakHoldTicks() const noexcept { return peakHoldTicks; }
    bool isTicking() const noexcept { return isTimerRunning(); }

    // How many segments a linear level lights, 0 to 21.
    static int levelToSegments (float linearLevel);

    // The opacity byte of segment i (0 at the bottom): a ramp from 13 up to 255.
    static juce::uint8 segmentAlpha (int segment);

    void setVisible (bool shouldBeVisible) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // One meter tick: the held peak counts down or falls; then a repaint.
    void timerCallback() override;

private:
    RelaxedAtomic<float> level { 0.0f };
    RelaxedAtomic<float> peak { 0.0f };
    RelaxedAtomic<int> peakHoldTicks { 0 };
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUMeter)
};
