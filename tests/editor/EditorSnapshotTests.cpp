// Pictures of the open editor: the design area carries the skin, the letterbox bands around it
// stay unpainted, and the progress bars lie on their tracks.

#include "EditorTestSupport.h"

#include <cmath>

using editortest::OpenEditor;

namespace
{
struct SnapshotCase
{
    int width, height;
    float scale;
    int x0, y0, designWidth, designHeight;
};

bool isWhite (juce::Colour c)
{
    return c.getARGB() == 0xffffffff;
}

bool isDark (juce::Colour c)
{
    return c.getAlpha() == 255 && c.getRed() < 100 && c.getGreen() < 100 && c.getBlue() < 100;
}
} // namespace

TEST (EditorSnapshot, BandsStayEmptyAndTheBarsLieOnTheirRows)
{
    // By hand: 1000 x 600 keeps scale 1 with 100-pixel bands left and right; 1600 x 1000 scales
    // by 1000 / 600 into 1333 x 1000, 133 pixels in.
    for (const auto& c : { SnapshotCase { 1000, 600, 1.0f, 100, 0, 800, 600 },
                           SnapshotCase { 1600, 1000, 1000.0f / 600.0f, 133, 0, 1333, 1000 } })
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        OpenEditor open (c.width, c.height);

        // Half a second slices and two-bar cycles at 120 BPM, played for a third of a second.
        open.set ("stutterTimeBpm", 19.0f);
        open.set ("refreshTimeBpm", 22.0f);
        open.play (16000);
        open.tick();

        const auto stutter = open.harness.processor->getEngine().getDisplayStutterProgress();
        const auto refresh = open.harness.processor->getEngine().getDisplayRefreshProgress();
        ASSERT_GT (stutter, 0.1f);
        ASSERT_LT (stutter, 0.9f);
        ASSERT_GT (refresh, 0.02f);
        ASSERT_LT (refresh, 0.9f);

        const auto picture = open.editor->createComponentSnapshot (open.editor->getLocalBounds(), true, 1.0f);
        ASSERT_EQ (picture.getWidth(), c.width);
        ASSERT_EQ (picture.getHeight(), c.height);

        // Nothing outside the design area, the skin everywhere inside it.
        const juce::Rectangle<int> design { c.x0, c.y0, c.designWidth, c.designHeight };
        int paintedOutside = 0, emptyInside = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const auto alpha = picture.getPixelAt (x, y).getAlpha();
                if (design.contains (x, y))
                    emptyInside += alpha != 255 ? 1 : 0;
                else
                    paintedOutside += alpha != 0 ? 1 : 0;
            }
        EXPECT_EQ (paintedOutside, 0);
        EXPECT_EQ (emptyInside, 0);

        // Each bar: white from its start for progress × 137.2 units, 5.85 units high at 372.25.
        const auto s = c.scale;
        const auto top = (float) c.y0 + 372.25f * s;
        const auto bottom = top + 5.85f * s;
        const auto middle = (int) std::floor ((top + bottom) * 0.5f);

        for (const auto& [left, progress] : { std::pair { 152.7f, stutter }, std::pair { 514.05f, refresh } })
        {
            SCOPED_TRACE (left);
            const auto start = (float) c.x0 + left * s;
            const auto end = start + 137.2f * s * progress;
            const auto trackEnd = start + 137.2f * s;

            EXPECT_TRUE (isWhite (picture.getPixelAt ((int) (start + 1.0f), middle)));
            EXPECT_TRUE (isWhite (picture.getPixelAt ((int) ((start + end) * 0.5f), middle)));
            EXPECT_TRUE (isWhite (picture.getPixelAt ((int) end - 2, middle)));
            EXPECT_TRUE (isDark (picture.getPixelAt ((int) end + 2, middle)));
            EXPECT_TRUE (isDark (picture.getPixelAt ((int) ((end + trackEnd) * 0.5f), middle)));

            // Nothing white just above or below the bar's row.
            const auto x = (int) ((start + end) * 0.5f);
            EXPECT_FALSE (isWhite (picture.getPixelAt (x, (int) std::floor (top) - 2)));
            EXPECT_FALSE (isWhite (picture.getPixelAt (x, (int) std::ceil (bottom) + 1)));
        }
    }
}
