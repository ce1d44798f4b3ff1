/*
 * Checks the VU meter's level-to-segment mapping, its per-segment opacity ramp, its peak hold and
 * decay on timer ticks, its handling of non-finite input, its painted segments at two scales, and
 * its timer and click behaviour. It also checks that the progress indicator clamps both of its
 * values and neither paints nor takes clicks. Each test builds a fresh widget and drives it only
 * through public setters and `timerCallback`. The tests then read back getters or a component
 * snapshot. The opacity table below is shared by the opacity test and the paint test, so both
 * compare against the same bytes.
 */
#include "WidgetTestSupport.h"

#include "editor/widgets/ProgressIndicator.h"
#include "editor/widgets/VUMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

namespace
{
// Converts decibels to linear amplitude as 10^(dB/20): -20 dB gives 0.1 and -40 dB gives 0.01.
float dbfs (float decibels)
{
    return std::pow (10.0f, decibels / 20.0f);
}

// Opacity bytes from the bottom segment up: (i + 1) / 20 × 255 rounded half to even, full for
// the top two (worked by hand).
constexpr std::array<int, 21> expectedAlpha { 13,  26,  38,  51,  64,  76,  89,  102, 115, 128, 140,
                                              153, 166, 178, 191, 204, 217, 230, 242, 255, 255 };
} // namespace

TEST (VUMeter, MapsLevelsToSegments)
{
    struct Case
    {
        float level;
        int segments;
    };

    // ⌊(dBFS + 3.27 + 60) / 60 × 21 + 0.5⌋, 0 at or below -63.27 dBFS, 21 from -3.27 dBFS.
    const Case cases[] {
        { 0.0f, 0 },          { -0.5f, 0 },          { 0.0005f, 0 },
        { dbfs (-62.0f), 0 }, { dbfs (-61.0f), 1 },  { dbfs (-50.0f), 5 },
        { dbfs (-40.0f), 8 }, { dbfs (-30.0f), 12 }, { dbfs (-20.0f), 15 },
        { 0.5f, 20 },         { dbfs (-3.0f), 21 },  { 0.7f, 21 },
        { 1.0f, 21 },         { 4.0f, 21 },          { std::numeric_limits<float>::quiet_NaN(), 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (VUMeter::levelToSegments (c.level), c.segments) << c.level;
}

// Checks every segment index from 0 to numSegments - 1 against the shared table, bottom segment
// first.
TEST (VUMeter, SegmentOpacityRampsFromTheBottom)
{
    for (int i = 0; i < VUMeter::numSegments; ++i)
        EXPECT_EQ ((int) VUMeter::segmentAlpha (i), expectedAlpha[(size_t) i]) << i;
}

// A level of 0.8 becomes the peak and starts a 30-tick hold. The second, lower level must leave
// that peak in place while the ticks run.
TEST (VUMeter, HoldsAPeakForThirtyTicksThenLetsItFallFivePercentPerTick)
{
    struct Case
    {
        float heldLevel; // the level after the peak
        int ticks;
    };

    const Case cases[] { { 0.0f, 1 },  { 0.0f, 29 },  { 0.0f, 30 }, { 0.0f, 31 }, { 0.0f, 32 },
                         { 0.0f, 40 }, { 0.0f, 100 }, { 0.5f, 39 }, { 0.5f, 40 }, { 0.5f, 60 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.heldLevel) + " after " + juce::String (c.ticks) + " ticks");
        // Each case starts from a new meter, so no hold or decay carries over from the case
        // before.
        VUMeter meter;
        meter.setLevel (0.8f);
        meter.setLevel (c.heldLevel);

        for (int tick = 0; tick < c.ticks; ++tick)
            meter.timerCallback();

        // `falling` counts the ticks after the 30-tick hold. The peak shrinks by 0.95 per tick but
        // never drops below the current level. With a level of 0.5, after 39 ticks the peak is 0.8
        // × 0.95^9 ≈ 0.504 and stays above the level. After 40 ticks it is 0.8 × 0.95^10 ≈ 0.479,
        // so 0.5 is expected.
        const auto falling = std::max (0, c.ticks - 30);
        const auto expectedPeak = std::max ((double) c.heldLevel, 0.8 * std::pow (0.95, falling));
        // The tolerance is relative because the decayed peak gets small: with a level of 0 after
        // 100 ticks it is 0.8 × 0.95^70 ≈ 0.022.
        EXPECT_NEAR (meter.getPeak(), expectedPeak, expectedPeak * 1e-5);
        // The hold counter runs down from 30 by one per tick and stops at zero, so 29 ticks leave
        // 1 and 31 ticks leave 0.
        EXPECT_EQ (meter.getPeakHoldTicks(), std::max (0, 30 - c.ticks));
        EXPECT_EQ (meter.getLevel(), c.heldLevel);
    }
}

TEST (VUMeter, ANewPeakRestartsTheHoldAndALowerLevelLeavesIt)
{
    VUMeter meter;
    meter.setLevel (0.5f);
    for (int tick = 0; tick < 10; ++tick)
        meter.timerCallback();
    EXPECT_EQ (meter.getPeakHoldTicks(), 20);

    meter.setLevel (0.9f);
    EXPECT_EQ (meter.getPeak(), 0.9f);
    EXPECT_EQ (meter.getPeakHoldTicks(), 30);

    meter.setLevel (0.7f);
    EXPECT_EQ (meter.getPeak(), 0.9f);
    EXPECT_EQ (meter.getPeakHoldTicks(), 30);
}

// Both infinity and NaN are stored as zero for the level and for the peak, so one bad reading
// lights no segment and leaves no held peak.
TEST (VUMeter, ANonFiniteLevelReadsAsSilence)
{
    for (const auto bad : { std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
    {
        VUMeter meter;
        meter.setLevel (bad);
        EXPECT_EQ (meter.getLevel(), 0.0f);
        EXPECT_EQ (meter.getPeak(), 0.0f);
    }
}

// Paints the meter at scale 1 and scale 2 and reads a pixel inside each of the 21 segments. It
// also reads one pixel in the gap above each segment and one in the strip to their right.
TEST (VUMeter, PaintsLitDarkAndPeakSegmentsAtTwoScales)
{
    struct Case
    {
        const char* name;
        float peakLevel; // given first; the held peak
        float level;     // given next
        std::set<int> lit;
    };

    const Case cases[] {
        // Silence: no level segment, but the peak rule lights the bottom one.
        { "silence", 0.0f, 0.0f, { 0 } },
        { "full", 0.7f, 0.7f, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 } },
        // -40 dBFS lights 8 segments; the -20 dBFS peak is segment 15.
        { "held peak", dbfs (-20.0f), dbfs (-40.0f), { 0, 1, 2, 3, 4, 5, 6, 7, 15 } },
        // A peak that maps to 21 segments is drawn on the top one.
        { "peak on top", 1.0f, dbfs (-40.0f), { 0, 1, 2, 3, 4, 5, 6, 7, 20 } },
    };

    for (const auto scale : { 1.0f, 2.0f })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " at scale " + juce::String (scale));
            VUMeter meter;
            meter.setScale (scale);
            // The meter is 12 × 210 units times the scale, which gives 10 units per segment.
            const auto height = (int) (210 * scale);
            meter.setBounds (0, 0, (int) (12 * scale), height);
            // The first call sets the held peak. The second call is lower or equal, so it leaves
            // that peak where it is.
            meter.setLevel (c.peakLevel);
            meter.setLevel (c.level);

            const auto image = meter.createComponentSnapshot (meter.getLocalBounds());
            const auto step = 10.0f * scale; // the height over 21 segments
            const auto segmentHeight = 5.95f * scale;

            for (int i = 0; i < VUMeter::numSegments; ++i)
            {
                SCOPED_TRACE (i);
                // Segments count up from the bottom edge. At scale 1, segment 0 has its top at 210
                // - 10 = 200 and is sampled at row (int) (200 + 2.975) = 202. Segment 20 has its
                // top at 0.
                const auto top = (float) height - (float) (i + 1) * step;
                const auto inside = image.getPixelAt ((int) (5 * scale), (int) (top + segmentHeight / 2));
                const auto isLit = c.lit.count (i) > 0;
                // Lit segments are white, except the top one, which uses its own colour. Unlit
                // segments are black.
                const auto rgb = isLit ? (i == 20 ? 0xff0021u : 0xffffffu) : 0x000000u;

                // Read back unpremultiplied, so a channel may be a few steps off at low opacity.
                const auto expected = juce::Colour (0xff000000u | rgb);
                EXPECT_NEAR (inside.getRed(), expected.getRed(), 3);
                EXPECT_NEAR (inside.getGreen(), expected.getGreen(), 3);
                EXPECT_NEAR (inside.getBlue(), expected.getBlue(), 3);
                // The alpha comes from the ramp table whether a segment is lit or not, so unlit
                // segments are still painted, only in black.
                EXPECT_EQ ((int) inside.getAlpha(), expectedAlpha[(size_t) i]);

                // The gap above each segment and the strip right of them stay empty.
                EXPECT_EQ (image.getPixelAt ((int) (5 * scale), (int) (top + segmentHeight + 1.0f * scale)).getAlpha(),
                           0);
                // At scale 1 this reads column 11 of a 12-wide meter, and at scale 2 it reads
                // column 21 of 24. Both lie right of the segments' 10.15-unit extent.
                EXPECT_EQ (image.getPixelAt ((int) (10.15f * scale) + 1, (int) (top + segmentHeight / 2)).getAlpha(),
                           0);
            }
        }
    }
}

// A new meter ticks from construction, stops ticking while hidden and resumes when shown again. It
// refuses clicks both for itself and for any children.
TEST (VUMeter, TicksOnlyWhileVisibleAndTakesNoClicks)
{
    VUMeter meter;
    EXPECT_TRUE (meter.isTicking());
    meter.setVisible (false);
    EXPECT_FALSE (meter.isTicking());
    meter.setVisible (true);
    EXPECT_TRUE (meter.isTicking());

    bool self = true, children = true;
    meter.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

// Both values are clamped to [0, 1]. NaN and -infinity store 0, and +infinity stores 1.
TEST (ProgressIndicator, LimitsItsValuesToZeroToOne)
{
    struct Case
    {
        float given;
        float stored;
    };

    const Case cases[] {
        { -0.5f, 0.0f },
        { 0.0f, 0.0f },
        { 0.25f, 0.25f },
        { 1.0f, 1.0f },
        { 1.5f, 1.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { std::numeric_limits<float>::infinity(), 1.0f },
        { -std::numeric_limits<float>::infinity(), 0.0f },
    };

    ProgressIndicator indicator;
    for (const auto& c : cases)
    {
        indicator.setStutterProgress (c.given);
        // Setting refresh to 1 - stored before reading stutter shows that the two values are kept
        // apart. It also makes the next refresh call move the stored value: in the 0.25 case,
        // refresh goes 0.75 then 0.25.
        indicator.setRefreshProgress (1.0f - c.stored);
        EXPECT_EQ (indicator.getStutterProgress(), c.stored) << c.given;
        indicator.setRefreshProgress (c.given);
        EXPECT_EQ (indicator.getRefreshProgress(), c.stored) << c.given;
    }
}

TEST (ProgressIndicator, DrawsNothingAndTakesNoClicks)
{
    // The editor paints the bars at its own scale; the indicator adds none of its own.
    juce::Component window;
    window.setBounds (0, 0, 200, 150);
    window.setVisible (true);
    ProgressIndicator indicator;
    indicator.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (indicator);
    indicator.setStutterProgress (0.5f);
    indicator.setRefreshProgress (1.0f);

    const auto image = indicator.createComponentSnapshot (indicator.getLocalBounds());
    // Non-zero progress values are set just before the snapshot, yet the indicator is still
    // expected to produce an image with zero coverage.
    EXPECT_EQ (widgettest::coverage (image), 0.0);
    // A point inside the indicator's bounds resolves to the window, so clicks fall through the
    // indicator.
    EXPECT_EQ (window.getComponentAt (100, 93), &window);
    // Detaches the indicator from the window before the two locals are destroyed.
    window.removeAllChildren();
}
