#pragma once

#include <juce_graphics/juce_graphics.h>

// The display typeface of the editor, the popups and the skin pictures, made from the font
// embedded in the program (Play Bold, SIL Open Font License 1.1; resources/fonts). Made once
// and shared: every call returns the same typeface.
juce::Typeface::Ptr getUiTypeface();
