#pragma once

#include <juce_graphics/juce_graphics.h>

// A copy of a picture at a smaller size, each target pixel the average of the source area it
// covers. The framework's renderer interpolates between the four nearest source pixels only,
// which for a 3200 × 2400 skin drawn into an 800 × 600 window reads one pixel in sixteen and
// breaks up fine lines and small text; scaling once with this and drawing the copy unscaled
// keeps them whole (and costs nothing per repaint).
//
// The copy has the source's pixel format. A size above the source's in either direction falls
// back to the framework's own resampling; an invalid picture or an empty size gives an invalid
// image.
juce::Image scalePictureDown (const juce::Image& source, int width, int height);
