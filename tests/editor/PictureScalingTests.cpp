#include "editor/PictureScaling.h"

#include <gtest/gtest.h>

namespace
{
juce::Image greyRow (std::initializer_list<int> levels)
{
    juce::Image image (juce::Image::RGB, static_cast<int> (levels.size()), 1, true);
    int x = 0;
    for (const int level : levels)
        image.setPixelAt (x++, 0, juce::Colour::greyLevel (static_cast<float> (level) / 255.0f));
    return image;
}

int greyAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getGreen();
}
} // namespace

TEST (PictureScaling, EachPixelAveragesTheAreaItCovers)
{
    // Halving: pairs average. 0 and 100 → 50; 200 and 250 → 225.
    const auto halved = scalePictureDown (greyRow ({ 0, 100, 200, 250 }), 2, 1);
    ASSERT_TRUE (halved.isValid());
    EXPECT_EQ (greyAt (halved, 0, 0), 50);
    EXPECT_EQ (greyAt (halved, 1, 0), 225);

    // Three to two: the first target pixel covers source 0 wholly and half of source 1,
    // (0 + 0.5 × 90) / 1.5 = 30; the second half of 1 and all of 2, (0.5 × 90 + 180) / 1.5 = 150.
    const auto narrowed = scalePictureDown (greyRow ({ 0, 90, 180 }), 2, 1);
    EXPECT_EQ (greyAt (narrowed, 0, 0), 30);
    EXPECT_EQ (greyAt (narrowed, 1, 0), 150);
}

TEST (PictureScaling, AveragesInBothDirectionsAndKeepsTheFormat)
{
    // A 4 × 4 checkerboard of black and white becomes an even grey at 2 × 2 and 1 × 1.
    juce::Image board (juce::Image::ARGB, 4, 4, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            board.setPixelAt (x, y, ((x + y) % 2 == 0) ? juce::Colours::white : juce::Colours::black);

    for (const int size : { 2, 1 })
    {
        const auto scaled = scalePictureDown (board, size, size);
        ASSERT_TRUE (scaled.isValid());
        EXPECT_EQ (scaled.getFormat(), juce::Image::ARGB);
        EXPECT_EQ (scaled.getWidth(), size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                EXPECT_NEAR (greyAt (scaled, x, y), 128, 1);
                EXPECT_EQ (scaled.getPixelAt (x, y).getAlpha(), 255);
            }
    }
}

TEST (PictureScaling, RefusesWhatItCannotScale)
{
    EXPECT_FALSE (scalePictureDown ({}, 10, 10).isValid());
    EXPECT_FALSE (scalePictureDown (greyRow ({ 1, 2 }), 0, 1).isValid());

    // Enlarging falls back to the framework's resampling, at the size asked for.
    const auto enlarged = scalePictureDown (greyRow ({ 10, 20 }), 4, 2);
    ASSERT_TRUE (enlarged.isValid());
    EXPECT_EQ (enlarged.getWidth(), 4);
    EXPECT_EQ (enlarged.getHeight(), 2);
}
