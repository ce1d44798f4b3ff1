/*
 * Checks that the embedded UI typeface is created once, is named "Play" and has usable glyph
 * outlines, and that the module display names follow the chain order.
 */
#include "editor/ModuleNames.h"
#include "editor/lookandfeel/UiTypeface.h"

#include <gtest/gtest.h>

#include <vector>

TEST (UiTypeface, IsTheEmbeddedFontMadeOnce)
{
    const auto typeface = getUiTypeface();
    ASSERT_NE (typeface, nullptr);
    // A second call must return the same object, compared by pointer.
    EXPECT_EQ (getUiTypeface().get(), typeface.get());
    EXPECT_EQ (typeface->getName(), "Play");

    // It has outlines for the texts the editor shows with it.
    const juce::Font font = juce::Font (typeface).withHeight (18.0f);
    // A width above 20 at height 18 shows the string is measured with real glyph advances.
    EXPECT_GT (font.getStringWidthFloat ("1/8 D"), 20.0f);

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface->getGlyphPositions ("R", glyphs, offsets);
    ASSERT_EQ (glyphs.size(), 1);
    juce::Path outline;
    EXPECT_TRUE (typeface->getOutlineForGlyph (glyphs[0], outline));
    EXPECT_FALSE (outline.isEmpty());
}

TEST (ModuleNames, FollowTheChainOrder)
{
    const std::vector<const char*> expected { "GATE",     "SIDECHAIN", "FADE",    "LO PASS",  "HI PASS", "PHONE",
                                              "SATURATE", "DISTORT",   "EXCITE",  "BITCRUSH", "LOFI",    "VINYL",
                                              "VIBRATO",  "TREMOLO",   "TAPESIM", "CHORUS",   "FLANGER", "PHASER",
                                              "DEESS",    "DELAY",     "REVERB",  "SPREAD",   "COMP",    "LIMITER" };
    // The counts must agree before the loop indexes expected by module id.
    ASSERT_EQ (static_cast<int> (expected.size()), numModules);
    for (int i = 0; i < numModules; ++i)
        EXPECT_STREQ (moduleDisplayName (static_cast<ModuleId> (i)), expected[static_cast<size_t> (i)]) << i;
}
