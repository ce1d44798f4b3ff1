#pragma once

#include <juce_graphics/juce_graphics.h>

// Draws the embedded pictures at four pixels per design unit (3200 × 2400), every face under
// the design rectangle of the control it belongs to (editor/DesignLayout.h).

// The skin of page 1 to 8: opaque, without an alpha channel.
juce::Image paintSkinPage (int page);

// The popup backgrounds: a light panel in a dark translucent surround that dims the page. The
// module popup's panel frames as many rows as the module has (0 to 6; others are limited to
// that), so no empty frame looks like a missing control.
juce::Image paintModulePopupBackground (int numRows);
juce::Image paintAiGenPopupBackground();
