#include "editor/Artwork.h"

#include "editor/DesignLayout.h"

static_assert (ArtworkData::maxModulePopupRows == ModulePopupLayout::maxRows);

namespace
{
juce::Image decode (EmbeddedPicture picture)
{
    if (picture.data == nullptr || picture.size == 0)
        return {};

    juce::MemoryInputStream stream (picture.data, picture.size, false);
    return juce::PNGImageFormat().decodeImage (stream);
}

int skinPageOrFirst (int page) noexcept
{
    return (page >= 1 && page <= ArtworkData::numSkinPages) ? page : 1;
}
} // namespace

juce::Image decodeSkinPage (int page)
{
    return decode (ArtworkData::skinPage (skinPageOrFirst (page)));
}

juce::Image decodeModulePopupBackground (int numRows)
{
    return decode (ArtworkData::modulePopupBackground (numRows));
}

juce::Image decodeAiGenPopupBackground()
{
    return decode (ArtworkData::aiGenPopupBackground());
}

const juce::Image& SkinPictureHolder::getPage (int page)
{
    const int wanted = skinPageOrFirst (page);

    if (wanted != decodedPage)
    {
        // Let go of the old page first: decoding needs room for the new picture and for the
        // decoder's own row buffer, and holding the old one too would add a third picture.
        release();
        picture = decodeSkinPage (wanted);

        // Remembered even when decoding failed, so a broken picture is not decoded again on
        // every repaint.
        decodedPage = wanted;
    }

    return picture;
}

void SkinPictureHolder::release()
{
    picture = {};
    decodedPage = 0;
}
