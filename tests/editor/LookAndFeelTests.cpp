/*
 * Tests the plug-in's look-and-feel classes by drawing each one into a blank image and checking
 * pixels, total coverage or the height of drawn text. Each case makes a fresh look-and-feel, sets
 * its scale where it has one, and draws through a juce::Graphics that lives in an inner block, so
 * the Graphics is gone before the image is read. The expected points come from the geometry in the
 * comments, multiplied by scale, and scales 1 and 2 are both run to show that positions follow it.
 * Two local helpers measure ink height and check that a draw left its fill untouched.
 */
#include "WidgetTestSupport.h"

#include "editor/lookandfeel/LookAndFeels.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using widgettest::argbAt;
using widgettest::blankImage;
using widgettest::coverage;
using widgettest::pointAtAngle;

namespace
{
// The first and last row holding any pixel darker than mid grey: the height of drawn text.
int inkHeight (const juce::Image& image)
{
    // Both start at -1, meaning no dark pixel has been seen yet.
    int first = -1, last = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBrightness() < 0.5f)
            {
                // Rows are scanned top down, so only the first dark pixel sets first, while every
                // dark pixel moves last down to its own row.
                if (first < 0)
                    first = y;
                last = y;
            }
    // With no dark pixel the height is 0; otherwise it is an inclusive count, so dark rows 10 to
    // 17 give 8.
    return first < 0 ? 0 : last - first + 1;
}

// True only if every pixel still equals fill exactly, and it stops at the first pixel that
// differs; it shows that a draw call painted nothing.
bool untouched (const juce::Image& image, juce::Colour fill)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != fill)
                return false;
    return true;
}
} // namespace

TEST (LookAndFeels, SyncLampIsRedOnlyWhileOnAndFollowsTheScale)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        for (const auto on : { true, false })
        {
            SCOPED_TRACE (juce::String (on ? "on" : "off") + " at scale " + juce::String (scale));
            // A new look-and-feel for each case, so the scale of one case cannot carry over into
            // the next.
            SyncButtonLookAndFeel lookAndFeel;
            lookAndFeel.scale = scale;
            juce::TextButton button;
            // 86 × 18 at scale 1 and 172 × 36 at scale 2.
            button.setSize ((int) (86 * scale), (int) (18 * scale));
            button.setToggleState (on, juce::dontSendNotification);

            auto image = blankImage (button.getWidth(), button.getHeight());
            {
                juce::Graphics g (image);
                // The colour passed in plays no part in the expectations below; only the toggle
                // state picks the lamp's colour.
                lookAndFeel.drawButtonBackground (g, button, juce::Colours::green, true, true);
            }

            // A lamp of diameter 12 × scale centred at 8 × scale, in a ring 2 × scale wide
            // on its edge (radius 5 to 7 × scale).
            const auto centre = (int) (8 * scale);
            const auto lamp = on ? 0xffff0021u : 0xff333333u;
            EXPECT_EQ (argbAt (image, { centre, centre }), lamp);
            // 11 × scale lies 3 × scale from the centre, inside the lamp's radius of 5 × scale.
            EXPECT_EQ (argbAt (image, { (int) (11 * scale), centre }), lamp);
            // 13.5 × scale lies 5.5 × scale from the centre, in the middle of the ring.
            EXPECT_EQ (argbAt (image, { (int) (13.5f * scale), centre }), 0xff000000u);
            // 15 × scale lies exactly at the ring's outer radius of 7 × scale, and one pixel more
            // is outside it. At scale 2 the centre is 16, the ring ends at 30, and the probe is at
            // 31.
            EXPECT_EQ (argbAt (image, { (int) (15 * scale) + 1, centre }), 0u);
            EXPECT_EQ (argbAt (image, { centre, (int) (15 * scale) + 1 }), 0u);
        }
    }
}

TEST (LookAndFeels, LargeKnobDrawsAWhiteRingFromTheStartToTheValue)
{
    LargeKnobLookAndFeel lookAndFeel;
    juce::Slider slider;
    // With the angles running from -2.5 to 2.5 radians, a position of 0.5 maps to angle 0.
    const auto start = -2.5f, end = 2.5f;

    // 100 × 100: r = 47.5, a ring between radii 43.2 and 48 around (50.5, 50.5).
    const juce::Point<float> centre { 50.5f, 50.5f };
    auto half = blankImage (100, 100);
    {
        juce::Graphics g (half);
        lookAndFeel.drawRotarySlider (g, 0, 0, 100, 100, 0.5f, start, end, slider);
    }
    // An angle of -1.25 lies halfway between the start (-2.5) and the value (0), and a radius of
    // 45.6 lies between the ring's radii of 43.2 and 48, so the ring must cover this point.
    EXPECT_EQ (argbAt (half, pointAtAngle (centre, 45.6f, -1.25f)), 0xffffffffu);
    // The same radius past the value, where the ring has not reached.
    EXPECT_EQ (argbAt (half, pointAtAngle (centre, 45.6f, 1.25f)), 0u);
    // Radius 30 is inside the ring's inner radius, so nothing is drawn there.
    EXPECT_EQ (argbAt (half, pointAtAngle (centre, 30.0f, -1.25f)), 0u);

    // At the minimum, and just above it, a sliver 1 / r radians long: area ½ (1 / r)(48² − 43.2²).
    const auto sliverArea = 0.5 * (1.0 / 47.5) * (48.0 * 48.0 - 43.2 * 43.2);
    // At 0.001 the arc would span 0.005 radians, which is shorter than 1 / r ≈ 0.021, so both
    // positions are expected to draw the same minimum sliver, within 1 of its area.
    for (const auto position : { 0.0f, 0.001f })
    {
        auto image = blankImage (100, 100);
        {
            juce::Graphics g (image);
            lookAndFeel.drawRotarySlider (g, 0, 0, 100, 100, position, start, end, slider);
        }
        EXPECT_NEAR (coverage (image), sliverArea, 1.0) << position;
    }
}

TEST (LookAndFeels, SmallKnobDrawsAPointerCentredOnTheValue)
{
    SmallKnobLookAndFeel lookAndFeel;
    juce::Slider slider;
    const auto start = -2.5f, end = 2.5f;

    // 200 × 200: r = 95 around (100, 100); a pointer 2 / r radians wide from 0.6 r to r.
    const juce::Point<float> centre { 100.0f, 100.0f };
    const auto r = 95.0f;

    for (const auto position : { 0.0f, 0.7f })
    {
        SCOPED_TRACE (position);
        auto image = blankImage (200, 200);
        {
            juce::Graphics g (image);
            lookAndFeel.drawRotarySlider (g, 0, 0, 200, 200, position, start, end, slider);
        }
        // Position 0 gives -2.5 radians; position 0.7 gives -2.5 + 0.7 × 5 = 1.0.
        const auto angle = start + position * (end - start);
        // At 0.8 r = 76 pixels out, the pointer must cover this point with an alpha above 100.
        EXPECT_GT (image.getPixelAt (pointAtAngle (centre, 0.8f * r, angle).x, pointAtAngle (centre, 0.8f * r, angle).y)
                       .getAlpha(),
                   100);
        // 4 / r radians off the value is 3.2 pixels sideways at 0.8 r, while the pointer there is
        // only 1.6 pixels wide.
        EXPECT_EQ (argbAt (image, pointAtAngle (centre, 0.8f * r, angle + 4.0f / r)), 0u);
        EXPECT_EQ (argbAt (image, pointAtAngle (centre, 0.8f * r, angle - 4.0f / r)), 0u);
        // Half the radius is inside the pointer's start at 0.6 r.
        EXPECT_EQ (argbAt (image, pointAtAngle (centre, 0.5f * r, angle)), 0u);

        // Two pixels wide at the rim: area (1 / r)(r² − (0.6 r)²).
        EXPECT_NEAR (coverage (image), (1.0 / r) * (r * r - 0.36 * r * r), 2.0);
    }
}

TEST (LookAndFeels, HorizontalSliderShowsOnlyTheThumbAndItsGrips)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        HorizontalSliderLookAndFeel lookAndFeel;
        lookAndFeel.scale = scale;
        juce::Slider slider;
        auto image = blankImage (200, 20);
        {
            juce::Graphics g (image);
            // A value of 100 in the range 0 to 200 is halfway along a 200-pixel slider.
            lookAndFeel.drawLinearSlider (g, 0, 0, 200, 20, 100.0f, 0.0f, 200.0f, juce::Slider::LinearHorizontal,
                                          slider);
        }

        // Halfway: the thumb is centred at 100 whatever its width; grips at ±(1 … 3) × scale.
        const auto cx = 100.0f;
        const auto row = 10;
        // Across the middle row the expected pixels alternate black and white at 3, 1, 1 and 3 ×
        // scale on either side of the centre.
        EXPECT_EQ (argbAt (image, { (int) (cx - 3 * scale), row }), 0xff000000u);
        EXPECT_EQ (argbAt (image, { (int) (cx - scale), row }), 0xffffffffu);
        EXPECT_EQ (argbAt (image, { (int) (cx + scale), row }), 0xff000000u);
        EXPECT_EQ (argbAt (image, { (int) (cx + 3 * scale) + 1, row }), 0xffffffffu);
        // Two pixels past half the thumb's 18.75 × scale width, which is outside the thumb.
        EXPECT_EQ (argbAt (image, { (int) (cx + 18.75f * scale / 2) + 2, row }), 0u);
        // One row above the top edge of the thumb, whose height is 7.9 × scale and which is
        // centred on row 10. At scale 1 this is row 5.
        EXPECT_EQ (argbAt (image, { (int) (cx - scale), (int) (10 - 7.9f * scale / 2) - 1 }), 0u);
        EXPECT_EQ (argbAt (image, { 20, row }), 0u); // the track is the skin's
    }
}

TEST (LookAndFeels, InvisibleFacesDrawNothing)
{
    // Every pixel starts opaque in this colour, so any mark at all, even a translucent one,
    // changes some pixel.
    const juce::Colour fill (0xff2040a0);
    juce::TextButton button ("text");
    button.setSize (60, 30);
    juce::ComboBox box;
    box.setSize (60, 30);
    juce::Slider slider;

    GearButtonLookAndFeel gear;
    PageNumButtonLookAndFeel page;
    BurgerMenuButtonLookAndFeel burger;
    PresetNavButtonLookAndFeel nav;
    PresetSaveButtonLookAndFeel save;
    PresetDropdownLookAndFeel dropdown;
    HorizontalSliderLookAndFeel horizontal;

    struct Face
    {
        const char* name;
        std::function<void (juce::Graphics&)> draw;
    };

    std::vector<Face> faces;
    // Five button look-and-feels, each giving a background and a text face; together with the
    // combo box and the three slider styles below, that makes 14 faces.
    for (auto* lookAndFeel : std::initializer_list<juce::LookAndFeel_V4*> { &gear, &page, &burger, &nav, &save })
    {
        // The lambdas hold the button by reference and the look-and-feel pointer by value; all of
        // these locals outlive the loop that draws them.
        faces.push_back ({ "button background", [&button, lookAndFeel] (juce::Graphics& g)
                           { lookAndFeel->drawButtonBackground (g, button, juce::Colours::red, true, true); } });
        faces.push_back ({ "button text", [&button, lookAndFeel] (juce::Graphics& g)
                           { lookAndFeel->drawButtonText (g, button, true, true); } });
    }
    faces.push_back (
        { "preset box", [&] (juce::Graphics& g) { dropdown.drawComboBox (g, 60, 30, true, 40, 0, 20, 30, box); } });
    // The horizontal slider's look-and-feel is given every style but its own, and must draw
    // nothing for any of them.
    for (const auto style : { juce::Slider::LinearVertical, juce::Slider::LinearBar, juce::Slider::Rotary })
        faces.push_back ({ "slider of another style", [&, style] (juce::Graphics& g)
                           { horizontal.drawLinearSlider (g, 0, 0, 60, 30, 30.0f, 0.0f, 60.0f, style, slider); } });

    for (const auto& face : faces)
    {
        // A fresh image for each face, so a mark left by one face cannot be blamed on another.
        auto image = blankImage (60, 30, fill);
        {
            juce::Graphics g (image);
            face.draw (g);
        }
        EXPECT_TRUE (untouched (image, fill)) << face.name;
    }
}

TEST (LookAndFeels, PresetBoxTextFollowsTheScale)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        PresetDropdownLookAndFeel lookAndFeel;
        lookAndFeel.scale = scale;
        juce::ComboBox box;
        box.setSize ((int) (200 * scale), (int) (25 * scale));
        juce::Label label;

        lookAndFeel.positionComboBoxText (box, label);

        // The 5-pixel inset is not scaled: at scale 2 the box is 400 × 50 and the label is (5, 0,
        // 390, 50).
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (5, 0, box.getWidth() - 10, box.getHeight()));
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 12.0f * scale);
        EXPECT_FALSE (label.getFont().isBold());
        EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xff000000));
        EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);
    }
}

TEST (LookAndFeels, PresetMenuIsWhiteWithABlackFrameAndLightBlueHighlight)
{
    PresetDropdownLookAndFeel lookAndFeel;
    const juce::Colour white (0xffffffff);

    auto background = blankImage (60, 40);
    {
        juce::Graphics g (background);
        lookAndFeel.drawPopupMenuBackground (g, 60, 40);
    }
    EXPECT_EQ (argbAt (background, { 30, 20 }), 0xffffffffu);
    // The pixel at each edge's midpoint must belong to the frame.
    for (const auto edge : { juce::Point<int> (0, 20), { 59, 20 }, { 30, 0 }, { 30, 39 } })
        EXPECT_EQ (argbAt (background, edge), 0xff000000u);

    // Highlight: light blue (0xadd8e6) at alpha 0x4c over the white menu.
    auto item = blankImage (100, 25, white);
    {
        juce::Graphics g (item);
        // The arguments, in order, are: not a separator, active, highlighted, not ticked, no
        // submenu, and no text.
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 100, 25 }, false, true, true, false, false, {}, {}, nullptr, nullptr);
    }
    // a ≈ 0.298, so the expected red is 0xad × 0.298 + 255 × 0.702 ≈ 230.6.
    const auto a = 0x4c / 255.0;
    const auto blended = item.getPixelAt (50, 12);
    EXPECT_NEAR (blended.getRed(), 0xad * a + 255 * (1 - a), 2.0);
    EXPECT_NEAR (blended.getGreen(), 0xd8 * a + 255 * (1 - a), 2.0);
    EXPECT_NEAR (blended.getBlue(), 0xe6 * a + 255 * (1 - a), 2.0);

    // A separator: a grey line halfway down, 2 pixels in from either side; none in a menu
    // narrower than 4 pixels.
    auto separator = blankImage (100, 9, white);
    {
        juce::Graphics g (separator);
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 100, 9 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    }
    // Row 4 is halfway down 9 rows; the white checks on rows 1 and 3 show the line is one pixel
    // thick and stops short of the side.
    EXPECT_EQ (argbAt (separator, { 50, 4 }), 0xff808080u);
    EXPECT_EQ (argbAt (separator, { 1, 4 }), 0xffffffffu);
    EXPECT_EQ (argbAt (separator, { 50, 3 }), 0xffffffffu);

    auto narrow = blankImage (4, 9, white);
    {
        juce::Graphics g (narrow);
        // At a width of 4, the 2-pixel margins on each side leave no room for a line.
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 4, 9 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    }
    EXPECT_TRUE (untouched (narrow, white));
}

TEST (LookAndFeels, PresetMenuItemTextDoublesAtScaleTwo)
{
    int heights[2] {};
    // Integer scales, so that scale − 1 indexes heights directly.
    for (const auto scale : { 1, 2 })
    {
        PresetDropdownLookAndFeel lookAndFeel;
        lookAndFeel.scale = (float) scale;
        auto image = blankImage (200, 60, juce::Colour (0xffffffff));
        {
            juce::Graphics g (image);
            // Capitals with no descenders, so the ink height follows the cap height.
            lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 60 }, false, true, false, false, false, "HIJ", {}, nullptr,
                                           nullptr);
        }
        heights[scale - 1] = inkHeight (image);
    }

    // At least 6 rows, so that a pixel of rounding cannot swamp the ratio.
    EXPECT_GE (heights[0], 6);
    EXPECT_NEAR ((double) heights[1] / heights[0], 2.0, 0.25);
}
