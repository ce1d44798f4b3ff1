#pragma once

#include "editor/ArtworkData.h"

#include <juce_graphics/juce_graphics.h>

// Decoding the embedded pictures. A decoded picture is large: a skin page has no alpha channel
// and takes 3 bytes a pixel (23 MB), a popup background keeps its translucent surround and
// takes 4 (31 MB). Nothing here goes through the framework's image cache, which would keep
// every picture shown in the last few seconds; what stays in memory is what the caller keeps.

// Each call decodes anew; an invalid image when the data cannot be decoded.
juce::Image decodeSkinPage (int page);
// The module popup's background with frames for this many rows (limited to 0 to 6).
juce::Image decodeModulePopupBackground (int numRows);
juce::Image decodeAiGenPopupBackground();

// Keeps the decoded skin of one page at a time: asking for another page releases the held
// picture before decoding the new one, so two skins are never held at once.
class SkinPictureHolder
{
public:
    // The skin of this page (1 to 8; any other page gives page 1's), decoded when it is not the
    // one held already. The reference stays valid until the next call or release().
    const juce::Image& getPage (int page);

    // The page whose picture is held, 0 when none is.
    int getHeldPage() const noexcept { return picture.isValid() ? decodedPage : 0; }

    void release();

private:
    juce::Image picture;
    int decodedPage = 0;
};
