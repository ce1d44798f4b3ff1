#include "editor/PictureScaling.h"

#include <vector>

namespace
{
// For every target index, the source indices it covers and the share of each: target pixel i
// covers the source interval [i r, (i + 1) r) with r = source size / target size, and a source
// pixel's share is the part of that interval it overlaps, divided by r.
struct Coverage
{
    std::vector<int> first;  // first source index per target index
    std::vector<int> count;  // number of source indices per target index
    std::vector<int> offset; // where its shares start in `shares`
    std::vector<float> shares;
};

Coverage coverage (int sourceSize, int targetSize)
{
    Coverage c;
    c.first.resize (static_cast<size_t> (targetSize));
    c.count.resize (static_cast<size_t> (targetSize));
    c.offset.resize (static_cast<size_t> (targetSize));
    const double ratio = static_cast<double> (sourceSize) / static_cast<double> (targetSize);

    for (int i = 0; i < targetSize; ++i)
    {
        const double start = static_cast<double> (i) * ratio;
        const double end = juce::jmin (static_cast<double> (i + 1) * ratio, static_cast<double> (sourceSize));
        const int firstIndex = static_cast<int> (start);
        const int lastIndex = juce::jmin (sourceSize - 1, static_cast<int> (std::ceil (end)) - 1);

        c.first[static_cast<size_t> (i)] = firstIndex;
        c.count[static_cast<size_t> (i)] = lastIndex - firstIndex + 1;
        c.offset[static_cast<size_t> (i)] = static_cast<int> (c.shares.size());

        for (int s = firstIndex; s <= lastIndex; ++s)
        {
            const double overlap =
                juce::jmin (end, static_cast<double> (s + 1)) - juce::jmax (start, static_cast<double> (s));
            c.shares.push_back (static_cast<float> (overlap / (end - start)));
        }
    }

    return c;
}
} // namespace

juce::Image scalePictureDown (const juce::Image& source, int width, int height)
{
    if (! source.isValid() || width <= 0 || height <= 0)
        return {};

    if (width > source.getWidth() || height > source.getHeight())
        return source.rescaled (width, height, juce::Graphics::highResamplingQuality);

    juce::Image target (source.getFormat(), width, height, false);
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (target, juce::Image::BitmapData::writeOnly);

    // Every byte of a pixel is averaged alike: colour channels of a picture with alpha are
    // stored premultiplied, and averaging premultiplied values is the right blend.
    const int bytesPerPixel = from.pixelStride;
    const auto across = coverage (source.getWidth(), width);
    const auto down = coverage (source.getHeight(), height);

    const size_t rowValues = static_cast<size_t> (width * bytesPerPixel);
    std::vector<float> sum (rowValues);
    std::vector<float> narrowed (rowValues);

    for (int y = 0; y < height; ++y)
    {
        std::fill (sum.begin(), sum.end(), 0.0f);
        const auto yi = static_cast<size_t> (y);

        for (int k = 0; k < down.count[yi]; ++k)
        {
            const juce::uint8* sourceRow = from.getLinePointer (down.first[yi] + k);
            const float rowShare = down.shares[static_cast<size_t> (down.offset[yi] + k)];

            // This source row, narrowed to the target width.
            for (int x = 0; x < width; ++x)
            {
                const auto xi = static_cast<size_t> (x);
                float* out = narrowed.data() + xi * static_cast<size_t> (bytesPerPixel);
                std::fill (out, out + bytesPerPixel, 0.0f);

                for (int j = 0; j < across.count[xi]; ++j)
                {
                    const float share = across.shares[static_cast<size_t> (across.offset[xi] + j)];
                    const juce::uint8* pixel = sourceRow + (across.first[xi] + j) * from.pixelStride;

                    for (int b = 0; b < bytesPerPixel; ++b)
                        out[b] += share * static_cast<float> (pixel[b]);
                }
            }

            for (size_t v = 0; v < rowValues; ++v)
                sum[v] += rowShare * narrowed[v];
        }

        juce::uint8* targetRow = to.getLinePointer (y);
        for (int x = 0; x < width; ++x)
        {
            juce::uint8* pixel = targetRow + x * to.pixelStride;
            const float* value = sum.data() + static_cast<size_t> (x * bytesPerPixel);

            for (int b = 0; b < bytesPerPixel; ++b)
                pixel[b] = static_cast<juce::uint8> (juce::jlimit (0, 255, juce::roundToInt (value[b])));
        }
    }

    return target;
}
