/*
 * Turns the level and held peak that setLevel stores into lit segments. Each timer tick counts the
 * peak's hold down, then lets the peak fall toward the level, and repaints. paint converts both
 * with levelToSegments and shades segments with segmentAlpha. A hidden meter stops its timer, so
 * its peak neither falls nor redraws.
 */
#include "editor/widgets/VUMeter.h"

#include <cmath>

namespace
{
constexpr int tickMilliseconds = 33;
constexpr float peakFallPerTick = 0.95f;
} // namespace

VUMeter::VUMeter()
{
    setInterceptsMouseClicks (false, false);
    startTimer (tickMilliseconds);
}

VUMeter::~VUMeter()
{
    stopTimer();
}

void VUMeter::setLevel (float linearLevel)
{
    // A non-finite level would otherwise hold an infinite peak for ever.
    const auto x = std::isfinite (linearLevel) ? linearLevel : 0.0f;
    level = x;

    if (peak < x)
    {
        peak = x;
        peakHoldTicks = peakHoldLength;
    }
}

void VUMeter::setScale (float newScale)
{
    scale = newScale;
    repaint();
}

int VUMeter::levelToSegments (float linearLevel)
{
    // Zero, negative and tiny levels all read -100 dB, far below the -60 dB floor.
    auto decibels = linearLevel > 0.0f ? juce::jmax (-100.0f, 20.0f * std::log10 (linearLevel)) : -100.0f;
    decibels += 3.27f;

    if (decibels <= -60.0f)
        return 0;
    if (decibels >= 0.0f)
        return numSegments;

    // Example: 0.5 is -6.02 dB, plus 3.27 gives -2.75, and (57.25 / 60) x 21 + 0.5 floors to 20
    // segments.
    return (int) std::floor ((decibels + 60.0f) / 60.0f * (float) numSegments + 0.5f);
}

juce::uint8 VUMeter::segmentAlpha (int segment)
{
    // Opacity (segment + 1) / 20 up to segment 18, full above; times 255, rounded half to
    // even. Worked in whole numbers: (segment + 1) * 255 / 20 exactly.
    if (segment >= 19)
        return 255;

    const auto scaled = (segment + 1) * 255;
    auto whole = scaled / 20;
    const auto remainder = scaled % 20;

    // Example: segment 1 gives 510 / 20 = 25 remainder 10, a tie with odd 25, so 26; segment 0
    // gives 13.
    if (remainder > 10 || (remainder == 10 && whole % 2 != 0))
        ++whole;

    return (juce::uint8) whole;
}

void VUMeter::setVisible (bool shouldBeVisible)
{
    juce::Component::setVisible (shouldBeVisible);

    if (shouldBeVisible)
        startTimer (tickMilliseconds);
    else
        stopTimer();
}

void VUMeter::paint (juce::Graphics& g)
{
    const auto height = (float) getHeight();
    const auto segmentHeight = 5.95f * scale;
    const auto segmentWidth = 10.15f * scale;
    // Leftover height becomes gaps: height 210 at scale 1 gives a step of 5.95 + 85.05 / 21 = 10,
    // with segment 0 at y 200.
    const auto step = segmentHeight + (height - (float) numSegments * segmentHeight) / (float) numSegments;

    const auto lit = levelToSegments (level);
    const auto peakSegment = juce::jlimit (0, numSegments - 1, levelToSegments (peak));

    for (int i = 0; i < numSegments; ++i)
    {
        // A peak of 0 clamps to segment 0, so the bottom segment stays lit even in silence.
        const auto isLit = i < lit || (i == peakSegment && peakSegment >= lit);
        const auto colour =
            isLit ? juce::Colour (i == numSegments - 1 ? 0xffff0021 : 0xffffffff) : juce::Colour (0xff000000);

        g.setColour (colour.withAlpha (segmentAlpha (i)));
        g.fillRect (juce::Rectangle<float> (0.0f, height - (float) (i + 1) * step, segmentWidth, segmentHeight));
    }
}

void VUMeter::resized()
{
    repaint();
}

void VUMeter::timerCallback()
{
    if (peakHoldTicks <= 0)
        peak = juce::jmax (level.load(), peak * peakFallPerTick);
    else
        peakHoldTicks = peakHoldTicks - 1;

    repaint();
}
