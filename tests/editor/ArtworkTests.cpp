#include "editor/Artwork.h"
#include "editor/DesignLayout.h"
#include "editor/PictureScaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// The embedded pictures are checked where the controls lie: under every hit area the picture
// must carry the face that belongs there, in a tone the control's own drawing stands out from
// (white rings, thumbs, bars and time texts on dark faces; black texts on light zones).

namespace
{
constexpr float unit = static_cast<float> (DesignGrid::artworkPixelsPerUnit);

// Relative luminance, 0 (black) to 1 (white), of the pixel under a design point.
float luminanceAt (const juce::Image& picture, juce::Point<float> designPoint, float pixelsPerUnit = unit)
{
    const auto colour = picture.getPixelAt (static_cast<int> (designPoint.x * pixelsPerUnit),
                                            static_cast<int> (designPoint.y * pixelsPerUnit));
    return (0.2126f * colour.getFloatRed() + 0.7152f * colour.getFloatGreen() + 0.0722f * colour.getFloatBlue()) *
           colour.getFloatAlpha();
}

// The brightest pixel inside a design rectangle (a face's icon or text shows there).
float brightestIn (const juce::Image& picture, DesignRect rect)
{
    float brightest = 0.0f;
    for (float y = rect.y + 0.5f; y < rect.getBottom(); y += 0.5f)
        for (float x = rect.x + 0.5f; x < rect.getRight(); x += 0.5f)
            brightest = std::max (brightest, luminanceAt (picture, { x, y }));
    return brightest;
}

// Points spread over a rectangle, kept a margin inside its edges.
std::vector<juce::Point<float>> pointsIn (DesignRect rect, float margin, int across, int down)
{
    std::vector<juce::Point<float>> points;
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i)
        {
            const float fx = across > 1 ? static_cast<float> (i) / static_cast<float> (across - 1) : 0.5f;
            const float fy = down > 1 ? static_cast<float> (j) / static_cast<float> (down - 1) : 0.5f;
            points.push_back ({ rect.x + margin + fx * (rect.width - 2.0f * margin),
                                rect.y + margin + fy * (rect.height - 2.0f * margin) });
        }
    return points;
}

// Points along a knob's sweep at a radius given as a share of the knob's half size.
std::vector<juce::Point<float>> pointsOnSweep (DesignRect knob, float radiusShare)
{
    const juce::Point<float> centre { knob.getCentreX(), knob.getCentreY() };
    std::vector<juce::Point<float>> points;
    for (int i = 0; i <= 8; ++i)
    {
        const float angle =
            MainPageLayout::rotaryStartAngle +
            static_cast<float> (i) / 8.0f * (MainPageLayout::rotaryEndAngle - MainPageLayout::rotaryStartAngle);
        points.push_back (centre.getPointOnCircumference (knob.width * 0.5f * radiusShare, angle));
    }
    return points;
}

void expectAllBelow (const juce::Image& picture, const std::vector<juce::Point<float>>& points, float limit,
                     const std::string& what)
{
    for (const auto& p : points)
        EXPECT_LT (luminanceAt (picture, p), limit) << what << " at " << p.x << ", " << p.y;
}

void expectAllAbove (const juce::Image& picture, const std::vector<juce::Point<float>>& points, float limit,
                     const std::string& what)
{
    for (const auto& p : points)
        EXPECT_GT (luminanceAt (picture, p), limit) << what << " at " << p.x << ", " << p.y;
}

constexpr float dark = 0.2f;
constexpr float light = 0.7f;

// A popup background: full size, a surround that dims the page behind without hiding it, and
// a close mark (a light cross on a dark disc) under the close area.
void expectPopupPicture (const juce::Image& picture, DesignRect closeArea)
{
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), 3200);
    EXPECT_EQ (picture.getHeight(), 2400);

    const auto corner = picture.getPixelAt (8, 8);
    EXPECT_GT (corner.getAlpha(), 60);
    EXPECT_LT (corner.getAlpha(), 240);

    EXPECT_GT (brightestIn (picture, closeArea), 0.8f);
    EXPECT_LT (luminanceAt (picture, { closeArea.x + 3.0f, closeArea.getCentreY() }), 0.35f);
}
} // namespace

class SkinPage : public testing::TestWithParam<int>
{
};

TEST_P (SkinPage, IsAnOpaquePictureOfTheFullSize)
{
    const auto picture = decodeSkinPage (GetParam());
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), 3200);
    EXPECT_EQ (picture.getHeight(), 2400);
    EXPECT_FALSE (picture.hasAlphaChannel());
}

TEST_P (SkinPage, CarriesTheFaceUnderEveryControl)
{
    using namespace MainPageLayout;
    const auto picture = decodeSkinPage (GetParam());
    ASSERT_TRUE (picture.isValid());

    // Time knobs: the white ring runs from 0.855 to 0.95 of the half size; the white time text
    // is centred on the knob.
    for (const auto& knob : { stutterTimeKnob, refreshTimeKnob })
    {
        expectAllBelow (picture, pointsOnSweep (knob, 0.9f), dark, "time knob ring");
        expectAllBelow (picture, { { knob.getCentreX(), knob.getCentreY() } }, dark, "time knob centre");
    }
    for (const auto& label : { stutterTimeLabel, refreshTimeLabel })
        expectAllBelow (picture, pointsIn ({ label.getCentreX() - 40.0f, label.y, 80.0f, label.height }, 2.0f, 5, 3),
                        dark, "time text");

    // Slot knobs: the white pointer and the range arc fill 0.6 to 0.95 of the half size.
    for (int slot = 0; slot < numSlots; ++slot)
        for (const auto& knob : { valueKnobs[static_cast<size_t> (slot)], mixKnobs[static_cast<size_t> (slot)] })
        {
            expectAllBelow (picture, pointsOnSweep (knob, 0.8f), dark, "slot knob band");
            expectAllBelow (picture, { { knob.getCentreX(), knob.getCentreY() } }, dark, "slot knob centre");
        }

    // Light zones under black text: the freeze message and the preset name.
    expectAllAbove (picture, pointsIn (freezeMessage, 3.0f, 6, 3), light, "freeze message zone");
    expectAllAbove (picture,
                    pointsIn ({ presetBox.x, presetBox.y, presetBox.width - 24.0f, presetBox.height }, 3.5f, 6, 3),
                    light, "preset box");

    // Dark grooves under the white bars, thumbs and meter segments.
    for (const auto& bar : { stutterProgressBar, refreshProgressBar })
        expectAllBelow (picture, pointsIn (bar, 1.0f, 8, 1), dark, "progress track");
    for (const auto& slider : { inputSlider, mixSlider, outputSlider })
        expectAllBelow (picture, pointsIn ({ slider.x, slider.getCentreY(), slider.width, 0.0f }, 2.0f, 8, 1), dark,
                        "slider track");
    for (const auto& meter : vuMeters)
        expectAllBelow (picture, pointsIn (meter, 1.0f, 2, 12), dark, "meter housing");

    // The sync lamps lie in a dark hole with a light metal rim around it.
    for (const auto& sync : { stutterSyncButton, refreshSyncButton })
    {
        const juce::Point<float> lamp { sync.x + 8.0f, sync.y + 8.0f };
        EXPECT_LT (luminanceAt (picture, lamp), dark);
        EXPECT_GT (luminanceAt (picture, lamp.translated (0.0f, -8.0f)), 0.3f) << "lamp housing rim";
        EXPECT_GT (brightestIn (picture, { sync.x + 18.0f, sync.y, sync.width - 20.0f, sync.height }), light)
            << "sync caption";
    }

    // The buttons that draw nothing: their faces (icon or text) are in the picture.
    for (const auto& [name, rect] :
         std::vector<std::pair<std::string, DesignRect>> { { "burger", burgerButton },
                                                           { "save", savePresetButton },
                                                           { "previous preset", previousPresetButton },
                                                           { "next preset", nextPresetButton },
                                                           { "previous page", previousPageButton },
                                                           { "next page", nextPageButton },
                                                           { "gear 0", gearButtons[0] },
                                                           { "gear 1", gearButtons[1] },
                                                           { "gear 2", gearButtons[2] },
                                                           { "AI GEN", aiGenButton },
                                                           { "FREEZE", freezeButton } })
        EXPECT_GT (brightestIn (picture, rect), 0.6f) << name << " face";

    // Each slot's module name sits above its knobs, between the gear and the slot's edge.
    for (int slot = 0; slot < numSlots; ++slot)
    {
        const auto& gear = gearButtons[static_cast<size_t> (slot)];
        const DesignRect nameZone { gear.getRight() + 4.0f, gear.y - 2.0f,
                                    mixKnobs[static_cast<size_t> (slot)].getRight() - gear.getRight(),
                                    gear.height + 4.0f };
        EXPECT_GT (brightestIn (picture, nameZone), 0.3f) << "slot " << slot << " name";
    }
}

INSTANTIATE_TEST_SUITE_P (AllPages, SkinPage, testing::Range (1, ArtworkData::numSkinPages + 1));

TEST (SkinPages, EachPageIsItsOwnPictureAndOthersFallBackToTheFirst)
{
    std::vector<EmbeddedPicture> pages;
    for (int page = 1; page <= ArtworkData::numSkinPages; ++page)
        pages.push_back (ArtworkData::skinPage (page));

    for (size_t a = 0; a < pages.size(); ++a)
    {
        ASSERT_NE (pages[a].data, nullptr);
        for (size_t b = a + 1; b < pages.size(); ++b)
            EXPECT_NE (pages[a].data, pages[b].data) << "pages " << a + 1 << " and " << b + 1;
    }

    for (const int outside : { 0, 9, -3 })
        EXPECT_EQ (ArtworkData::skinPage (outside).data, pages[0].data) << outside;
}

// The faces stay under their controls at other window sizes: the skin scaled into the design
// area, sampled where the editor places the controls.
TEST (SkinPages, FacesStayUnderTheirControlsAtEveryScale)
{
    using namespace MainPageLayout;
    const auto picture = decodeSkinPage (1);
    ASSERT_TRUE (picture.isValid());

    for (const auto& [w, h] : std::vector<std::pair<int, int>> { { 400, 300 }, { 1000, 600 }, { 1600, 1200 } })
    {
        SCOPED_TRACE (std::to_string (w) + " x " + std::to_string (h));
        const auto area = EditorArea::forWindow (w, h);
        const auto scaled = scalePictureDown (picture, area.width, area.height);
        ASSERT_TRUE (scaled.isValid());

        const auto lum = [&scaled, &area] (juce::Point<int> windowPoint)
        {
            const auto colour = scaled.getPixelAt (windowPoint.x - area.x, windowPoint.y - area.y);
            return 0.2126f * colour.getFloatRed() + 0.7152f * colour.getFloatGreen() + 0.0722f * colour.getFloatBlue();
        };

        EXPECT_LT (lum (area.place (stutterTimeLabel).getCentre()), dark);
        EXPECT_LT (lum (area.place (refreshTimeKnob).getCentre()), dark);
        EXPECT_GT (lum (area.freezeMessageBounds (w).getCentre()), light);
        EXPECT_GT (lum (area.place (presetBox).getCentre()), light);
        EXPECT_LT (lum (area.progressBarFill (stutterProgressBar, 0.5f).toNearestInt().getCentre()), dark);
        for (int meter = 0; meter < numMeters; ++meter)
            EXPECT_LT (lum (area.placeMeter (meter).getCentre()), dark) << "meter " << meter;
        for (int slot = 0; slot < numSlots; ++slot)
            EXPECT_LT (lum (area.place (valueKnobs[static_cast<size_t> (slot)]).getCentre()), dark);
    }
}

namespace
{
// Whether a row of the module popup has its frame: a well under the control, set into a band
// that runs under caption, control and value text. Looked at 6 units below the row's middle (clear
// of the hint text under the last row), the well's left margin (between the well's edge and the
// control) is darker than the band's or the panel's tone left of every row's caption; where no
// row is framed both points show the same panel or surround.
float wellContrast (const juce::Image& picture, int row, float pixelsPerUnit = unit)
{
    const auto places = ModulePopupLayout::rowDesign (row);
    const auto y = places.control.getCentreY() + 6.0f;
    const auto wellMargin = luminanceAt (picture, { places.control.x - 2.0f, y }, pixelsPerUnit);
    const auto leftOfRows = luminanceAt (picture, { places.caption.x - 20.0f, y }, pixelsPerUnit);
    return leftOfRows - wellMargin;
}

constexpr float framedContrast = 0.03f;
constexpr float unframedContrast = 0.01f;
} // namespace

TEST (PopupBackgrounds, ModulePopupFramesExactlyItsRowsOnALightPanel)
{
    using namespace ModulePopupLayout;

    for (int rows = 0; rows <= maxRows; ++rows)
    {
        SCOPED_TRACE (std::to_string (rows) + " rows");
        const auto picture = decodeModulePopupBackground (rows);
        expectPopupPicture (picture, closeButton);

        // The title is drawn in black over the picture.
        expectAllAbove (picture, pointsIn (titleLabel, 2.0f, 6, 2), light, "title zone");

        // Rows: black captions and value texts on light zones; the control's black track and
        // white thumb both stand out from the well under it.
        for (int row = 0; row < rows; ++row)
        {
            SCOPED_TRACE ("row " + std::to_string (row));
            const auto places = rowDesign (row);
            expectAllAbove (picture, pointsIn (places.caption, 3.0f, 4, 2), light, "caption");
            expectAllAbove (picture, pointsIn (places.value, 3.0f, 4, 2), light, "value text");
            for (const auto& p : pointsIn (places.control, 4.0f, 6, 2))
            {
                EXPECT_GT (luminanceAt (picture, p), 0.45f);
                EXPECT_LT (luminanceAt (picture, p), 0.92f);
            }
            EXPECT_GT (wellContrast (picture, row), framedContrast);
        }

        // No frame where the module has no row: an empty well would look like a missing control.
        for (int row = rows; row < maxRows; ++row)
            EXPECT_LT (std::abs (wellContrast (picture, row)), unframedContrast) << "row " << row;
    }

    // A count outside 0 to 6 takes the nearest picture.
    EXPECT_EQ (ArtworkData::modulePopupBackground (-1).data, ArtworkData::modulePopupBackground (0).data);
    EXPECT_EQ (ArtworkData::modulePopupBackground (9).data, ArtworkData::modulePopupBackground (maxRows).data);
    for (int rows = 1; rows <= maxRows; ++rows)
        EXPECT_NE (ArtworkData::modulePopupBackground (rows).data, ArtworkData::modulePopupBackground (rows - 1).data);
}

TEST (PopupBackgrounds, AiGenPopupHasAPanelUnderItsChildren)
{
    using namespace AiGenPopupLayout;
    const auto picture = decodeAiGenPopupBackground();
    expectPopupPicture (picture, closeButton);

    for (const auto& rect : { descriptionEditor, generateButton, resultLabel, statusLabel })
        for (const auto& p : pointsIn (rect, 1.0f, 5, 3))
            EXPECT_EQ (picture.getPixelAt (static_cast<int> (p.x * unit), static_cast<int> (p.y * unit)).getAlpha(),
                       255)
                << "panel under a child at " << p.x << ", " << p.y;
    expectAllAbove (picture, pointsIn (resultLabel, 2.0f, 6, 3), light, "result zone");

    // The status text is wider than the Generate button it covers while a generation runs; the
    // button's recess holds it whole, so under its ends the picture has the recess's tone, darker
    // than the panel around.
    const float recess = luminanceAt (picture, { generateButton.x - 2.0f, generateButton.getCentreY() });
    EXPECT_LT (recess, luminanceAt (picture, { statusLabel.x, generateButton.y - 10.0f }) - 0.03f);
    for (const auto& p : pointsIn (statusLabel, 2.0f, 8, 2))
    {
        if (p.x < generateButton.x || p.x > generateButton.getRight())
        {
            EXPECT_NEAR (luminanceAt (picture, p), recess, 0.02f) << "status zone at " << p.x << ", " << p.y;
        }
    }
}

TEST (SkinPictureHolder, HoldsOnePageAndLetsTheOldOneGo)
{
    SkinPictureHolder holder;
    EXPECT_EQ (holder.getHeldPage(), 0);

    const juce::Image third = holder.getPage (3);
    ASSERT_TRUE (third.isValid());
    EXPECT_EQ (holder.getHeldPage(), 3);
    EXPECT_EQ (third.getReferenceCount(), 2); // the holder's and ours

    // The same page again is not decoded anew.
    EXPECT_EQ (holder.getPage (3).getPixelData(), third.getPixelData());

    // Another page releases the held one: only our copy keeps it alive.
    holder.getPage (4);
    EXPECT_EQ (holder.getHeldPage(), 4);
    EXPECT_EQ (third.getReferenceCount(), 1);

    // A page outside 1 to 8 shows page 1.
    holder.getPage (12);
    EXPECT_EQ (holder.getHeldPage(), 1);

    holder.release();
    EXPECT_EQ (holder.getHeldPage(), 0);
}
