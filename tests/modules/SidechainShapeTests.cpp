// The seven embedded sidechain envelope recordings: their file format, and the key points of
// each curve (start, dip, the times it reaches half, nine tenths and full gain, how long it holds
// full gain, end).

#include "engine/modules/SidechainModule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Also serves as the frame rate, so one second of stereo audio spans 44100 frames.
constexpr int sampleRate = 44100;
constexpr int numFrames = 44100;
// An 80-byte header plus 44100 frames of 4 bytes each (two 16-bit channels) makes 80 + 176400 =
// 176480.
constexpr std::size_t fileSize = 176480;
constexpr std::size_t headerSize = 80;

// This gives 44.1 frames per millisecond, so the 2 ms tolerance spans about 88 frames.
constexpr double samplesPerMs = sampleRate / 1000.0;
constexpr double timeToleranceMs = 2.0;
constexpr double gainTolerance = 0.01;

// The largest 16-bit sample: full gain as the recording stores it.
constexpr double fullScale = 32767.0 / 32768.0;

// Copies the recording's bytes into a vector of exactly recording.size bytes, so the tests can
// index them.
std::vector<std::uint8_t> bytesOf (int index)
{
    const auto recording = SidechainModule::getRecording (index);
    const auto* first = static_cast<const std::uint8_t*> (recording.data);
    return { first, first + recording.size };
}

// Copies exactly four characters, leaving out the terminating null of the literal.
void appendTag (std::vector<std::uint8_t>& bytes, const char* tag)
{
    bytes.insert (bytes.end(), tag, tag + 4);
}

// Writes the lowest byte first; a numBytes of 2 keeps only the low 16 bits of value.
void appendLittleEndian (std::vector<std::uint8_t>& bytes, std::uint32_t value, int numBytes)
{
    for (int i = 0; i < numBytes; ++i)
        bytes.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

// RIFF WAVE: a 28-byte JUNK chunk, then 16-bit stereo PCM at 44100 Hz with 44100 frames.
std::vector<std::uint8_t> expectedHeader()
{
    std::vector<std::uint8_t> header;
    appendTag (header, "RIFF");
    // The RIFF size counts everything after its own eight bytes: 176480 - 8 = 176472.
    appendLittleEndian (header, 176472, 4);
    appendTag (header, "WAVE");
    appendTag (header, "JUNK");
    appendLittleEndian (header, 28, 4);
    // The JUNK payload is 28 zero bytes, which puts "fmt " at offset 48.
    header.insert (header.end(), 28, 0);
    appendTag (header, "fmt ");
    appendLittleEndian (header, 16, 4);
    // The fields run in this order: format tag 1 (PCM), two channels, the sample rate, the byte
    // rate 44100 * 4 = 176400, the block align 4, and 16 bits per sample.
    appendLittleEndian (header, 1, 2);
    appendLittleEndian (header, 2, 2);
    appendLittleEndian (header, 44100, 4);
    appendLittleEndian (header, 176400, 4);
    appendLittleEndian (header, 4, 2);
    appendLittleEndian (header, 16, 2);
    appendTag (header, "data");
    // The data size is 44100 frames * 4 bytes; the header ends here at 12 + 36 + 24 + 8 = 80
    // bytes.
    appendLittleEndian (header, 176400, 4);
    return header;
}

// One channel of the recording, read straight from its PCM bytes.
std::vector<double> channelOf (const std::vector<std::uint8_t>& bytes, int channel)
{
    std::vector<double> curve ((size_t) numFrames);

    for (size_t frame = 0; frame < curve.size(); ++frame)
    {
        // Channels interleave within each frame, so frame 10 of channel 1 starts at 80 + 40 + 2 =
        // 122.
        const auto at = headerSize + frame * 4 + (size_t) channel * 2;
        // The low byte comes first, and the cast to int16 restores the sign of values at or above
        // 0x8000.
        const auto raw = static_cast<std::int16_t> (bytes[at] | (bytes[at + 1] << 8));
        // Dividing by 32768 maps the largest sample, 32767, to fullScale rather than to exactly 1.
        curve[frame] = raw / 32768.0;
    }

    return curve;
}

double msOf (size_t frame)
{
    return static_cast<double> (frame) / samplesPerMs;
}

struct ShapeRow
{
    // The same index picks the embedded recording, the decoded module shape and the test name.
    int index;
    double startGain;
    bool dipIsNearSilence; // below 0.01 over a stretch, or else one lowest point
    // These are read only when dipIsNearSilence is set; the other rows leave them at zero.
    double dipFromMs, dipUntilMs;
    // These are read only when dipIsNearSilence is false.
    double lowestMs, lowestGain;
    // These are the milliseconds of the first frames at 0.5, 0.9 and fullScale, and of the last
    // frame of the full-gain hold.
    double halfMs, nineTenthsMs, fullMs, holdUntilMs;
    double endGain;
};

const ShapeRow shapeRows[] = {
    { 0, 0.39, true, 7, 142, 0, 0, 311, 401, 496, 992, 0.39 },
    { 1, 0.13, false, 0, 0, 81, 0.019, 223, 345, 450, 990, 0.13 },
    { 2, 0.14, false, 0, 0, 58, 0.013, 192, 328, 445, 995, 0.14 },
    { 3, 0.07, true, 5, 56, 0, 0, 178, 276, 409, 995, 0.07 },
    { 4, 0.07, false, 0, 0, 8, 0.007, 105, 156, 257, 995, 0.07 },
    { 5, 0.24, true, 14, 133, 0, 0, 318, 426, 632, 992, 0.25 },
    { 6, 0.06, true, 5, 196, 0, 0, 311, 364, 451, 992, 0.06 },
};

class SidechainShape : public testing::TestWithParam<ShapeRow>
{
protected:
    // Members initialise in declaration order, so bytes must stay above curve, which reads it.
    const std::vector<std::uint8_t> bytes = bytesOf (GetParam().index);
    const std::vector<double> curve = channelOf (bytes, 0);

    // Returns curve.size() when no frame from start onward passes the test.
    size_t firstFrom (size_t start, bool (*test) (double)) const
    {
        for (auto i = start; i < curve.size(); ++i)
            if (test (curve[i]))
                return i;

        return curve.size();
    }

    // Rounds to the nearest frame: 311 ms gives 13715.1, which becomes frame 13715.
    double at (double ms) const { return curve[(size_t) std::lround (ms * samplesPerMs)]; }
};
} // namespace

TEST_P (SidechainShape, IsA16BitStereoWaveFileWithAJunkChunk)
{
    // The size is checked first so that channelOf's indexing stays inside the bytes.
    ASSERT_EQ (bytes.size(), fileSize);
    const auto header = expectedHeader();
    ASSERT_EQ (header.size(), headerSize);
    EXPECT_TRUE (std::equal (header.begin(), header.end(), bytes.begin()));
}

TEST_P (SidechainShape, HoldsTheSameGainsBetweenZeroAndOneInBothChannels)
{
    ASSERT_EQ (bytes.size(), fileSize);
    EXPECT_EQ (curve, channelOf (bytes, 1));

    for (const auto gain : curve)
    {
        ASSERT_GE (gain, 0.0);
        ASSERT_LE (gain, 1.0);
    }
}

TEST_P (SidechainShape, DecodesThroughTheFrameworkIntoTheModule)
{
    const SidechainModule module;
    const auto& decoded = module.getShape (GetParam().index);

    ASSERT_EQ (decoded.getNumChannels(), 2);
    ASSERT_EQ (decoded.getNumSamples(), numFrames);

    for (int i = 0; i < numFrames; ++i)
        ASSERT_EQ (decoded.getSample (0, i), static_cast<float> (curve[(size_t) i])) << "frame " << i;
}

TEST_P (SidechainShape, PassesThroughEveryKeyPointOfItsRow)
{
    const auto& row = GetParam();
    ASSERT_EQ (curve.size(), (size_t) numFrames);

    EXPECT_NEAR (curve.front(), row.startGain, gainTolerance);
    EXPECT_NEAR (curve.back(), row.endGain, gainTolerance);

    const auto halfFrame = firstFrom (0, [] (double g) { return g >= 0.5; });
    const auto nineTenthsFrame = firstFrom (0, [] (double g) { return g >= 0.9; });
    const auto fullFrame = firstFrom (0, [] (double g) { return g >= fullScale; });
    // The hold and rise checks below start from fullFrame, so it must exist.
    ASSERT_LT (fullFrame, curve.size());

    size_t lowestFrame = 0;
    // The lowest point is sought only before the half-gain crossing, and the strict comparison
    // keeps the earliest of equal minima.
    for (size_t i = 0; i < halfFrame; ++i)
        if (curve[i] < curve[lowestFrame])
            lowestFrame = i;

    if (row.dipIsNearSilence)
    {
        const auto silentFrom = firstFrom (0, [] (double g) { return g < 0.01; });
        // Subtracting one gives the last frame below 0.01, not the first frame back above it.
        const auto silentUntil = firstFrom (silentFrom, [] (double g) { return g >= 0.01; }) - 1;
        EXPECT_NEAR (msOf (silentFrom), row.dipFromMs, timeToleranceMs);
        EXPECT_NEAR (msOf (silentUntil), row.dipUntilMs, timeToleranceMs);
    }
    else
    {
        EXPECT_NEAR (curve[lowestFrame], row.lowestGain, gainTolerance);
        EXPECT_NEAR (msOf (lowestFrame), row.lowestMs, timeToleranceMs);
    }

    EXPECT_NEAR (msOf (halfFrame), row.halfMs, timeToleranceMs);
    // Each stated time must match both the crossing frame and the gain read at that time.
    EXPECT_NEAR (at (row.halfMs), 0.5, gainTolerance);
    EXPECT_NEAR (msOf (nineTenthsFrame), row.nineTenthsMs, timeToleranceMs);
    EXPECT_NEAR (at (row.nineTenthsMs), 0.9, gainTolerance);
    EXPECT_NEAR (msOf (fullFrame), row.fullMs, timeToleranceMs);
    EXPECT_NEAR (at (row.fullMs), 1.0, gainTolerance);

    // Full gain holds from its arrival to the stated end of the hold, then falls.
    const auto fallFrame = firstFrom (fullFrame, [] (double g) { return g < fullScale; });
    // fallFrame - 1 is the last frame still at full scale.
    EXPECT_NEAR (msOf (fallFrame - 1), row.holdUntilMs, timeToleranceMs);
    // Two milliseconds past the end of the hold, the gain must already sit more than 0.01 below
    // full.
    EXPECT_LT (at (row.holdUntilMs + timeToleranceMs), 1.0 - gainTolerance);

    // The rise from the deepest point to full gain never turns back.
    for (auto i = lowestFrame + 1; i <= fullFrame; ++i)
        ASSERT_GE (curve[i], curve[i - 1]) << "at " << msOf (i) << " ms";
}

// The instances are named shape0 through shape6 after each row's index.
INSTANTIATE_TEST_SUITE_P (AllShapes, SidechainShape, testing::ValuesIn (shapeRows),
                          [] (const testing::TestParamInfo<ShapeRow>& row)
                          { return "shape" + std::to_string (row.param.index); });
