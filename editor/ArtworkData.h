#pragma once

#include <cstddef>

// The embedded pictures as PNG files: eight skin pages and the popup backgrounds, each
// 3200 × 2400 pixels (four per design unit). They are drawn at build time by the artwork
// generator (tools/artwork) from the design layout, and these functions are defined in the
// source it writes, which only the final programs link (see tools/CMakeLists.txt).
//
// Plain C++ on purpose: the generated source includes this header and nothing of the framework.

struct EmbeddedPicture
{
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

namespace ArtworkData
{
constexpr int numSkinPages = 8;

// The skin of a page from 1 to 8 (page p shows modules 3p - 2 to 3p); any other page number
// gives page 1's skin.
EmbeddedPicture skinPage (int page) noexcept;

// The module popup's background frames as many rows as the module shows: one picture for each
// count from 0 to maxModulePopupRows; a count outside takes the nearest.
constexpr int maxModulePopupRows = 6;
EmbeddedPicture modulePopupBackground (int numRows) noexcept;

EmbeddedPicture aiGenPopupBackground() noexcept;
} // namespace ArtworkData
