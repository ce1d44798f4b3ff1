#include "editor/lookandfeel/UiTypeface.h"

#include "RivetfallResources.h"

juce::Typeface::Ptr getUiTypeface()
{
    // Parsing the font file costs far more than handing out a pointer, and layouts ask for the
    // typeface on every resize; the first caller makes it, thread-safely.
    static const juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor (
        RivetfallResources::PlayBold_ttf, static_cast<size_t> (RivetfallResources::PlayBold_ttfSize));
    return typeface;
}
