/*
 * Turns rectangles on the 800 × 600 design grid into pixel bounds for the editor window and its
 * popups. EditorArea::forWindow fixes one scale and centring offset, and place, placeMeter,
 * progressBarFill and freezeMessageBounds all build on that area; the free label functions instead
 * start from a control's pixel bounds that place has already produced. Popups share the same scale
 * formula but truncate each product and add no offset. ModulePopupLayout::Metrics computes the
 * popup's row columns in pixels, and rowDesign runs it at design size to read those columns back
 * in design units.
 */
#include "editor/DesignLayout.h"

namespace
{
// s × v in single precision, rounded to nearest with an exact half going to the even
// neighbour, as the framework's roundToInt does.
int scaledRounded (float scale, float value) noexcept
{
    const float product = scale * value;
    return juce::roundToInt (product);
}

// s × v in single precision, cut toward zero.
int scaledTruncated (float scale, float value) noexcept
{
    const float product = scale * value;
    return static_cast<int> (product);
}
} // namespace

EditorArea EditorArea::forWindow (int windowWidth, int windowHeight) noexcept
{
    EditorArea area;
    // The smaller ratio wins, so the whole design fits and one axis is letterboxed. Example: a
    // 1000 × 600 window gives min(1.0, 1.25) = 1, an 800 × 600 area, x = (1000 − 800) / 2 = 100
    // and y = 0.
    area.scale = juce::jmin (static_cast<float> (windowHeight) / DesignGrid::height,
                             static_cast<float> (windowWidth) / DesignGrid::width);
    area.width = scaledRounded (area.scale, DesignGrid::width);
    area.height = scaledRounded (area.scale, DesignGrid::height);
    // Integer halving puts an odd leftover pixel on the right or bottom side.
    area.x = (windowWidth - area.width) / 2;
    area.y = (windowHeight - area.height) / 2;
    return area;
}

juce::Rectangle<int> EditorArea::place (DesignRect rect) const noexcept
{
    // Each term is rounded on its own, so the right edge can differ by a pixel from rounding x +
    // width in one step.
    return { scaledRounded (scale, rect.x) + x, scaledRounded (scale, rect.y) + y, scaledRounded (scale, rect.width),
             scaledRounded (scale, rect.height) };
}

juce::Rectangle<int> EditorArea::placeMeter (int index) const noexcept
{
    // Out-of-range indices are pulled into 0..3, so −1 places meter 0 and 7 places meter 3.
    const int clamped = juce::jlimit (0, MainPageLayout::numMeters - 1, index);
    // Odd indices 1 and 3 are the right meters; because of this, clamped − 1 is always 0 or 2 and
    // never negative.
    const bool isRightMeter = (clamped % 2) == 1;

    if (! isRightMeter)
        return place (MainPageLayout::vuMeters[static_cast<size_t> (clamped)]);

    const auto& leftMeter = MainPageLayout::vuMeters[static_cast<size_t> (clamped - 1)];
    auto bounds = place (MainPageLayout::vuMeters[static_cast<size_t> (clamped)]);
    // At scale 1 this gives 43 + 2 + 10 = 55 for meter 1, whatever x is stored for it in vuMeters;
    // only the y, width and height of the right meter's own rectangle are used.
    const int rightX = scaledRounded (scale, leftMeter.x) + scaledRounded (scale, MainPageLayout::meterPairGap) +
                       scaledRounded (scale, MainPageLayout::meterWidth) + x;
    return bounds.withX (rightX);
}

juce::Rectangle<float> EditorArea::progressBarFill (DesignRect bar, float progress) const noexcept
{
    // Example: 0.5 on a bar 137.2 units wide at scale 1 gives a fill 68.6 pixels wide; values
    // above 1 draw the full bar and negative values draw a zero-width fill.
    const float clamped = juce::jlimit (0.0f, 1.0f, progress);
    return { static_cast<float> (x) + bar.x * scale, static_cast<float> (y) + bar.y * scale,
             bar.width * scale * clamped, bar.height * scale };
}

juce::Rectangle<int> EditorArea::freezeMessageBounds (int windowWidth) const noexcept
{
    const auto& message = MainPageLayout::freezeMessage;
    const int messageWidth = scaledRounded (scale, message.width);
    // Example: a 1000-pixel window at scale 1 gives width 200 and x = 500 − 100 = 400; message.x
    // is never read.
    return { windowWidth / 2 - messageWidth / 2, scaledRounded (scale, message.y) + y, messageWidth,
             scaledRounded (scale, message.height) };
}

juce::Rectangle<int> ioValueLabelBounds (juce::Rectangle<int> sliderBounds, float scale) noexcept
{
    // Integer quarter and half of the pixel width: a 129-pixel slider gives x + 32 and a width of
    // 64.
    return { sliderBounds.getX() + sliderBounds.getWidth() / 4,
             sliderBounds.getY() - scaledRounded (scale, MainPageLayout::ioValueLabelRise), sliderBounds.getWidth() / 2,
             scaledRounded (scale, MainPageLayout::valueLabelHeight) };
}

namespace
{
// The top of a slot knob's value labels: the knob's y plus 1.2 rounded knob sizes, summed in
// single precision and cut toward zero.
int slotLabelTop (juce::Rectangle<int> knobBounds, float scale) noexcept
{
    const int size = scaledRounded (scale, MainPageLayout::slotKnobSize);
    // At scale 1 the size is 42, so a knob at y = 465 gives 465 + 50.4 = 515.4, cut to 515.
    const float top = static_cast<float> (knobBounds.getY()) + 1.2f * static_cast<float> (size);
    return static_cast<int> (top);
}
} // namespace

juce::Rectangle<int> slotValueLabelBounds (juce::Rectangle<int> knobBounds, float scale) noexcept
{
    // Starting one knob width to the left and two widths wide, the label ends at the knob's right
    // edge.
    return { knobBounds.getX() - knobBounds.getWidth(), slotLabelTop (knobBounds, scale), 2 * knobBounds.getWidth(),
             scaledRounded (scale, MainPageLayout::valueLabelHeight) };
}

juce::Rectangle<int> slotMixLabelBounds (juce::Rectangle<int> knobBounds, float scale) noexcept
{
    return { knobBounds.getX(), slotLabelTop (knobBounds, scale), 2 * knobBounds.getWidth(),
             scaledRounded (scale, MainPageLayout::valueLabelHeight) };
}

float popupScale (int windowWidth, int windowHeight) noexcept
{
    // The same formula as EditorArea::forWindow, so a popup and the editor behind it share one
    // scale.
    return juce::jmin (static_cast<float> (windowHeight) / DesignGrid::height,
                       static_cast<float> (windowWidth) / DesignGrid::width);
}

juce::Rectangle<int> placeOnPopup (DesignRect rect, float scale) noexcept
{
    return { scaledTruncated (scale, rect.x), scaledTruncated (scale, rect.y), scaledTruncated (scale, rect.width),
             scaledTruncated (scale, rect.height) };
}

namespace ModulePopupLayout
{
RowDesign rowDesign (int row) noexcept
{
    // Running the pixel layout at scale 1 makes each integer equal a design unit, so the design
    // places include the fixed pixel gaps.
    const auto metrics = Metrics::forSize (static_cast<int> (DesignGrid::width), static_cast<int> (DesignGrid::height));
    const auto bounds = metrics.row (row);
    const auto toDesign = [] (juce::Rectangle<int> r)
    {
        return DesignRect { static_cast<float> (r.getX()), static_cast<float> (r.getY()),
                            static_cast<float> (r.getWidth()), static_cast<float> (r.getHeight()) };
    };
    return { toDesign (bounds.caption), toDesign (bounds.control), toDesign (bounds.value) };
}

Metrics Metrics::forSize (int width, int height) noexcept
{
    Metrics m;
    m.scale = popupScale (width, height);
    m.y0 = scaledTruncated (m.scale, firstRowY);
    m.rowHeight = scaledTruncated (m.scale, ModulePopupLayout::rowHeight);
    m.rowStep = scaledTruncated (m.scale, ModulePopupLayout::rowStep);
    m.labelWidth = scaledTruncated (m.scale, ModulePopupLayout::labelWidth);
    m.controlWidth = scaledTruncated (m.scale, ModulePopupLayout::controlWidth);
    // At 800 wide: labelX = (800 − 240 − 20 − 180) / 2 = 180, controlX = 180 + 120 + 10 = 310 and
    // valueX = 180 + 120 + 180 + 20 = 500, which leaves 10 pixels on each side of the control.
    m.labelX = (width - 2 * m.labelWidth - valueGapPixels - m.controlWidth) / 2;
    m.controlX = m.labelX + m.labelWidth + captionGapPixels;
    m.valueX = m.labelX + m.labelWidth + m.controlWidth + valueGapPixels;
    return m;
}

RowBounds Metrics::row (int index) const noexcept
{
    // The index is not clamped: row 0 starts at y0 (190 at scale 1), and each further row adds
    // rowStep (35).
    const int top = y0 + index * rowStep;
    return { { labelX, top, labelWidth, rowHeight },
             { controlX, top, controlWidth, rowHeight },
             { valueX, top, labelWidth, rowHeight } };
}
} // namespace ModulePopupLayout
