#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where everything lies on the 800 × 600 design grid, in design units. The editor and the two
// popups place their controls from these rectangles, and the artwork generator draws the faces
// of the skin pages and popup backgrounds under the same rectangles, so every face meets its
// hit area at every window size. The functions turn design rectangles into pixel bounds with
// exactly the rounding each window uses: the editor rounds to nearest (an exact half to even)
// and centres the design in the window, the popups truncate and do not centre.

struct DesignRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float getRight() const noexcept { return x + width; }
    constexpr float getBottom() const noexcept { return y + height; }
    constexpr float getCentreX() const noexcept { return x + width * 0.5f; }
    constexpr float getCentreY() const noexcept { return y + height * 0.5f; }

    juce::Rectangle<float> toRectangle() const noexcept { return { x, y, width, height }; }
};

namespace DesignGrid
{
constexpr float width = 800.0f;
constexpr float height = 600.0f;

// The embedded pictures carry four pixels per design unit: 3200 × 2400.
constexpr int artworkPixelsPerUnit = 4;
constexpr int artworkWidth = 3200;
constexpr int artworkHeight = 2400;
} // namespace DesignGrid

// The editor's main page.
namespace MainPageLayout
{
// Preset bar, left to right.
constexpr DesignRect burgerButton { 250.0f, 7.0f, 25.0f, 25.0f };
constexpr DesignRect savePresetButton { 275.0f, 7.0f, 25.0f, 25.0f };
constexpr DesignRect presetBox { 300.0f, 7.0f, 200.0f, 25.0f };
constexpr DesignRect previousPresetButton { 500.0f, 7.0f, 25.0f, 25.0f };
constexpr DesignRect nextPresetButton { 525.0f, 7.0f, 25.0f, 25.0f };

constexpr DesignRect aiGenButton { 338.8f, 326.8f, 44.3f, 47.4f };
constexpr DesignRect freezeButton { 416.85f, 326.8f, 44.3f, 47.4f };

// Each pair of time knobs (milliseconds and note division) shares one place, as do their texts.
constexpr DesignRect stutterTimeKnob { 147.3f, 129.45f, 147.9f, 147.9f };
constexpr DesignRect refreshTimeKnob { 508.7f, 129.45f, 147.9f, 147.9f };
constexpr DesignRect stutterTimeLabel { 156.85f, 193.6f, 128.8f, 19.6f };
constexpr DesignRect refreshTimeLabel { 518.25f, 193.6f, 128.8f, 19.6f };

constexpr DesignRect stutterSyncButton { 177.3f, 336.0f, 86.2f, 18.0f };
constexpr DesignRect refreshSyncButton { 538.7f, 336.0f, 86.2f, 18.0f };

constexpr DesignRect previousPageButton { 25.0f, 465.35f, 30.0f, 30.0f };
constexpr DesignRect nextPageButton { 745.0f, 465.35f, 30.0f, 30.0f };

constexpr DesignRect inputSlider { 103.05f, 564.8f, 129.4f, 8.45f };
constexpr DesignRect mixSlider { 335.3f, 564.8f, 129.4f, 8.45f };
constexpr DesignRect outputSlider { 567.5f, 564.8f, 129.4f, 8.45f };

// Per module slot, left to right. Slot 2's gear sits 0.75 units higher than the other two.
constexpr int numSlots = 3;
constexpr std::array<DesignRect, numSlots> gearButtons {
    { { 79.5f, 434.2f, 14.0f, 14.0f }, { 311.4f, 434.2f, 14.0f, 14.0f }, { 543.3f, 433.45f, 14.0f, 14.0f } }
};
constexpr std::array<DesignRect, numSlots> valueKnobs {
    { { 110.2f, 465.2f, 42.2f, 42.2f }, { 342.45f, 465.2f, 42.2f, 42.2f }, { 574.65f, 465.2f, 42.2f, 42.2f } }
};
constexpr std::array<DesignRect, numSlots> mixKnobs {
    { { 183.15f, 465.2f, 42.2f, 42.2f }, { 415.4f, 465.2f, 42.2f, 42.2f }, { 647.6f, 465.2f, 42.2f, 42.2f } }
};

// Level meters in the editor's order: input left, input right, output left, output right. The
// right meter of each pair follows its left one by the pair gap; its pixel place comes from
// EditorArea::placeMeter, which rounds each term separately. The x given here for the right
// meters is that place at scale 1.
constexpr int numMeters = 4;
constexpr float meterPairGap = 2.0f;
constexpr float meterWidth = 10.15f;
constexpr std::array<DesignRect, numMeters> vuMeters { { { 43.05f, 117.35f, meterWidth, 209.85f },
                                                         { 55.2f, 117.35f, meterWidth, 209.85f },
                                                         { 734.65f, 117.35f, meterWidth, 209.85f },
                                                         { 746.8f, 117.35f, meterWidth, 209.85f } } };

// The two progress bars at full length: the position in the slice and in the refresh cycle.
constexpr DesignRect stutterProgressBar { 152.7f, 372.25f, 137.2f, 5.85f };
constexpr DesignRect refreshProgressBar { 514.05f, 372.25f, 137.2f, 5.85f };

// The freeze message, centred on the window horizontally (here: on the design width).
constexpr DesignRect freezeMessage { 300.0f, 250.0f, 200.0f, 30.0f };

// The value labels of the I/O sliders and the slot knobs are placed from their control's pixel
// bounds (ioValueLabelBounds, slotValueLabelBounds, slotMixLabelBounds below). These give the
// same places at scale 1 in design units: an I/O label is centred above its slider, half as
// wide; a slot knob's label lies under it, two knobs wide, ending at the knob's right edge for
// the value knob and starting at the knob's left edge for the mix knob.
constexpr float valueLabelHeight = 20.0f;
constexpr float ioValueLabelRise = 25.0f;
constexpr float slotKnobSize = 42.2f;
constexpr float slotLabelDrop = 1.2f * slotKnobSize;

constexpr DesignRect ioValueLabel (DesignRect slider) noexcept
{
    return { slider.x + slider.width / 4.0f, slider.y - ioValueLabelRise, slider.width / 2.0f, valueLabelHeight };
}

constexpr DesignRect slotValueLabel (DesignRect valueKnob) noexcept
{
    return { valueKnob.x - valueKnob.width, valueKnob.y + slotLabelDrop, 2.0f * valueKnob.width, valueLabelHeight };
}

constexpr DesignRect slotMixLabel (DesignRect mixKnob) noexcept
{
    return { mixKnob.x, mixKnob.y + slotLabelDrop, 2.0f * mixKnob.width, valueLabelHeight };
}

// The rotary knobs sweep the framework's default arc: from 1.2 π to 2.8 π radians, clockwise
// from twelve o'clock. The faces' scales are drawn over the same arc.
constexpr float rotaryStartAngle = juce::MathConstants<float>::pi * 1.2f;
constexpr float rotaryEndAngle = juce::MathConstants<float>::pi * 2.8f;
} // namespace MainPageLayout

// Where the design lies in an editor window of a given size: scale s = min(h / 600, w / 800),
// the design area (800 s × 600 s, each rounded) centred, the rest of the window left empty.
struct EditorArea
{
    float scale = 1.0f;
    int x = 0;
    int y = 0;
    int width = 800;
    int height = 600;

    static EditorArea forWindow (int windowWidth, int windowHeight) noexcept;

    // A control's pixel bounds: each of s × X, s × Y, s × W, s × H formed in single precision
    // and rounded to nearest (an exact half to even), the origin offset added to x and y.
    juce::Rectangle<int> place (DesignRect rect) const noexcept;

    // Meter i in vuMeters order. A right meter's x is the left meter's rounded x plus the
    // rounded gap plus the rounded meter width, so the pair keeps its gap at every scale.
    juce::Rectangle<int> placeMeter (int index) const noexcept;

    // The white part of a progress bar for a progress of 0 to 1 (clamped), unrounded.
    juce::Rectangle<float> progressBarFill (DesignRect bar, float progress) const noexcept;

    // The freeze message: centred on the window (not the design area) horizontally.
    juce::Rectangle<int> freezeMessageBounds (int windowWidth) const noexcept;
};

// The value label of an I/O slider from the slider's pixel bounds: a quarter of the way in,
// half as wide, 25 s above it and 20 s high (integer halves and quarters).
juce::Rectangle<int> ioValueLabelBounds (juce::Rectangle<int> sliderBounds, float scale) noexcept;

// The value label of a slot's value knob, and of its mix knob, from the knob's pixel bounds.
juce::Rectangle<int> slotValueLabelBounds (juce::Rectangle<int> knobBounds, float scale) noexcept;
juce::Rectangle<int> slotMixLabelBounds (juce::Rectangle<int> knobBounds, float scale) noexcept;

// The popups cover the whole editor window and lay out on the design grid scaled by
// min(h / 600, w / 800), each coordinate truncated, without the editor's centring offset.
float popupScale (int windowWidth, int windowHeight) noexcept;
juce::Rectangle<int> placeOnPopup (DesignRect rect, float scale) noexcept;

// The module settings popup: a title, a close area, and up to six rows of caption, control and
// value text. Its row block is centred on the window by pixel arithmetic with two fixed pixel
// gaps (10 between caption and control, 20 in all around the control), so at scales other than
// 1 the columns drift by a few units from their design places; the artwork's row frames leave
// room for that.
namespace ModulePopupLayout
{
constexpr DesignRect titleLabel { 275.0f, 150.0f, 250.0f, 24.0f };
constexpr DesignRect closeButton { 600.0f, 150.0f, 25.0f, 25.0f };

constexpr int maxRows = 6;
constexpr float firstRowY = 190.0f;
constexpr float rowHeight = 30.0f;
constexpr float rowStep = 35.0f;
constexpr float labelWidth = 120.0f;
constexpr float controlWidth = 180.0f;
constexpr int captionGapPixels = 10;
constexpr int valueGapPixels = 20;

struct RowDesign
{
    DesignRect caption;
    DesignRect control;
    DesignRect value;
};

// Row i's three places in an 800 × 600 window (scale 1), in design units.
RowDesign rowDesign (int row) noexcept;

struct RowBounds
{
    juce::Rectangle<int> caption;
    juce::Rectangle<int> control;
    juce::Rectangle<int> value;
};

// The row layout numbers for a popup of the given pixel size, each product truncated.
struct Metrics
{
    float scale = 1.0f;
    int y0 = 0;
    int rowHeight = 0;
    int rowStep = 0;
    int labelWidth = 0;
    int controlWidth = 0;
    int labelX = 0;
    int controlX = 0;
    int valueX = 0;

    static Metrics forSize (int width, int height) noexcept;
    RowBounds row (int index) const noexcept;
};
} // namespace ModulePopupLayout

// The AI GEN popup; each child is placed with placeOnPopup.
namespace AiGenPopupLayout
{
constexpr DesignRect closeButton { 600.0f, 125.0f, 25.0f, 25.0f };
constexpr DesignRect descriptionEditor { 175.0f, 180.0f, 450.0f, 150.0f };
constexpr DesignRect generateButton { 340.0f, 345.0f, 120.0f, 30.0f };
constexpr DesignRect resultLabel { 175.0f, 385.0f, 450.0f, 100.0f };
constexpr DesignRect statusLabel { 250.0f, 350.0f, 300.0f, 30.0f };
} // namespace AiGenPopupLayout
