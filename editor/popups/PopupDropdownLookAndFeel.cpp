/*
 * Draws the module popup's choice boxes and their menus in place of LookAndFeel_V4's own drawing.
 * The constructor sets the colour ids that the menu background, the items and the box read back
 * through findColour, so a later setColour on one of those ids shows at the next paint. The menu
 * frame and the item tick use a fixed colour instead. Both font overrides size their text from the
 * public scale field times one base height, so box and menu text always match.
 */
#include "editor/popups/PopupDropdownLookAndFeel.h"

namespace
{
// Text height at scale 1; at scale 1.5 both fonts are 21 px tall.
constexpr float baseFontHeight = 14.0f;
}

PopupDropdownLookAndFeel::PopupDropdownLookAndFeel()
{
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xffffffff));
    setColour (juce::ComboBox::textColourId, juce::Colour (0xff000000));
    setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff000000));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xffffffff));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xff000000));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffd3d3d3));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff000000));
}

void PopupDropdownLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (juce::Colour (0xff000000));
    g.drawRect (0, 0, width, height, 1);
}

void PopupDropdownLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                  bool, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                  const juce::String& text, const juce::String&, const juce::Drawable*,
                                                  const juce::Colour* textColour)
{
    const auto h = area.getHeight();
    // Integer halving: an item 15 high at y 30 gets its middle line at 37, not 37.5.
    const auto middleY = static_cast<float> (area.getY() + h / 2);
    g.setFont (getPopupMenuFont());

    if (isSeparator)
    {
        // A separator is a half-transparent line in the text colour, inset 4 px at each side, with
        // no highlight, tick or text.
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (static_cast<juce::uint8> (0x80)));
        g.drawLine (static_cast<float> (area.getX() + 4), middleY, static_cast<float> (area.getRight() - 4), middleY,
                    1.0f);
        return;
    }

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (area);
    }

    const auto hf = static_cast<float> (h);
    const auto x = static_cast<float> (area.getX());

    if (isTicked)
    {
        // The tick fits the square of side h at the item's left: for h 20 the arm l is 6, and the
        // tick runs from (x + 10, middle) down to (x + 12.4, middle + 3) and up to (x + 16, middle
        // - 3).
        const auto l = 0.3f * hf;
        const auto m = middleY - 0.5f * l;
        juce::Path tick;
        tick.startNewSubPath (x + 0.5f * hf, m + 0.5f * l);
        tick.lineTo (x + 0.5f * hf + 0.4f * l, m + l);
        tick.lineTo (x + 0.5f * hf + l, m);
        g.setColour (juce::Colour (0xff000000));
        g.strokePath (tick, juce::PathStrokeType (1.0f));
    }

    // A colour passed with the item overrides the theme's text colour; it also fills the submenu
    // arrow below, since g keeps it.
    const auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    g.setColour (colour);
    // The text starts h + 4 px in, past the tick square, and the same width is kept free at the
    // right for the arrow; both sizes clamp at 0 for very small items.
    g.drawFittedText (text, area.getX() + h + 4, area.getY(), juce::jmax (0, area.getWidth() - 2 * (h + 4)),
                      juce::jmax (0, h), juce::Justification::centredLeft, 1);

    if (hasSubMenu)
    {
        const auto right = static_cast<float> (area.getRight());
        juce::Path arrow;
        // A right-pointing triangle 5 px wide and 8 px tall, its tip 5 px inside the right edge.
        arrow.addTriangle (right - 10.0f, middleY - 4.0f, right - 10.0f, middleY + 4.0f, right - 5.0f, middleY);
        g.fillPath (arrow);
    }
}

juce::Font PopupDropdownLookAndFeel::getPopupMenuFont()
{
    // Scale is read at each call, so the size follows the last value the layout set.
    return juce::Font (baseFontHeight * scale);
}

int PopupDropdownLookAndFeel::getPopupMenuBorderSize()
{
    // A 1 px border matches the 1 px frame drawn in drawPopupMenuBackground.
    return 1;
}

void PopupDropdownLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                             juce::ComboBox& box)
{
    // The frame is inset 1 px so the 1 px outline stays inside the box; a box under 2 px clamps to
    // an empty frame.
    const juce::Rectangle<float> frame (1.0f, 1.0f, static_cast<float> (juce::jmax (0, box.getWidth() - 2)),
                                        static_cast<float> (juce::jmax (0, box.getHeight() - 2)));
    constexpr float corner = 2.0f;
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (frame, corner);

    const auto outline = box.findColour (juce::ComboBox::outlineColourId);
    g.setColour (outline);
    g.drawRoundedRectangle (frame, corner, 1.0f);

    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    // The arrow scales with the height: for h 30 it is 9 wide and 6 tall, its right end 4.5 px
    // from the right edge, centred vertically, and filled in the outline colour still set on g.
    const auto arrowWidth = 0.3f * h;
    const auto arrowHeight = 0.2f * h;
    const auto arrowX = w - arrowWidth - 0.15f * h;
    const auto arrowY = (h - arrowHeight) / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (arrowX, arrowY, arrowX + arrowWidth / 2.0f, arrowY + arrowHeight, arrowX + arrowWidth, arrowY);
    g.fillPath (arrow);
}

juce::Font PopupDropdownLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return juce::Font (baseFontHeight * scale);
}
