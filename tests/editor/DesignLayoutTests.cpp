/*
 * Checks the editor's geometry in two stages: fixed design-space rectangles first, then their
 * conversion to integer pixels for particular window sizes. The design-space rectangles come from
 * MainPageLayout, ModulePopupLayout and AiGenPopupLayout. EditorArea::forWindow gives a scale and
 * an offset. Its place, placeMeter, freezeMessageBounds and progressBarFill helpers apply them,
 * and place's results feed ioValueLabelBounds and the slot label helpers. The window cases imply
 * an 800 × 600 design, scaled by the smaller ratio and centred along the spare axis. Popup metrics
 * and placeOnPopup truncate instead of rounding, and only the module popup's rows take a
 * horizontal offset.
 */
#include "editor/DesignLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One expected design rectangle: the float rectangle under test, its expected x, y, width and
// height, and a name for failure messages.
struct NamedRect
{
    std::string name;
    DesignRect actual;
    float x, y, width, height;
};

// Compares each case field by field with EXPECT_FLOAT_EQ, which allows only a few units in the
// last place, so design values must match to float precision and are never rounded here.
void expectRects (const std::vector<NamedRect>& cases)
{
    for (const auto& c : cases)
    {
        // Many rectangles share one test, so the trace names the entry that failed.
        SCOPED_TRACE (c.name);
        EXPECT_FLOAT_EQ (c.actual.x, c.x);
        EXPECT_FLOAT_EQ (c.actual.y, c.y);
        EXPECT_FLOAT_EQ (c.actual.width, c.width);
        EXPECT_FLOAT_EQ (c.actual.height, c.height);
    }
}

// An integer pixel rectangle and its expected value, compared whole.
struct PixelCase
{
    std::string name;
    juce::Rectangle<int> actual;
    juce::Rectangle<int> expected;
};

// Relies on juce::Rectangle equality, so one mismatched field fails the case, and the streamed
// name tells which.
void expectPixels (const std::vector<PixelCase>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected) << c.name;
}
} // namespace

// The main page's design rectangles, as the editor's layout places its controls.
TEST (DesignLayout, MainPageRectanglesAreTheEditorsDesignPlaces)
{
    using namespace MainPageLayout;
    // All numbers are design units at scale 1. The top bar packs edge to edge at y 7: 250 + 25 =
    // 275, 275 + 25 = 300, 300 + 200 = 500, 500 + 25 = 525. The left-hand controls mirror the
    // right-hand ones, 361.4 apart in x (147.3 to 508.7).
    expectRects ({
        { "burgerButton", burgerButton, 250, 7, 25, 25 },
        { "savePresetButton", savePresetButton, 275, 7, 25, 25 },
        { "presetBox", presetBox, 300, 7, 200, 25 },
        { "previousPresetButton", previousPresetButton, 500, 7, 25, 25 },
        { "nextPresetButton", nextPresetButton, 525, 7, 25, 25 },
        { "aiGenButton", aiGenButton, 338.8f, 326.8f, 44.3f, 47.4f },
        { "freezeButton", freezeButton, 416.85f, 326.8f, 44.3f, 47.4f },
        { "stutterTimeKnob", stutterTimeKnob, 147.3f, 129.45f, 147.9f, 147.9f },
        { "refreshTimeKnob", refreshTimeKnob, 508.7f, 129.45f, 147.9f, 147.9f },
        { "stutterTimeLabel", stutterTimeLabel, 156.85f, 193.6f, 128.8f, 19.6f },
        { "refreshTimeLabel", refreshTimeLabel, 518.25f, 193.6f, 128.8f, 19.6f },
        { "stutterSyncButton", stutterSyncButton, 177.3f, 336, 86.2f, 18 },
        { "refreshSyncButton", refreshSyncButton, 538.7f, 336, 86.2f, 18 },
        { "previousPageButton", previousPageButton, 25, 465.35f, 30, 30 },
        { "nextPageButton", nextPageButton, 745, 465.35f, 30, 30 },
        { "inputSlider", inputSlider, 103.05f, 564.8f, 129.4f, 8.45f },
        { "mixSlider", mixSlider, 335.3f, 564.8f, 129.4f, 8.45f },
        { "outputSlider", outputSlider, 567.5f, 564.8f, 129.4f, 8.45f },
        { "gearButtons[0]", gearButtons[0], 79.5f, 434.2f, 14, 14 },
        { "gearButtons[1]", gearButtons[1], 311.4f, 434.2f, 14, 14 },
        { "gearButtons[2]", gearButtons[2], 543.3f, 433.45f, 14, 14 },
        { "valueKnobs[0]", valueKnobs[0], 110.2f, 465.2f, 42.2f, 42.2f },
        { "mixKnobs[0]", mixKnobs[0], 183.15f, 465.2f, 42.2f, 42.2f },
        { "valueKnobs[1]", valueKnobs[1], 342.45f, 465.2f, 42.2f, 42.2f },
        { "mixKnobs[1]", mixKnobs[1], 415.4f, 465.2f, 42.2f, 42.2f },
        { "valueKnobs[2]", valueKnobs[2], 574.65f, 465.2f, 42.2f, 42.2f },
        { "mixKnobs[2]", mixKnobs[2], 647.6f, 465.2f, 42.2f, 42.2f },
        { "vuMeters[0]", vuMeters[0], 43.05f, 117.35f, 10.15f, 209.85f },
        { "vuMeters[1]", vuMeters[1], 55.2f, 117.35f, 10.15f, 209.85f },
        { "vuMeters[2]", vuMeters[2], 734.65f, 117.35f, 10.15f, 209.85f },
        { "vuMeters[3]", vuMeters[3], 746.8f, 117.35f, 10.15f, 209.85f },
        { "stutterProgressBar", stutterProgressBar, 152.7f, 372.25f, 137.2f, 5.85f },
        { "refreshProgressBar", refreshProgressBar, 514.05f, 372.25f, 137.2f, 5.85f },
        { "freezeMessage", freezeMessage, 300, 250, 200, 30 },
        // Value labels: a quarter in, half as wide, 25 above an I/O slider; under a slot knob
        // at 1.2 knob sizes, two knobs wide, ending at the value knob's right edge and starting
        // at the mix knob's left edge.
        { "input value label", ioValueLabel (inputSlider), 103.05f + 32.35f, 539.8f, 64.7f, 20 },
        { "slot 0 value label", slotValueLabel (valueKnobs[0]), 68.0f, 465.2f + 50.64f, 84.4f, 20 },
        { "slot 0 mix label", slotMixLabel (mixKnobs[0]), 183.15f, 465.2f + 50.64f, 84.4f, 20 },
    });
}

// Both popups' fixed rectangles, plus ModulePopupLayout::rowDesign, which builds a row from its
// index; row 5's caption sits at 190 + 5 × 35 = 365.
TEST (DesignLayout, PopupRectanglesAreThePopupsDesignPlaces)
{
    expectRects ({
        { "module title", ModulePopupLayout::titleLabel, 275, 150, 250, 24 },
        { "module close", ModulePopupLayout::closeButton, 600, 150, 25, 25 },
        { "AI GEN close", AiGenPopupLayout::closeButton, 600, 125, 25, 25 },
        { "description", AiGenPopupLayout::descriptionEditor, 175, 180, 450, 150 },
        { "generate", AiGenPopupLayout::generateButton, 340, 345, 120, 30 },
        { "result", AiGenPopupLayout::resultLabel, 175, 385, 450, 100 },
        { "status", AiGenPopupLayout::statusLabel, 250, 350, 300, 30 },
        // Rows at scale 1: caption at x 180, control at 310, value text at 500, 30 high, 35 apart.
        { "row 0 caption", ModulePopupLayout::rowDesign (0).caption, 180, 190, 120, 30 },
        { "row 0 control", ModulePopupLayout::rowDesign (0).control, 310, 190, 180, 30 },
        { "row 0 value", ModulePopupLayout::rowDesign (0).value, 500, 190, 120, 30 },
        { "row 5 caption", ModulePopupLayout::rowDesign (5).caption, 180, 365, 120, 30 },
    });
}

// The scale is the smaller of w / 800 and h / 600. The scaled design is centred along the axis
// with room to spare.
TEST (DesignLayout, EditorAreaScalesAndCentresTheDesign)
{
    struct Case
    {
        int w, h;
        float scale;
        int x, y, width, height;
    };

    // Worked case 1600 × 1000: scale min(2, 1.667) = 1.667, width 800 × 1.667 = 1333. The spare
    // 267 pixels halve down to x 133. Case 800 × 1000 keeps scale 1 and centres vertically: (1000
    // − 600) / 2 = 200.
    for (const auto& c : std::vector<Case> { { 800, 600, 1.0f, 0, 0, 800, 600 },
                                             { 400, 300, 0.5f, 0, 0, 400, 300 },
                                             { 1000, 600, 1.0f, 100, 0, 800, 600 },
                                             { 1600, 1000, 1000.0f / 600.0f, 133, 0, 1333, 1000 },
                                             { 1600, 1200, 2.0f, 0, 0, 1600, 1200 },
                                             { 800, 1000, 1.0f, 0, 200, 800, 600 } })
    {
        SCOPED_TRACE (std::to_string (c.w) + " x " + std::to_string (c.h));
        const auto area = EditorArea::forWindow (c.w, c.h);
        // The scale is a float ratio, compared within float precision; the area fields are whole
        // pixels.
        EXPECT_FLOAT_EQ (area.scale, c.scale);
        EXPECT_EQ (area.x, c.x);
        EXPECT_EQ (area.y, c.y);
        EXPECT_EQ (area.width, c.width);
        EXPECT_EQ (area.height, c.height);
    }
}

// place scales a design rectangle and adds the area's offset. Each field then rounds to the
// nearest integer, with halves going to the even one.
TEST (DesignLayout, EditorPlacesControlsWithRoundingToNearestEven)
{
    using namespace MainPageLayout;
    const auto at800 = EditorArea::forWindow (800, 600);
    const auto at400 = EditorArea::forWindow (400, 300);
    const auto at1000 = EditorArea::forWindow (1000, 600);
    // Scale 1000 / 600 with x offset 133, so burger x = 133 + 250 × 1.667 = 549.7, which rounds to
    // 550; its size 41.7 rounds to 42.
    const auto at1600 = EditorArea::forWindow (1600, 1000);

    // Input value label at 1600 × 1000: the slider places at (305, 941, 216, 14). The label is
    // then x 305 + 216 / 4 = 359, width 216 / 2 = 108, y 941 − 25 × 1.667 = 899.3 → 899, height 20
    // × 1.667 → 33. freezeMessageBounds centres in the given width: width 200 × 1.667 → 333, x
    // (1600 − 333) / 2 = 633.5 → 634.
    expectPixels ({
        { "800: burger", at800.place (burgerButton), { 250, 7, 25, 25 } },
        { "800: preset box", at800.place (presetBox), { 300, 7, 200, 25 } },
        // 3.5 and 12.5 go to the even neighbours 4 and 12.
        { "400: burger", at400.place (burgerButton), { 125, 4, 12, 12 } },
        { "400: preset box", at400.place (presetBox), { 150, 4, 100, 12 } },
        { "1000: burger", at1000.place (burgerButton), { 350, 7, 25, 25 } },
        { "1600x1000: burger", at1600.place (burgerButton), { 550, 12, 42, 42 } },
        { "1600x1000: preset box", at1600.place (presetBox), { 633, 12, 333, 42 } },
        { "1600x1000: input value label",
          ioValueLabelBounds (at1600.place (inputSlider), at1600.scale),
          { 359, 899, 108, 33 } },
        { "1600x1000: freeze message", at1600.freezeMessageBounds (1600), { 634, 417, 333, 50 } },
        { "1000: freeze message", at1000.freezeMessageBounds (1000), { 400, 250, 200, 30 } },
        // Right meters: left x + gap + width, each rounded by itself.
        { "800: input right meter", at800.placeMeter (1), { 43 + 2 + 10, 117, 10, 210 } },
        { "800: output right meter", at800.placeMeter (3), { 735 + 2 + 10, 117, 10, 210 } },
        { "400: input right meter", at400.placeMeter (1), { 22 + 1 + 5, 59, 5, 105 } },
        { "1000: output left meter", at1000.placeMeter (2), { 835, 117, 10, 210 } },
        // Slot labels: knob (110, 465, 42, 42) at scale 1; top 465 + 1.2 × 42 = 515.4 → 515.
        { "800: slot 0 value label", slotValueLabelBounds (at800.place (valueKnobs[0]), 1.0f), { 68, 515, 84, 20 } },
        { "800: slot 0 mix label", slotMixLabelBounds (at800.place (mixKnobs[0]), 1.0f), { 183, 515, 84, 20 } },
        // At scale 0.5 the knob is (55, 233, 21, 21) and the size 21: top 233 + 25.2 → 258.
        { "400: slot 0 value label", slotValueLabelBounds (at400.place (valueKnobs[0]), 0.5f), { 34, 258, 42, 10 } },
    });
}

// progressBarFill returns a float rectangle with no rounding: the bar's left, top and height, with
// its width times the clamped fraction.
TEST (DesignLayout, ProgressBarsFillFromTheirLeftEdgeClamped)
{
    const auto at800 = EditorArea::forWindow (800, 600);
    const auto at1000 = EditorArea::forWindow (1000, 600);
    // At scale 1, 0.5 of the 137.2-wide stutter bar is 68.6.
    const auto half = at800.progressBarFill (MainPageLayout::stutterProgressBar, 0.5f);
    EXPECT_FLOAT_EQ (half.getX(), 152.7f);
    EXPECT_FLOAT_EQ (half.getY(), 372.25f);
    EXPECT_FLOAT_EQ (half.getWidth(), 68.6f);
    EXPECT_FLOAT_EQ (half.getHeight(), 5.85f);

    // A fraction below 0 clamps to an empty fill and one above 1 to the full 137.2, so a fill
    // never grows past the bar.
    EXPECT_FLOAT_EQ (at800.progressBarFill (MainPageLayout::refreshProgressBar, -0.5f).getWidth(), 0.0f);
    EXPECT_FLOAT_EQ (at800.progressBarFill (MainPageLayout::refreshProgressBar, 1.5f).getWidth(), 137.2f);
    // The 1000-wide window's 100-pixel offset carries into the fill: 514.05 + 100.
    EXPECT_FLOAT_EQ (at1000.progressBarFill (MainPageLayout::refreshProgressBar, 1.0f).getX(), 614.05f);
}

// ModulePopupLayout::Metrics::forSize scales the row geometry, and each scaled value is truncated,
// not rounded. At 400 × 300, the row step of 35 × 0.5 = 17.5 becomes 17 and y0 190 × 0.5 becomes
// 95.
TEST (DesignLayout, PopupsTruncateWithoutCentring)
{
    struct Case
    {
        int w, h;
        int y0, rowHeight, rowStep, labelWidth, controlWidth, labelX, controlX, valueX;
    };

    // The columns: caption at labelX, control at controlX, value text at valueX, each row
    // rowHeight high.
    for (const auto& c : std::vector<Case> { { 800, 600, 190, 30, 35, 120, 180, 180, 310, 500 },
                                             { 400, 300, 95, 15, 17, 60, 90, 85, 155, 255 },
                                             // Wider than 4:3: the rows centre on the window.
                                             { 1000, 600, 190, 30, 35, 120, 180, 280, 410, 600 } })
    {
        SCOPED_TRACE (std::to_string (c.w) + " x " + std::to_string (c.h));
        const auto m = ModulePopupLayout::Metrics::forSize (c.w, c.h);
        EXPECT_EQ (m.y0, c.y0);
        EXPECT_EQ (m.rowHeight, c.rowHeight);
        EXPECT_EQ (m.rowStep, c.rowStep);
        EXPECT_EQ (m.labelWidth, c.labelWidth);
        EXPECT_EQ (m.controlWidth, c.controlWidth);
        EXPECT_EQ (m.labelX, c.labelX);
        EXPECT_EQ (m.controlX, c.controlX);
        EXPECT_EQ (m.valueX, c.valueX);
    }

    // Row 2 at half scale starts at y0 + 2 × rowStep = 95 + 34 = 129.
    const auto small = ModulePopupLayout::Metrics::forSize (400, 300);
    // placeOnPopup truncates as well: 175 × 0.5 = 87.5 gives 87, where place's round-to-even would
    // give 88, and 345 × 0.5 = 172.5 gives 172. At 1000 × 600 the close button keeps its design
    // place with no 100-pixel offset, unlike the module rows above.
    expectPixels ({
        { "400: row 2 caption", small.row (2).caption, { 85, 129, 60, 15 } },
        { "400: row 2 control", small.row (2).control, { 155, 129, 90, 15 } },
        { "400: row 2 value", small.row (2).value, { 255, 129, 60, 15 } },
        { "800: description",
          placeOnPopup (AiGenPopupLayout::descriptionEditor, popupScale (800, 600)),
          { 175, 180, 450, 150 } },
        { "800: generate",
          placeOnPopup (AiGenPopupLayout::generateButton, popupScale (800, 600)),
          { 340, 345, 120, 30 } },
        { "400: description",
          placeOnPopup (AiGenPopupLayout::descriptionEditor, popupScale (400, 300)),
          { 87, 90, 225, 75 } },
        { "400: generate",
          placeOnPopup (AiGenPopupLayout::generateButton, popupScale (400, 300)),
          { 170, 172, 60, 15 } },
        { "1000x600: module close",
          placeOnPopup (ModulePopupLayout::closeButton, popupScale (1000, 600)),
          { 600, 150, 25, 25 } },
    });
}
