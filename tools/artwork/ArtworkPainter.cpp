/*
 * Paints the editor's fixed artwork in design units: a skin page per page number, a module popup
 * background for a row count, and the AI popup background. Each public painter makes a Canvas,
 * whose context is scaled to artwork pixels, then calls helpers back to front, because later fills
 * cover earlier ones. Each shape's shadow is drawn before the shape itself. Positions come from
 * the layout namespaces, so frames line up with controls placed by the same numbers. Skin pages
 * are opaque RGB. Popups are ARGB, so the translucent surround keeps its alpha.
 */
#include "tools/artwork/ArtworkPainter.h"

#include "editor/DesignLayout.h"
#include "editor/ModuleNames.h"
#include "editor/lookandfeel/UiTypeface.h"

#include <array>

namespace
{
using juce::Colour;
namespace Colours = juce::Colours;
using juce::Path;
using juce::Point;
using Rect = juce::Rectangle<float>;

namespace Palette
{
const Colour backgroundTop { 0xff1d2026 };
const Colour backgroundBottom { 0xff0e1013 };
const Colour panelTop { 0xff282c33 };
const Colour panelBottom { 0xff1b1e23 };
const Colour slotTop { 0xff202329 };
const Colour slotBottom { 0xff16181c };
const Colour recess { 0xff08090b };
const Colour groove { 0xff1c1f24 };
const Colour capTop { 0xff41464f };
const Colour capBottom { 0xff1a1d21 };
const Colour buttonTop { 0xff3b4048 };
const Colour buttonBottom { 0xff22252b };
const Colour metalLight { 0xffb3bac3 };
const Colour metalDark { 0xff3a3f46 };
const Colour textBright { 0xffe8ebef };
const Colour textMid { 0xffb9bfc7 };
const Colour textDim { 0xff7f8791 };
const Colour tickMinor { 0xff4f5660 };
const Colour tickMajor { 0xff9aa2ac };
const Colour displayTop { 0xffeef0f2 };
const Colour displayBottom { 0xffd4d8dd };
const Colour popupPanelTop { 0xfff3f4f6 };
const Colour popupPanelBottom { 0xffe2e5e9 };
const Colour popupRow { 0xffe6e9ec };
const Colour popupWell { 0xffd2d6db };
const Colour popupInk { 0xff14161a };
const Colour popupInkDim { 0xff6b727c };
// This is the only palette colour that is not fully opaque; it dims the page behind a popup.
const Colour surround { 0x9e050608 };
} // namespace Palette

// One accent colour per page; every other colour is shared, so the pages read as one family.
Colour pageAccent (int page)
{
    static const std::array<Colour, 8> accents { Colour (0xffff9f1c), Colour (0xff35c6f4), Colour (0xffff6040),
                                                 Colour (0xffa6e23a), Colour (0xffb785ff), Colour (0xff2ad8bb),
                                                 Colour (0xffff63a5), Colour (0xffffd23f) };
    // Page 0 or below gives the first accent; 9 or above gives the eighth.
    return accents[static_cast<size_t> (juce::jlimit (1, 8, page) - 1)];
}

// Popups use the page 1 accent whatever page is shown.
const Colour brandAccent = pageAccent (1);

// Short names of each module's main setting, shown under its value knob.
const char* mainSettingCaption (int moduleIndex)
{
    static const std::array<const char*, 24> captions { "THRESHOLD", "VOLUME", "VOLUME",    "CUTOFF",    "CUTOFF",
                                                        "PEAK",      "DRIVE",  "DRIVE",     "FREQUENCY", "BITS",
                                                        "DEGRADE",   "AGE",    "RATE",      "SPEED",     "WOW",
                                                        "DEPTH",     "DEPTH",  "DEPTH",     "FREQUENCY", "TIME",
                                                        "TAIL",      "WIDTH",  "THRESHOLD", "THRESHOLD" };
    // Indexed by module index; an out-of-range index is clamped to 0 or 23.
    return captions[static_cast<size_t> (juce::jlimit (0, 23, moduleIndex))];
}

// A picture and a graphics context on it that draws in design units.
struct Canvas
{
    // The image is cleared on creation, so anything left unpainted stays black or transparent,
    // depending on the format.
    explicit Canvas (juce::Image::PixelFormat format)
        : image (format, DesignGrid::artworkWidth, DesignGrid::artworkHeight, true), g (image)
    {
        // From here on, every coordinate is in design units, and the transform turns them into
        // artwork pixels.
        g.addTransform (juce::AffineTransform::scale (static_cast<float> (DesignGrid::artworkPixelsPerUnit)));
        // This affects drawImageTransformed in shadow, where the half-resolution blur is scaled
        // up.
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    }

    // A soft shadow of the path. The framework's blur costs time in proportion to its radius
    // in pixels and to the area, so the shadow is blurred at half the picture's resolution and
    // drawn scaled up: a blurred edge loses nothing by it, and the pictures draw in a fraction
    // of the time.
    void shadow (const Path& path, Colour colour, float radius, Point<float> offset = {})
    {
        // The mask always has 2 pixels per design unit, whatever the canvas scale.
        constexpr float pixelsPerUnit = 2.0f;
        // The area is grown by radius + 2 so the blur fades out before the mask edge; bounds 100
        // wide with radius 4 give 112 units, which is 224 pixels.
        const auto area = path.getBounds().translated (offset.x, offset.y).expanded (radius + 2.0f);
        const int width = juce::roundToInt (std::ceil (area.getWidth() * pixelsPerUnit));
        const int height = juce::roundToInt (std::ceil (area.getHeight() * pixelsPerUnit));
        // This moves the area's top-left corner to the mask origin (with the offset applied), then
        // scales to mask pixels.
        const auto toMask =
            juce::AffineTransform::translation (offset.x - area.getX(), offset.y - area.getY()).scaled (pixelsPerUnit);

        juce::Image mask (juce::Image::SingleChannel, width, height, true);
        {
            juce::Graphics maskGraphics (mask);
            maskGraphics.setColour (Colours::white);
            maskGraphics.fillPath (path, toMask);
        }

        juce::Image blurred (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics blurGraphics (blurred);
            // The radius is in mask pixels, so a radius of 4 spreads over about 2 design units; it
            // is never below 1 pixel.
            juce::DropShadow (colour, juce::jmax (1, juce::roundToInt (radius)), {}).drawForImage (blurGraphics, mask);
        }

        // Scales by 1/2 back to design units and moves the result to the area's origin; the canvas
        // transform then maps it to artwork pixels.
        g.drawImageTransformed (
            blurred, juce::AffineTransform::scale (1.0f / pixelsPerUnit).translated (area.getX(), area.getY()));
    }

    // image must be declared before g, because members are built in declaration order and g draws
    // into image.
    juce::Image image;
    juce::Graphics g;
};

// ---------------------------------------------------------------------------------------------
// Small drawing helpers, all in design units.

juce::Font displayFont (float height, float kerning)
{
    return juce::Font (getUiTypeface()).withHeight (height).withExtraKerningFactor (kerning);
}

void drawText (juce::Graphics& g, const juce::String& text, Rect area, float height, Colour colour,
               juce::Justification justification = juce::Justification::centred, float kerning = 0.08f)
{
    g.setColour (colour);
    g.setFont (displayFont (height, kerning));
    // The false argument means text that is too long is not cut short with an ellipsis.
    g.drawText (text, area, justification, false);
}

void fillVertical (juce::Graphics& g, const Path& path, Colour top, Colour bottom)
{
    const auto bounds = path.getBounds();
    // The gradient runs from the path's top to its bottom; x plays no part.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, bounds.getY(), bottom, 0.0f, bounds.getBottom(), false));
    g.fillPath (path);
}

Path roundedRect (Rect r, float corner)
{
    Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}

Path circle (Point<float> centre, float radius)
{
    Path p;
    p.addEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    return p;
}

// A thin light line along the top of a shape and a dark one along its bottom: the bevel that
// makes flat shapes read as raised (or, swapped, as sunk).
void bevel (juce::Graphics& g, const Path& path, bool raised, float thickness = 0.8f)
{
    const auto bounds = path.getBounds();
    // A raised shape gets a faint light top and a strong dark bottom; a sunk shape gets a dark top
    // and a fainter light bottom.
    const Colour light = Colours::white.withAlpha (raised ? 0.16f : 0.07f);
    const Colour dark = Colours::black.withAlpha (raised ? 0.5f : 0.35f);
    g.setGradientFill (juce::ColourGradient (raised ? light : dark, 0.0f, bounds.getY(), raised ? dark : light, 0.0f,
                                             bounds.getBottom(), false));
    // The stroke is centred on the outline, so half its thickness lies outside the shape.
    g.strokePath (path, juce::PathStrokeType (thickness));
}

void drawPlate (Canvas& c, Rect r, float corner, Colour top, Colour bottom, float shadowRadius = 3.0f)
{
    const auto path = roundedRect (r, corner);
    // The shadow comes first so the fill covers it inside the shape and only the blurred edge
    // shows.
    c.shadow (path, Colours::black.withAlpha (0.55f), shadowRadius, { 0.0f, 1.2f });
    fillVertical (c.g, path, top, bottom);
    bevel (c.g, path, true);
}

void drawRecess (juce::Graphics& g, Rect r, float corner, Colour fill = Palette::recess)
{
    const auto path = roundedRect (r, corner);
    g.setColour (fill);
    g.fillPath (path);
    bevel (g, path, false);
}

// Tick marks along a knob's sweep.
void drawScale (juce::Graphics& g, Point<float> centre, int numTicks, int majorEvery, float inner, float outer,
                float majorInner, float thickness, Colour minor, Colour major)
{
    for (int i = 0; i < numTicks; ++i)
    {
        // The first tick sits at the start angle and the last at the end; 41 ticks step by 1/40 of
        // the sweep.
        const float t = static_cast<float> (i) / static_cast<float> (numTicks - 1);
        const float angle =
            MainPageLayout::rotaryStartAngle + t * (MainPageLayout::rotaryEndAngle - MainPageLayout::rotaryStartAngle);
        // With 41 ticks and majorEvery 5, ticks 0, 5 … 40 are major, so both ends are marked.
        const bool isMajor = (i % majorEvery) == 0;
        const float from = isMajor ? majorInner : inner;
        const auto a = centre.getPointOnCircumference (from, angle);
        const auto b = centre.getPointOnCircumference (outer, angle);
        g.setColour (isMajor ? major : minor);
        g.drawLine ({ a, b }, isMajor ? thickness * 1.25f : thickness);
    }
}

// ---------------------------------------------------------------------------------------------
// Icons.

void drawChevron (juce::Graphics& g, Point<float> centre, float size, bool pointsLeft, Colour colour, float thickness)
{
    // When pointsLeft is set, the arm ends sit to the right of the tip; otherwise to the left.
    const float dx = pointsLeft ? size * 0.5f : -size * 0.5f;
    Path p;
    p.startNewSubPath (centre.x + dx, centre.y - size);
    p.lineTo (centre.x - dx, centre.y);
    p.lineTo (centre.x + dx, centre.y + size);
    g.setColour (colour);
    g.strokePath (p, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// A closed outline through points around a centre: point i at angle (i + turn) / n of a full
// circle clockwise from twelve o'clock, at the distance radiusOf (i).
template <typename RadiusOf>
Path radialOutline (Point<float> centre, int numPoints, float turn, RadiusOf radiusOf)
{
    Path p;
    for (int i = 0; i < numPoints; ++i)
    {
        // getPointOnCircumference measures angles clockwise from twelve o'clock; turn shifts every
        // point by that fraction of one step.
        const float angle =
            juce::MathConstants<float>::twoPi * (static_cast<float> (i) + turn) / static_cast<float> (numPoints);
        const auto point = centre.getPointOnCircumference (radiusOf (i), angle);

        if (i == 0)
            p.startNewSubPath (point);
        else
            p.lineTo (point);
    }
    p.closeSubPath();
    return p;
}

void drawGear (juce::Graphics& g, Point<float> centre, float radius, Colour colour, Colour hole)
{
    // Eight teeth, each drawn as rise, top, fall and gap in four equal angular steps.
    constexpr int teeth = 8;
    const float root = radius * 0.74f;
    g.setColour (colour);
    // 32 points with turn -0.5: within each group of four, phases 1 and 2 lie on the outer radius
    // and form a tooth top, and phases 0 and 3 lie on the root.
    g.fillPath (radialOutline (centre, teeth * 4, -0.5f,
                               [radius, root] (int i)
                               {
                                   const int phase = i % 4;
                                   return (phase == 1 || phase == 2) ? radius : root;
                               }));
    g.setColour (hole);
    // The hole is filled over the gear body in the given colour; nothing is cut out of the path.
    g.fillPath (circle (centre, radius * 0.34f));
}

void drawSparkle (juce::Graphics& g, Point<float> centre, float radius, Colour colour)
{
    g.setColour (colour);
    // Eight points alternate between the full radius and 0.28 of it, which gives a four-pointed
    // star.
    g.fillPath (radialOutline (centre, 8, 0.0f, [radius] (int i) { return (i % 2 == 0) ? radius : radius * 0.28f; }));
}

void drawSnowflake (juce::Graphics& g, Point<float> centre, float radius, Colour colour, float thickness)
{
    Path p;
    for (int arm = 0; arm < 6; ++arm)
    {
        // The six arms are 60 degrees apart, starting at twelve o'clock.
        const float angle = juce::MathConstants<float>::pi / 3.0f * static_cast<float> (arm);
        const auto tip = centre.getPointOnCircumference (radius, angle);
        p.startNewSubPath (centre);
        p.lineTo (tip);

        // A pair of short branches two thirds out along each arm.
        const auto fork = centre.getPointOnCircumference (radius * 0.6f, angle);
        // Each branch leaves the fork 0.7 radians to one side of the arm, with a length of 0.32 of
        // the radius.
        p.startNewSubPath (fork.getPointOnCircumference (radius * 0.32f, angle - 0.7f));
        p.lineTo (fork);
        p.lineTo (fork.getPointOnCircumference (radius * 0.32f, angle + 0.7f));
    }
    g.setColour (colour);
    g.strokePath (p, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawCross (juce::Graphics& g, Point<float> centre, float size, Colour colour, float thickness)
{
    Path p;
    p.startNewSubPath (centre.x - size, centre.y - size);
    p.lineTo (centre.x + size, centre.y + size);
    p.startNewSubPath (centre.x + size, centre.y - size);
    p.lineTo (centre.x - size, centre.y + size);
    g.setColour (colour);
    g.strokePath (p, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawRivet (Canvas& c, Point<float> centre, float radius)
{
    const auto head = circle (centre, radius);
    c.shadow (head, Colours::black.withAlpha (0.7f), 1.5f, { 0.0f, 0.6f });
    // The radial gradient is centred above and to the left of the centre, so the highlight sits
    // toward the top left.
    c.g.setGradientFill (juce::ColourGradient (Palette::metalLight, centre.x - radius * 0.6f, centre.y - radius * 0.6f,
                                               Palette::metalDark, centre.x + radius, centre.y + radius, true));
    c.g.fillPath (head);
    c.g.setColour (Colours::black.withAlpha (0.5f));
    c.g.strokePath (head, juce::PathStrokeType (0.4f));
}

// ---------------------------------------------------------------------------------------------
// The main page.

void paintBackground (Canvas& c, Colour accent)
{
    auto& g = c.g;
    const Rect all { 0.0f, 0.0f, DesignGrid::width, DesignGrid::height };
    g.setGradientFill (juce::ColourGradient (Palette::backgroundTop, 0.0f, 0.0f, Palette::backgroundBottom, 0.0f,
                                             all.getBottom(), false));
    g.fillRect (all);

    // A faint wash of the page colour from the top edge.
    g.setGradientFill (
        juce::ColourGradient (accent.withAlpha (0.10f), 400.0f, -40.0f, accent.withAlpha (0.0f), 400.0f, 360.0f, true));
    g.fillRect (all);
}

void paintHeader (Canvas& c, Colour accent)
{
    auto& g = c.g;

    // Brand: a rivet head in the page colour, then the name.
    const Point<float> mark { 30.0f, 19.5f };
    // Three stacked discs: a faint halo, a solid disc in the page colour, and a centre hole in the
    // background colour.
    g.setColour (accent.withAlpha (0.25f));
    g.fillPath (circle (mark, 7.5f));
    g.setColour (accent);
    g.fillPath (circle (mark, 5.0f));
    g.setColour (Palette::backgroundTop);
    g.fillPath (circle (mark, 2.0f));
    drawText (g, "RIVETFALL", { 42.0f, 8.0f, 190.0f, 23.0f }, 22.0f, Palette::textBright,
              juce::Justification::centredLeft, 0.12f);

    drawText (g, "ORRENDALE", { 570.0f, 11.0f, 200.0f, 17.0f }, 11.0f, Palette::textDim,
              juce::Justification::centredRight, 0.35f);
}

void paintPresetBar (Canvas& c)
{
    auto& g = c.g;
    using namespace MainPageLayout;

    // The bar runs from the burger's left edge to the next-preset button's right edge, 4 units
    // wider on each side and 3.5 taller above and below.
    const Rect bar { burgerButton.x - 4.0f, burgerButton.y - 3.5f, nextPresetButton.getRight() - burgerButton.x + 8.0f,
                     burgerButton.height + 7.0f };
    const auto barPath = roundedRect (bar, 8.0f);
    c.shadow (barPath, Colours::black.withAlpha (0.6f), 4.0f, { 0.0f, 1.5f });
    g.setColour (Palette::recess);
    g.fillPath (barPath);
    bevel (g, barPath, false);

    // The lambda draws the face and returns its rectangle so the caller can centre its icon on the
    // face.
    const auto buttonFace = [&c] (DesignRect r)
    {
        const Rect face = r.toRectangle().reduced (1.2f);
        const auto path = roundedRect (face, 5.0f);
        fillVertical (c.g, path, Palette::buttonTop, Palette::buttonBottom);
        bevel (c.g, path, true);
        return face;
    };

    // Burger: three bars.
    {
        const auto face = buttonFace (burgerButton);
        g.setColour (Palette::textMid);
        // Three 12 × 2 bars, 4.6 units apart, centred on the face.
        for (int i = -1; i <= 1; ++i)
            g.fillRoundedRectangle (face.getCentreX() - 6.0f, face.getCentreY() + static_cast<float> (i) * 4.6f - 1.0f,
                                    12.0f, 2.0f, 1.0f);
    }

    // Save: an arrow down into a tray.
    {
        const auto face = buttonFace (savePresetButton);
        const float cx = face.getCentreX();
        const float cy = face.getCentreY();
        Path arrow;
        // Three subpaths: the shaft, the arrowhead, and the tray below.
        arrow.startNewSubPath (cx, cy - 6.5f);
        arrow.lineTo (cx, cy + 1.5f);
        arrow.startNewSubPath (cx - 3.8f, cy - 2.0f);
        arrow.lineTo (cx, cy + 1.8f);
        arrow.lineTo (cx + 3.8f, cy - 2.0f);
        arrow.startNewSubPath (cx - 6.0f, cy + 1.5f);
        arrow.lineTo (cx - 6.0f, cy + 5.5f);
        arrow.lineTo (cx + 6.0f, cy + 5.5f);
        arrow.lineTo (cx + 6.0f, cy + 1.5f);
        g.setColour (Palette::textMid);
        g.strokePath (arrow, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The preset name's display: light, for the black name text, with a drop-down mark.
    {
        const Rect display = presetBox.toRectangle().reduced (1.2f);
        const auto path = roundedRect (display, 3.0f);
        fillVertical (g, path, Palette::displayTop, Palette::displayBottom);
        // A dark gradient over the top 5 units gives the display an inner shadow.
        g.setGradientFill (juce::ColourGradient (Colours::black.withAlpha (0.22f), 0.0f, display.getY(),
                                                 Colours::transparentBlack, 0.0f, display.getY() + 5.0f, false));
        g.fillPath (path);
        Path mark;
        const float mx = display.getRight() - 10.0f;
        const float my = display.getCentreY();
        // A downward triangle 10 units in from the display's right edge.
        mark.addTriangle (mx - 3.5f, my - 1.8f, mx + 3.5f, my - 1.8f, mx, my + 2.4f);
        g.setColour (Colour (0xff5a6068));
        g.fillPath (mark);
    }

    drawChevron (g, buttonFace (previousPresetButton).getCentre(), 4.6f, true, Palette::textMid, 2.0f);
    drawChevron (g, buttonFace (nextPresetButton).getCentre(), 4.6f, false, Palette::textMid, 2.0f);
}

void paintMainPanel (Canvas& c)
{
    const Rect panel { 80.0f, 46.0f, 640.0f, 358.0f };
    const auto path = roundedRect (panel, 14.0f);
    c.shadow (path, Colours::black.withAlpha (0.6f), 8.0f, { 0.0f, 3.0f });
    fillVertical (c.g, path, Palette::panelTop, Palette::panelBottom);
    bevel (c.g, path, true, 1.0f);

    // For this panel, x below 400 and y below 300 identify the left and top corners, so each rivet
    // moves 12 units inward from its corner.
    for (auto corner : { panel.getTopLeft(), panel.getTopRight(), panel.getBottomLeft(), panel.getBottomRight() })
        drawRivet (c, corner + Point<float> (corner.x < 400.0f ? 12.0f : -12.0f, corner.y < 300.0f ? 12.0f : -12.0f),
                   3.2f);
}

// The I/O strip along the bottom edge, under the three sliders and their captions.
void paintFooter (Canvas& c)
{
    const Rect strip { 80.0f, 541.0f, 640.0f, 53.0f };
    const auto path = roundedRect (strip, 10.0f);
    // Translucent black, so the background shows through the strip.
    c.g.setColour (Colours::black.withAlpha (0.28f));
    c.g.fillPath (path);
    bevel (c.g, path, false, 0.8f);
}

void paintSectionCaption (juce::Graphics& g, float centreX, const juce::String& title, const juce::String& subtitle,
                          Colour accent)
{
    // The title sits at y 64, the subtitle at 87 and the accent bar at 103, all 180 units wide and
    // centred on centreX.
    drawText (g, title, { centreX - 90.0f, 64.0f, 180.0f, 22.0f }, 20.0f, Palette::textBright,
              juce::Justification::centred, 0.22f);
    drawText (g, subtitle, { centreX - 90.0f, 87.0f, 180.0f, 12.0f }, 9.5f, Palette::textDim,
              juce::Justification::centred, 0.3f);
    g.setColour (accent);
    g.fillRoundedRectangle (centreX - 14.0f, 103.0f, 28.0f, 2.0f, 1.0f);
}

// A time knob: scale, dark groove under the white value ring, the sweep's track, the cap and
// a dark window under the white time text.
void paintLargeKnob (Canvas& c, DesignRect knob, DesignRect timeLabel)
{
    auto& g = c.g;
    const Point<float> centre { knob.getCentreX(), knob.getCentreY() };

    // The look-and-feel's ring: outer radius 0.95 of the knob's half size, inner 0.9 of that.
    const float ringOuter = std::floor (knob.width * 0.5f) * 0.95f;
    const float ringInner = ringOuter * 0.9f;
    const float grooveRadius = ringOuter + 1.8f;
    const float capRadius = ringInner - 3.5f;

    // Ticks start 3.2 units outside the groove (2.2 for major ticks) and reach 6.2 out.
    drawScale (g, centre, 41, 5, grooveRadius + 3.2f, grooveRadius + 6.2f, grooveRadius + 2.2f, 0.9f,
               Palette::tickMinor, Palette::tickMajor);

    const auto groove = circle (centre, grooveRadius);
    c.shadow (groove, Colours::black.withAlpha (0.7f), 4.0f, { 0.0f, 1.5f });
    g.setColour (Palette::recess);
    g.fillPath (groove);
    bevel (g, groove, false, 1.0f);

    Path track;
    // An inner proportion of 0.9 makes the pie a ring from ringInner to ringOuter over the knob's
    // sweep.
    track.addPieSegment (centre.x - ringOuter, centre.y - ringOuter, 2.0f * ringOuter, 2.0f * ringOuter,
                         MainPageLayout::rotaryStartAngle, MainPageLayout::rotaryEndAngle, 0.9f);
    g.setColour (Palette::groove);
    g.fillPath (track);

    const auto cap = circle (centre, capRadius);
    c.shadow (cap, Colours::black.withAlpha (0.8f), 5.0f, { 0.0f, 2.5f });
    fillVertical (g, cap, Palette::capTop, Palette::capBottom);
    bevel (g, cap, true, 1.2f);

    // The time text is centred on the label; the window spans what the longest texts need.
    const Rect window { centre.x - 46.0f, timeLabel.y + 0.6f, 92.0f, timeLabel.height - 1.2f };
    drawRecess (g, window, 4.0f);
    drawText (g, "TIME", { centre.x - 30.0f, window.getY() - 15.0f, 60.0f, 11.0f }, 8.5f, Palette::textDim,
              juce::Justification::centred, 0.35f);
}

void paintSync (Canvas& c, DesignRect button)
{
    auto& g = c.g;
    // Half the height as the corner radius gives a pill shape, 3 units wider and 2 taller than the
    // button on each side.
    const Rect housing = button.toRectangle().expanded (3.0f, 2.0f);
    drawRecess (g, housing, housing.getHeight() * 0.5f, Colour (0xff111316));

    // The look-and-feel's lamp: a circle 12 across at (2, 2), outlined 2 thick in black.
    const Point<float> lamp { button.x + 8.0f, button.y + 8.0f };
    const auto bezel = circle (lamp, 8.7f);
    c.shadow (bezel, Colours::black.withAlpha (0.7f), 1.5f, { 0.0f, 0.6f });
    g.setGradientFill (juce::ColourGradient (Palette::metalLight, lamp.x, lamp.y - 8.7f, Palette::metalDark, lamp.x,
                                             lamp.y + 8.7f, false));
    g.fillPath (bezel);
    g.setColour (Palette::recess);
    // The recess radius of 7.3 covers the lamp and its 2-thick outline; the bezel shows as a
    // 1.4-unit metal ring.
    g.fillPath (circle (lamp, 7.3f));

    // The text starts 18 units in, to the right of the lamp.
    drawText (g, "SYNC", { button.x + 18.0f, button.y, button.width - 22.0f, button.height }, 11.5f, Palette::textMid,
              juce::Justification::centred, 0.3f);
}

void paintProgressTrack (juce::Graphics& g, DesignRect bar, const juce::String& caption)
{
    // A pill-shaped recess 1.6 units around the bar; the groove fill then covers exactly the bar's
    // own area.
    const Rect trackArea = bar.toRectangle().expanded (1.6f);
    drawRecess (g, trackArea, trackArea.getHeight() * 0.5f);
    g.setColour (Palette::groove);
    g.fillRect (bar.toRectangle());
    drawText (g, caption, { bar.x, bar.getBottom() + 3.5f, bar.width, 10.0f }, 8.5f, Palette::textDim,
              juce::Justification::centred, 0.35f);
}

void paintCentre (Canvas& c, int page, Colour accent)
{
    auto& g = c.g;
    drawText (g, "PAGE", { 340.0f, 66.0f, 120.0f, 12.0f }, 10.0f, Palette::textDim, juce::Justification::centred, 0.4f);
    drawText (g, juce::String (page), { 340.0f, 78.0f, 120.0f, 58.0f }, 58.0f, accent, juce::Justification::centred,
              0.0f);

    for (int i = 1; i <= 8; ++i)
    {
        // Dots are 12 units apart and centred on x = 400: page 1 at 358, page 8 at 442.
        const Point<float> dot { 400.0f + (static_cast<float> (i) - 4.5f) * 12.0f, 146.0f };
        g.setColour (i == page ? accent : Colour (0xff3c4149));
        g.fillPath (circle (dot, i == page ? 3.2f : 2.4f));
    }

    juce::StringArray names;
    for (int slot = 0; slot < MainPageLayout::numSlots; ++slot)
        names.add (moduleDisplayName (static_cast<ModuleId> (3 * (page - 1) + slot)));
    drawText (g, names.joinIntoString ("  /  "), { 300.0f, 160.0f, 200.0f, 12.0f }, 8.5f, Palette::textDim,
              juce::Justification::centred, 0.2f);

    // The freeze message's display: light, for its black text.
    const auto& message = MainPageLayout::freezeMessage;
    drawText (g, "FREEZE START", { message.x, message.y - 15.0f, message.width, 11.0f }, 8.5f, Palette::textDim,
              juce::Justification::centred, 0.35f);
    // Layers, back to front: a shadowed dark bezel 3 units around the message, the light display,
    // then a 6-unit inner shadow at its top.
    const Rect bezelArea = message.toRectangle().expanded (3.0f);
    const auto bezelPath = roundedRect (bezelArea, 6.0f);
    c.shadow (bezelPath, Colours::black.withAlpha (0.6f), 3.0f, { 0.0f, 1.0f });
    g.setColour (Palette::recess);
    g.fillPath (bezelPath);
    const auto display = roundedRect (message.toRectangle(), 4.0f);
    fillVertical (g, display, Palette::displayTop, Palette::displayBottom);
    g.setGradientFill (juce::ColourGradient (Colours::black.withAlpha (0.25f), 0.0f, message.y,
                                             Colours::transparentBlack, 0.0f, message.y + 6.0f, false));
    g.fillPath (display);
}

enum class ButtonIcon
{
    sparkle,
    snowflake
};

void paintPushButton (Canvas& c, DesignRect button, const juce::String& caption, ButtonIcon icon, Colour accent)
{
    auto& g = c.g;
    const Rect face = button.toRectangle();
    drawPlate (c, face, 7.0f, Palette::buttonTop, Palette::buttonBottom, 4.0f);

    // The icon is centred 18 units below the face's top, and the caption sits 16 units above its
    // bottom.
    const Point<float> iconCentre { face.getCentreX(), face.getY() + 18.0f };
    if (icon == ButtonIcon::sparkle)
    {
        // A large sparkle nudged down and to the left, and a small one up and to the right.
        drawSparkle (g, iconCentre.translated (-2.0f, 1.0f), 10.0f, accent);
        drawSparkle (g, iconCentre.translated (8.0f, -7.0f), 4.2f, accent);
    }
    else
    {
        drawSnowflake (g, iconCentre, 9.5f, accent, 1.7f);
    }

    drawText (g, caption, { face.getX(), face.getBottom() - 16.0f, face.getWidth(), 12.0f }, 9.5f, Palette::textBright,
              juce::Justification::centred, 0.1f);
}

void paintMeterHousing (juce::Graphics& g, int leftMeter, const juce::String& caption)
{
    // Meters come in consecutive pairs, so leftMeter 0 draws meters 0 and 1, and leftMeter 2 draws
    // meters 2 and 3.
    const auto& left = MainPageLayout::vuMeters[static_cast<size_t> (leftMeter)];
    const auto& right = MainPageLayout::vuMeters[static_cast<size_t> (leftMeter + 1)];
    // The housing spans both meters, with 5.5 units of margin at the sides and 7 above and below.
    const Rect housing { left.x - 5.5f, left.y - 7.0f, right.getRight() - left.x + 11.0f, left.height + 14.0f };
    drawRecess (g, housing, 6.0f);

    // The meter draws 21 segments 5.95 high on a 1/21 step of its height; the cells under them
    // are a shade lighter than the housing, so an unlit meter still shows its segments.
    for (const auto* meter : { &left, &right })
    {
        const float step = meter->height / 21.0f;
        for (int i = 0; i < 21; ++i)
        {
            g.setColour (Colour (0xff1f2226));
            // Cell i's top lies (i + 1) steps above the meter's bottom, so cell 0 is the lowest.
            g.fillRect (meter->x, meter->getBottom() - static_cast<float> (i + 1) * step, meter->width, 5.95f);
        }
    }

    drawText (g, caption, { housing.getX() - 6.0f, housing.getBottom() + 4.0f, housing.getWidth() + 12.0f, 12.0f },
              10.0f, Palette::textMid, juce::Justification::centred, 0.25f);
    drawText (g, "L", { left.x, housing.getY() - 13.0f, left.width, 10.0f }, 8.0f, Palette::textDim,
              juce::Justification::centred, 0.0f);
    drawText (g, "R", { right.x, housing.getY() - 13.0f, right.width, 10.0f }, 8.0f, Palette::textDim,
              juce::Justification::centred, 0.0f);
}

void paintSmallKnob (Canvas& c, DesignRect knob)
{
    auto& g = c.g;
    const Point<float> centre { knob.getCentreX(), knob.getCentreY() };

    // The look-and-feel's pointer and the range knob's arc fill 0.6 to 1 of this radius.
    const float outer = knob.width * 0.5f * 0.95f;

    // Eleven ticks with a major every 5 mark the start, the centre and the end of the sweep.
    drawScale (g, centre, 11, 5, outer + 2.6f, outer + 4.8f, outer + 2.0f, 0.8f, Palette::tickMinor,
               Palette::tickMajor);

    const auto body = circle (centre, outer + 0.9f);
    c.shadow (body, Colours::black.withAlpha (0.75f), 3.0f, { 0.0f, 1.5f });
    g.setColour (Palette::recess);
    g.fillPath (body);
    bevel (g, body, true, 0.8f);

    // The cap radius, 0.56 of outer, stays inside 0.6, so the pointer is drawn outside the cap.
    const auto cap = circle (centre, outer * 0.56f);
    fillVertical (g, cap, Palette::capTop, Palette::capBottom);
    bevel (g, cap, true, 0.7f);
}

void paintSlot (Canvas& c, int slot, int moduleIndex, Colour accent)
{
    auto& g = c.g;
    using namespace MainPageLayout;
    const auto& gear = gearButtons[static_cast<size_t> (slot)];
    const auto& valueKnob = valueKnobs[static_cast<size_t> (slot)];
    const auto& mixKnob = mixKnobs[static_cast<size_t> (slot)];

    // The panel centred on the knob pair, reaching out past the gear on the left.
    const float centreX = (valueKnob.x + mixKnob.getRight()) * 0.5f;
    // The half width reaches from the centre to 9.5 units left of the gear; with centreX 200 and
    // gear.x 140 it is 69.5, so the panel is 139 wide.
    const float halfWidth = centreX - gear.x + 9.5f;
    const Rect panel { centreX - halfWidth, 426.0f, 2.0f * halfWidth, 111.0f };
    const auto panelPath = roundedRect (panel, 10.0f);
    c.shadow (panelPath, Colours::black.withAlpha (0.55f), 5.0f, { 0.0f, 2.0f });
    fillVertical (g, panelPath, Palette::slotTop, Palette::slotBottom);
    bevel (g, panelPath, true);
    g.setColour (accent);
    // An accent stripe along the panel's top edge, inset 14 units at each end.
    g.fillRoundedRectangle (panel.getX() + 14.0f, panel.getY() + 0.4f, panel.getWidth() - 28.0f, 1.8f, 0.9f);

    // Gear face on a small round plate.
    const Point<float> gearCentre { gear.getCentreX(), gear.getCentreY() };
    const auto plate = circle (gearCentre, 9.2f);
    c.shadow (plate, Colours::black.withAlpha (0.6f), 2.0f, { 0.0f, 0.8f });
    fillVertical (g, plate, Palette::buttonTop, Palette::buttonBottom);
    bevel (g, plate, true, 0.6f);
    drawGear (g, gearCentre, 6.2f, Palette::textMid, Palette::buttonBottom);

    const auto name = juce::String (moduleDisplayName (static_cast<ModuleId> (moduleIndex)));
    // The name is 120 wide and spans the gear's height plus 4 units above and below.
    drawText (g, name, { centreX - 60.0f, gear.y - 4.0f, 120.0f, gear.height + 8.0f }, 15.5f, accent,
              juce::Justification::centred, 0.1f);

    paintSmallKnob (c, valueKnob);
    paintSmallKnob (c, mixKnob);
    // Each caption is 16 units wider than its knob on each side and sits 4.5 units below it.
    drawText (g, mainSettingCaption (moduleIndex),
              { valueKnob.x - 16.0f, valueKnob.getBottom() + 4.5f, valueKnob.width + 32.0f, 11.0f }, 8.5f,
              Palette::textMid, juce::Justification::centred, 0.15f);
    drawText (g, "MIX", { mixKnob.x - 16.0f, mixKnob.getBottom() + 4.5f, mixKnob.width + 32.0f, 11.0f }, 8.5f,
              Palette::textMid, juce::Justification::centred, 0.15f);
}

void paintPageArrow (Canvas& c, DesignRect button, bool pointsLeft)
{
    const Point<float> centre { button.getCentreX(), button.getCentreY() };
    const auto plate = circle (centre, button.width * 0.5f - 0.5f);
    c.shadow (plate, Colours::black.withAlpha (0.6f), 3.0f, { 0.0f, 1.2f });
    fillVertical (c.g, plate, Palette::buttonTop, Palette::buttonBottom);
    bevel (c.g, plate, true);
    // The chevron is nudged 1 unit toward the direction it points.
    drawChevron (c.g, centre.translated (pointsLeft ? -1.0f : 1.0f, 0.0f), 6.0f, pointsLeft, Palette::textBright, 2.6f);
}

// An I/O slider: its caption where the value text shows on hover, the groove the white thumb
// runs in, and ticks at the thumb's positions for 0, 1/8, ... 1 of the range.
void paintIoSlider (juce::Graphics& g, DesignRect slider, const juce::String& caption, bool markCentre)
{
    drawText (g, caption, MainPageLayout::ioValueLabel (slider).toRectangle(), 11.0f, Palette::textMid,
              juce::Justification::centred, 0.3f);

    const float centreY = slider.getCentreY();
    const Rect grooveArea { slider.x, centreY - 2.6f, slider.width, 5.2f };
    drawRecess (g, grooveArea, 2.6f);

    // The thumb is 18.75 wide and travels between its half widths at both ends.
    const float thumbWidth = 18.75f;
    for (int i = 0; i <= 8; ++i)
    {
        // Thumb centres run from x + 9.375 to the right edge − 9.375; a slider 200 wide puts the
        // ticks 22.66 apart.
        const float x = slider.x + thumbWidth * 0.5f + static_cast<float> (i) / 8.0f * (slider.width - thumbWidth);
        const bool isCentre = markCentre && i == 4;
        const bool isEnd = (i == 0 || i == 8);
        g.setColour (isCentre || isEnd ? Palette::tickMajor : Palette::tickMinor);
        // A marked centre tick is 5 tall; every other tick is 3.
        g.fillRect (x - 0.45f, slider.getBottom() + 2.0f, 0.9f, isCentre ? 5.0f : 3.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// Popups.

void paintPopupFrame (Canvas& c, Rect panel)
{
    auto& g = c.g;
    const auto path = roundedRect (panel, 12.0f);

    // The surround dims the page around the panel and leaves the panel's place empty.
    Path surround;
    surround.addRectangle (Rect { 0.0f, 0.0f, DesignGrid::width, DesignGrid::height });
    surround.addPath (path);
    // With even-odd filling, the panel area is covered twice and so stays unfilled.
    surround.setUsingNonZeroWinding (false);
    g.setColour (Palette::surround);
    g.fillPath (surround);

    // Shadow, then the light fill, then a dark outline over the edge.
    c.shadow (path, Colours::black.withAlpha (0.75f), 14.0f, { 0.0f, 5.0f });
    fillVertical (g, path, Palette::popupPanelTop, Palette::popupPanelBottom);
    g.setColour (Colours::black.withAlpha (0.65f));
    g.strokePath (path, juce::PathStrokeType (1.2f));
}

void paintCloseMark (Canvas& c, DesignRect closeArea)
{
    const Point<float> centre { closeArea.getCentreX(), closeArea.getCentreY() };
    const auto disc = circle (centre, closeArea.width * 0.5f);
    c.shadow (disc, Colours::black.withAlpha (0.35f), 2.0f, { 0.0f, 0.8f });
    fillVertical (c.g, disc, Palette::buttonTop, Palette::buttonBottom);
    drawCross (c.g, centre, 4.6f, Palette::textBright, 2.2f);
}
} // namespace

juce::Image paintSkinPage (int page)
{
    using namespace MainPageLayout;
    // Clamping keeps the accent and the module indices 3 × (page − 1) + slot in range.
    const int shownPage = juce::jlimit (1, 8, page);
    const Colour accent = pageAccent (shownPage);

    // Opaque RGB is enough because paintBackground covers the whole page first.
    Canvas c (juce::Image::RGB);
    paintBackground (c, accent);
    paintHeader (c, accent);
    paintPresetBar (c);
    paintMainPanel (c);

    paintSectionCaption (c.g, stutterTimeKnob.getCentreX(), "STUTTER", "SLICE LENGTH", accent);
    paintSectionCaption (c.g, refreshTimeKnob.getCentreX(), "REFRESH", "CYCLE LENGTH", accent);
    paintLargeKnob (c, stutterTimeKnob, stutterTimeLabel);
    paintLargeKnob (c, refreshTimeKnob, refreshTimeLabel);
    paintSync (c, stutterSyncButton);
    paintSync (c, refreshSyncButton);
    paintProgressTrack (c.g, stutterProgressBar, "SLICE");
    paintProgressTrack (c.g, refreshProgressBar, "CYCLE");
    paintCentre (c, shownPage, accent);
    paintPushButton (c, aiGenButton, "AI GEN", ButtonIcon::sparkle, accent);
    paintPushButton (c, freezeButton, "FREEZE", ButtonIcon::snowflake, accent);

    paintMeterHousing (c.g, 0, "IN");
    paintMeterHousing (c.g, 2, "OUT");

    for (int slot = 0; slot < numSlots; ++slot)
        paintSlot (c, slot, 3 * (shownPage - 1) + slot, accent);

    paintPageArrow (c, previousPageButton, true);
    paintPageArrow (c, nextPageButton, false);

    paintFooter (c);
    paintIoSlider (c.g, inputSlider, "INPUT", true);
    paintIoSlider (c.g, mixSlider, "MIX", false);
    paintIoSlider (c.g, outputSlider, "OUTPUT", true);
    return c.image;
}

juce::Image paintModulePopupBackground (int numRows)
{
    using namespace ModulePopupLayout;
    // ARGB, so the cleared image stays transparent where nothing is drawn and the surround keeps
    // its alpha.
    Canvas c (juce::Image::ARGB);
    auto& g = c.g;
    const int rows = juce::jlimit (0, maxRows, numRows);

    // The panel ends under the rows it frames and the hint below them: 29 units below the last
    // row (7 to the hint, 12 of hint, 10 of margin), or the same below where a first row would
    // end when there is none.
    const float rowsBottom = rowDesign (juce::jmax (0, rows - 1)).caption.getBottom() - (rows == 0 ? rowStep : 0.0f);
    const float panelTop = 128.0f;
    // The height runs from y 128 down to 29 units past rowsBottom.
    const Rect panel { 150.0f, panelTop, 500.0f, rowsBottom + 29.0f - panelTop };
    paintPopupFrame (c, panel);

    // Title zone: the module name is drawn in black over it.
    g.setColour (brandAccent);
    // An accent rule 6 units below the title, inset 20 at each end.
    g.fillRoundedRectangle (titleLabel.x + 20.0f, titleLabel.getBottom() + 6.0f, titleLabel.width - 40.0f, 2.0f, 1.0f);
    paintCloseMark (c, closeButton);

    // Row frames: one for each row, a band with a well for the control; the columns move by a
    // few units at other scales (fixed pixel gaps), so the frames are wider than the design
    // places.
    for (int row = 0; row < rows; ++row)
    {
        const auto places = rowDesign (row);
        // The band reaches from 12 units left of the caption to 12 units right of the value, at
        // the caption's height.
        const Rect band { places.caption.x - 12.0f, places.caption.y,
                          places.value.getRight() + 12.0f - (places.caption.x - 12.0f), places.caption.height };
        g.setColour (Palette::popupRow);
        g.fillRoundedRectangle (band, 6.0f);
        // The well is 4 units wider on each side and 2 units shorter at top and bottom than the
        // control.
        const Rect well = places.control.toRectangle().expanded (4.0f, -2.0f);
        const auto wellPath = roundedRect (well, 5.0f);
        g.setColour (Palette::popupWell);
        g.fillPath (wellPath);
        bevel (g, wellPath, false, 0.7f);
    }

    // Every module's rows end with the two gains, which are range sliders.
    if (rows > 0)
        drawText (g, "ALT + DRAG SETS THE RANGE END   /   DOUBLE-CLICK RESETS",
                  { panel.getX(), rowsBottom + 7.0f, panel.getWidth(), 12.0f }, 8.5f, Palette::popupInkDim,
                  juce::Justification::centred, 0.15f);
    return c.image;
}

juce::Image paintAiGenPopupBackground()
{
    using namespace AiGenPopupLayout;
    Canvas c (juce::Image::ARGB);
    auto& g = c.g;

    const Rect panel { 150.0f, 106.0f, 500.0f, 398.0f };
    paintPopupFrame (c, panel);

    // The sparkle is vertically centred on the close button, with the title starting 24 units in
    // from the editor's left edge.
    drawSparkle (g, { descriptionEditor.x + 9.0f, closeButton.getCentreY() }, 9.0f, brandAccent);
    drawText (g, "AI GEN", { descriptionEditor.x + 24.0f, closeButton.y - 2.0f, 200.0f, closeButton.height + 4.0f },
              24.0f, Palette::popupInk, juce::Justification::centredLeft, 0.12f);
    drawText (g, "DESCRIBE THE SOUND YOU WANT",
              { descriptionEditor.x, descriptionEditor.y - 18.0f, descriptionEditor.width, 12.0f }, 9.5f,
              Palette::popupInkDim, juce::Justification::centredLeft, 0.2f);
    paintCloseMark (c, closeButton);

    // The text field draws its own white face and outline; a frame sets it into the panel.
    const Rect field = descriptionEditor.toRectangle().expanded (3.0f);
    const auto fieldPath = roundedRect (field, 5.0f);
    g.setColour (Palette::popupWell);
    g.fillPath (fieldPath);
    bevel (g, fieldPath, false, 0.8f);

    // The Generate button and the status text, which lies over it while a generation runs and
    // is wider, share one recess that holds them both; it stops just short of the result text's
    // own light zone below.
    const auto buttonAndStatus = generateButton.toRectangle().getUnion (statusLabel.toRectangle());
    // The bed is 5 units wider on each side than the button and status together, 5 above and 1.5
    // below.
    const Rect buttonBed = buttonAndStatus.expanded (5.0f, 0.0f)
                               .withTop (buttonAndStatus.getY() - 5.0f)
                               .withBottom (buttonAndStatus.getBottom() + 1.5f);
    const auto bedPath = roundedRect (buttonBed, 8.0f);
    g.setColour (Palette::popupWell);
    g.fillPath (bedPath);
    bevel (g, bedPath, false, 0.8f);

    // Three units around the result label, but starting only 1.5 above it.
    const Rect result = resultLabel.toRectangle().expanded (3.0f).withTop (resultLabel.y - 1.5f);
    const auto resultPath = roundedRect (result, 5.0f);
    g.setColour (Palette::popupRow);
    g.fillPath (resultPath);
    bevel (g, resultPath, false, 0.6f);
    return c.image;
}
