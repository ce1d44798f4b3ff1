// The editor window's layout at five window sizes: every control where the design rectangle,
// the uniform scale and the centring put it, computed here from the layout rules with this
// file's own arithmetic, and the worked examples by hand.

#include "EditorTestSupport.h"

#include "editor/lookandfeel/UiTypeface.h"

#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

using editortest::OpenEditor;

namespace
{
// One control's rectangle in design units (the 800 x 600 layout), keyed by the component ID that
// OpenEditor::child looks up.
struct Design
{
    const char* id;
    float x, y, width, height;
};

// Every control with a design rectangle of its own, in design units.
const std::vector<Design> designRectangles {
    { "burgerButton", 250, 7, 25, 25 },
    { "savePresetButton", 275, 7, 25, 25 },
    { "presetBox", 300, 7, 200, 25 },
    { "previousPresetButton", 500, 7, 25, 25 },
    { "nextPresetButton", 525, 7, 25, 25 },
    { "aiGenButton", 338.8f, 326.8f, 44.3f, 47.4f },
    { "freezeButton", 416.85f, 326.8f, 44.3f, 47.4f },
    { "stutterTimeFreeSlider", 147.3f, 129.45f, 147.9f, 147.9f },
    { "stutterTimeBpmSlider", 147.3f, 129.45f, 147.9f, 147.9f },
    { "refreshTimeFreeSlider", 508.7f, 129.45f, 147.9f, 147.9f },
    { "refreshTimeBpmSlider", 508.7f, 129.45f, 147.9f, 147.9f },
    { "stutterTimeFreeLabel", 156.85f, 193.6f, 128.8f, 19.6f },
    { "stutterTimeBpmLabel", 156.85f, 193.6f, 128.8f, 19.6f },
    { "refreshTimeFreeLabel", 518.25f, 193.6f, 128.8f, 19.6f },
    { "refreshTimeBpmLabel", 518.25f, 193.6f, 128.8f, 19.6f },
    { "stutterSyncButton", 177.3f, 336, 86.2f, 18 },
    { "refreshSyncButton", 538.7f, 336, 86.2f, 18 },
    { "previousPageButton", 25, 465.35f, 30, 30 },
    { "nextPageButton", 745, 465.35f, 30, 30 },
    { "inputSlider", 103.05f, 564.8f, 129.4f, 8.45f },
    { "mixSlider", 335.3f, 564.8f, 129.4f, 8.45f },
    { "outputSlider", 567.5f, 564.8f, 129.4f, 8.45f },
    { "gearButtons0", 79.5f, 434.2f, 14, 14 },
    { "gearButtons1", 311.4f, 434.2f, 14, 14 },
    { "gearButtons2", 543.3f, 433.45f, 14, 14 },
    { "valueKnobs0", 110.2f, 465.2f, 42.2f, 42.2f },
    { "mixKnobs0", 183.15f, 465.2f, 42.2f, 42.2f },
    { "valueKnobs1", 342.45f, 465.2f, 42.2f, 42.2f },
    { "mixKnobs1", 415.4f, 465.2f, 42.2f, 42.2f },
    { "valueKnobs2", 574.65f, 465.2f, 42.2f, 42.2f },
    { "mixKnobs2", 647.6f, 465.2f, 42.2f, 42.2f },
    { "vuMeters0", 43.05f, 117.35f, 10.15f, 209.85f },
    { "vuMeters2", 734.65f, 117.35f, 10.15f, 209.85f },
};

// The layout's arithmetic, written out again: single-precision products rounded to nearest
// with an exact half going to the even neighbour.
struct Scaled
{
    // The scale is the smaller of the two ratios to 800 x 600, so the whole design fits and keeps
    // its shape. The design's pixel size is the scaled 800 and 600 rounded, and x0 and y0 are half
    // the leftover space, truncated by integer division. At 1600 x 1000: s = min (1.667, 2) =
    // 1.667, designWidth = round (1333.3) = 1333, x0 = 267 / 2 = 133, y0 = 0.
    Scaled (int w, int h) : windowWidth (w)
    {
        s = std::min ((float) h / 600.0f, (float) w / 800.0f);
        designWidth = round (800.0f);
        designHeight = round (600.0f);
        x0 = (w - designWidth) / 2;
        y0 = (h - designHeight) / 2;
    }

    // The product is taken in single precision before rounding, and nearbyint follows the current
    // rounding mode. That is why the test asserts round-to-nearest first. At scale 0.5, 7 gives
    // 3.5, which rounds to 4, and 25 gives 12.5, which rounds to 12.
    int round (float value) const
    {
        const float product = s * value;
        return (int) std::nearbyint (product); // the default mode rounds halves to even
    }

    // Each of the four values is rounded on its own, so the right edge is round (x) + round
    // (width), not round (x + width). The offsets are added after rounding, so they shift whole
    // pixels. nextPresetButton at 400 x 300: 262.5 rounds to 262 and 12.5 to 12, giving { 262, 4,
    // 12, 12 }.
    juce::Rectangle<int> place (float x, float y, float width, float height) const
    {
        return { round (x) + x0, round (y) + y0, round (width), round (height) };
    }

    int windowWidth;
    float s;
    // x0 and y0 are the widths of the left and top letterbox bands.
    int designWidth, designHeight, x0, y0;
};

struct WindowSize
{
    int width, height;
};

// The minimum and maximum sizes, a window too wide at scale 1, and one limited by its height. None
// is taller than 4:3, so y0 is 0 for each.
const std::vector<WindowSize> windowSizes { { 800, 600 }, { 400, 300 }, { 1000, 600 }, { 1600, 1000 }, { 1600, 1200 } };

// Labels traces and failure messages, for example "1600 x 1000".
std::string sizeName (WindowSize size)
{
    return std::to_string (size.width) + " x " + std::to_string (size.height);
}
} // namespace

TEST (EditorLayout, EveryControlLiesOnItsScaledDesignRectangle)
{
    // Scaled::round depends on the current mode. The expected halves, such as 12.5 going to 12,
    // hold only under round-to-nearest.
    ASSERT_EQ (std::fegetround(), FE_TONEAREST);

    // Each size gets a fresh editor opened directly at that size.
    for (const auto size : windowSizes)
    {
        SCOPED_TRACE (sizeName (size));
        OpenEditor open (size.width, size.height);
        const Scaled scaled (size.width, size.height);

        for (const auto& d : designRectangles)
            EXPECT_EQ (open.child (d.id).getBounds(), scaled.place (d.x, d.y, d.width, d.height)) << d.id;

        // The right meter of each pair follows its left one by the rounded gap and width.
        for (const auto& [id, leftX] : { std::pair { "vuMeters1", 43.05f }, std::pair { "vuMeters3", 734.65f } })
        {
            // The x is the sum of separately rounded terms: left x, a 2-unit gap and the width. At
            // 800 x 600 that is 43 + 2 + 10 + 0 = 55. The rest comes from place: 117.35 rounds to
            // 117 and 209.85 to 210.
            const auto expected =
                scaled.place (0, 117.35f, 10.15f, 209.85f)
                    .withX (scaled.round (leftX) + scaled.round (2.0f) + scaled.round (10.15f) + scaled.x0);
            EXPECT_EQ (open.child (id).getBounds(), expected) << id;
        }

        // Value labels and their hover areas, from the pixel bounds of their controls.
        const auto labelHeight = scaled.round (20.0f);
        for (const auto& [slider, label, area] : { std::tuple { "inputSlider", "inputValueLabel", "ioHoverAreas0" },
                                                   std::tuple { "mixSlider", "mixValueLabel", "ioHoverAreas1" },
                                                   std::tuple { "outputSlider", "outputValueLabel", "ioHoverAreas2" } })
        {
            // The expectations build on the slider's actual pixel bounds, not its design
            // rectangle, so any rounding in the slider carries into them.
            const auto b = open.child (slider).getBounds();
            // x is a quarter of the slider's width in from its left, and the width is half the
            // slider's width, both by integer division. The top is a rounded 25 units above the
            // slider. At 1600 x 1000, inputSlider is at x 305 with width 216: 305 + 54 = 359 and
            // 216 / 2 = 108. y is 941 + 0 - 42 = 899, and the height is 33.
            const juce::Rectangle<int> expected { b.getX() + b.getWidth() / 4, b.getY() - scaled.round (25.0f),
                                                  b.getWidth() / 2, labelHeight };
            EXPECT_EQ (open.child (label).getBounds(), expected) << label;
            EXPECT_EQ (open.child (area).getBounds(), expected) << area;
        }

        // This is the rounded design size, and it is what top multiplies by 1.2. It is not the
        // knob's measured height.
        const auto knobSize = scaled.round (42.2f);
        for (int k = 0; k < 3; ++k)
        {
            const auto n = juce::String (k);
            const auto value = open.child ("valueKnobs" + n).getBounds();
            const auto mix = open.child ("mixKnobs" + n).getBounds();
            // The int cast truncates toward zero. At 800 x 600: 465 + 1.2 × 42 = 515.4, which
            // gives 515.
            const auto top = [&] (juce::Rectangle<int> knob)
            { return (int) ((float) knob.getY() + 1.2f * (float) knobSize); };

            // The value label spans from one knob width left of the knob to one width right of its
            // left edge. The mix label starts at the mix knob's left edge. Both are two knob
            // widths wide.
            const juce::Rectangle<int> valueLabel { value.getX() - value.getWidth(), top (value), 2 * value.getWidth(),
                                                    labelHeight };
            const juce::Rectangle<int> mixLabel { mix.getX(), top (mix), 2 * mix.getWidth(), labelHeight };
            EXPECT_EQ (open.child ("valueKnobLabels" + n).getBounds(), valueLabel);
            EXPECT_EQ (open.child ("valueHoverAreas" + n).getBounds(), valueLabel);
            EXPECT_EQ (open.child ("mixKnobLabels" + n).getBounds(), mixLabel);
            EXPECT_EQ (open.child ("mixHoverAreas" + n).getBounds(), mixLabel);
        }

        // The freeze message is centred on the window, not on the design area.
        const auto messageWidth = scaled.round (200.0f);
        // At 1600 x 1000: messageWidth = round (333.3) = 333, x = 800 - 166 = 634, y = round
        // (416.7) + 0 = 417, height = round (50) = 50.
        EXPECT_EQ (open.child ("freezeMessageLabel").getBounds(),
                   juce::Rectangle<int> (size.width / 2 - messageWidth / 2, scaled.round (250.0f) + scaled.y0,
                                         messageWidth, scaled.round (30.0f)));
    }
}

TEST (EditorLayout, WorkedExamples)
{
    struct Case
    {
        WindowSize size;
        const char* id;
        juce::Rectangle<int> bounds;
    };

    // These bounds are worked out by hand, independent of Scaled. At 1600 x 1200, gearButtons2 has
    // 1086.6 → 1087, 866.9 → 867 and 28. At 1000 x 600, nextPageButton has 745 + 100 = 845 and
    // 465.35 → 465.
    const std::vector<Case> cases {
        { { 800, 600 }, "burgerButton", { 250, 7, 25, 25 } },
        { { 800, 600 }, "presetBox", { 300, 7, 200, 25 } },
        { { 800, 600 }, "vuMeters1", { 55, 117, 10, 210 } },
        // Scale 1, the design 100 pixels in from the left.
        { { 1000, 600 }, "burgerButton", { 350, 7, 25, 25 } },
        { { 1000, 600 }, "nextPageButton", { 845, 465, 30, 30 } },
        // Scale 1000 / 600, design 1333 wide and 133 in.
        { { 1600, 1000 }, "burgerButton", { 550, 12, 42, 42 } },
        { { 1600, 1000 }, "presetBox", { 633, 12, 333, 42 } },
        { { 1600, 1000 }, "inputValueLabel", { 359, 899, 108, 33 } },
        { { 1600, 1000 }, "freezeMessageLabel", { 634, 417, 333, 50 } },
        // Scale 0.5: 3.5 and 12.5 go to the even neighbours 4 and 12, 372.5 to 372.
        { { 400, 300 }, "burgerButton", { 125, 4, 12, 12 } },
        { { 400, 300 }, "presetBox", { 150, 4, 100, 12 } },
        { { 400, 300 }, "nextPresetButton", { 262, 4, 12, 12 } },
        { { 400, 300 }, "nextPageButton", { 372, 233, 15, 15 } },
        // Scale 2: 677.6, 653.6, 88.6 and 94.8 rounded.
        { { 1600, 1200 }, "aiGenButton", { 678, 654, 89, 95 } },
        { { 1600, 1200 }, "gearButtons2", { 1087, 867, 28, 28 } },
    };

    // Each case opens its own editor, so no case depends on an earlier resize.
    for (const auto& c : cases)
    {
        OpenEditor open (c.size.width, c.size.height);
        EXPECT_EQ (open.child (c.id).getBounds(), c.bounds) << sizeName (c.size) << " " << c.id;
    }
}

TEST (EditorLayout, ResizeLimitsAndLetterboxing)
{
    OpenEditor open;
    auto* constrainer = open.editor->getConstrainer();
    // Asserted, not expected, because the lines after it dereference the constrainer.
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 400);
    EXPECT_EQ (constrainer->getMinimumHeight(), 300);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1600);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1200);
    // A ratio of 0 fixes no aspect ratio, so any shape within the limits is allowed and the layout
    // letterboxes instead.
    EXPECT_EQ (constrainer->getFixedAspectRatio(), 0.0);
    EXPECT_TRUE (open.editor->isResizable());
    EXPECT_EQ (open.editor->getWidth(), 800);
    EXPECT_EQ (open.editor->getHeight(), 600);

    // A window that is too wide: every control stays inside the centred design area; the popups
    // cover the whole window.
    open.editor->setSize (1000, 600);
    // At 1000 x 600 the scale is 1 and x0 is 100.
    const juce::Rectangle<int> designArea { 100, 0, 800, 600 };
    for (auto* child : open.editor->getChildren())
    {
        // Children whose ID ends in "Popup" must fill the whole window, bands included.
        if (child->getComponentID().endsWith ("Popup"))
        {
            EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (0, 0, 1000, 600)) << child->getComponentID();
        }
        else if (! child->getBounds().isEmpty())
        {
            EXPECT_TRUE (designArea.contains (child->getBounds())) << child->getComponentID();
        }
    }
}

TEST (EditorLayout, FontsFollowTheScale)
{
    for (const auto size : windowSizes)
    {
        SCOPED_TRACE (sizeName (size));
        OpenEditor open (size.width, size.height);
        // This is the same scale formula Scaled uses. Font sizes are expected to be exactly
        // proportional to it, with no rounding to pixels. EXPECT_FLOAT_EQ allows a few ulps.
        const auto s = std::min ((float) size.height / 600.0f, (float) size.width / 800.0f);

        const auto timeFont = open.child<juce::Label> ("stutterTimeBpmLabel").getFont();
        EXPECT_FLOAT_EQ (timeFont.getHeight(), 18.0f * s);
        EXPECT_FLOAT_EQ (timeFont.getExtraKerningFactor(), 0.15f * s);
        EXPECT_EQ (timeFont.getTypefaceName(), getUiTypeface()->getName());

        for (const auto* id : { "inputValueLabel", "mixKnobLabels2" })
        {
            const auto font = open.child<juce::Label> (id).getFont();
            EXPECT_FLOAT_EQ (font.getHeight(), 12.0f * s) << id;
            EXPECT_FALSE (font.isBold()) << id;
        }

        const auto messageFont = open.child<juce::Label> ("freezeMessageLabel").getFont();
        EXPECT_FLOAT_EQ (messageFont.getHeight(), 12.0f * s);
        EXPECT_TRUE (messageFont.isBold());
    }
}
