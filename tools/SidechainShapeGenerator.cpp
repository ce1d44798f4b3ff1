// Writes the seven sidechain envelope recordings: one-second ducking curves of gains between 0
// and 1, as 16-bit stereo WAV files at 44100 Hz with both channels the same.
//
//   rivetfall_sidechain_shapes <output folder>
//
// writes shape0.wav to shape6.wav into the folder. Each curve drops within a few milliseconds
// from its start value into a dip, rises along an S-shaped curve to full gain, holds it and
// falls back to its start value in its last milliseconds, so that it joins itself when read
// cyclically. The curve passes through a handful of key points (the times it leaves the dip,
// reaches half, nine tenths and full gain, and stops holding) and is filled in between by a
// monotone cubic, which neither overshoots a key point nor wobbles between two of them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr int sampleRate = 44100;
constexpr int numFrames = 44100;
constexpr int numChannels = 2;
constexpr int bytesPerSample = 2;
constexpr double periodMs = 1000.0;
constexpr double lastFrameMs = (numFrames - 1) * 1000.0 / sampleRate;

// The gain the dip must stay below where a curve names a stretch of near silence.
constexpr double nearSilence = 0.01;

struct KeyPoint
{
    double ms;
    double gain;

    // Full gain is reached still rising, at half the mean slope of the last stretch, so the
    // moment the curve arrives at it is sharp rather than spread over a slow final approach.
    bool arrivesRising = false;
};

// Where and how deep a curve ducks: either a stretch below near silence with its deepest gain
// part-way through, or a single lowest point.
struct Dip
{
    double fromMs;  // below near silence from here ...
    double untilMs; // ... to here; both 0 for a single lowest point
    double lowestMs;
    double lowestGain;

    // For a single lowest point: the gain the fast initial drop reaches, and the gain from
    // which the curve sinks into the lowest point over its last ten milliseconds, so that the
    // lowest point stands out.
    double shoulderGain;
    double approachGain;
};

struct ShapeRow
{
    double startGain;
    Dip dip;
    double halfMs, nineTenthsMs, fullMs, holdUntilMs;
    double endGain;
};

// The seven curves. A stretch of near silence bottoms out at a small gain a third of the way in.
constexpr std::array<ShapeRow, 7> shapeRows { {
    { 0.39, { 7.0, 142.0, 52.0, 0.003, 0.0, 0.0 }, 311.0, 401.0, 496.0, 992.0, 0.39 },
    { 0.13, { 0.0, 0.0, 81.0, 0.019, 0.03, 0.024 }, 223.0, 345.0, 450.0, 990.0, 0.13 },
    { 0.14, { 0.0, 0.0, 58.0, 0.013, 0.025, 0.018 }, 192.0, 328.0, 445.0, 995.0, 0.14 },
    { 0.07, { 5.0, 56.0, 22.0, 0.004, 0.0, 0.0 }, 178.0, 276.0, 409.0, 995.0, 0.07 },
    { 0.07, { 0.0, 0.0, 8.0, 0.007, 0.0, 0.0 }, 105.0, 156.0, 257.0, 995.0, 0.07 },
    { 0.24, { 14.0, 133.0, 54.0, 0.003, 0.0, 0.0 }, 318.0, 426.0, 632.0, 992.0, 0.25 },
    { 0.06, { 5.0, 196.0, 69.0, 0.003, 0.0, 0.0 }, 311.0, 364.0, 451.0, 992.0, 0.06 },
} };

// The drop to a single lowest point first reaches its shoulder this quickly, then sinks slowly.
constexpr double shoulderMs = 4.0;
constexpr double approachMs = 10.0;

std::vector<KeyPoint> keyPointsOf (const ShapeRow& row)
{
    std::vector<KeyPoint> points { { 0.0, row.startGain } };
    const auto& dip = row.dip;

    if (dip.untilMs > 0.0)
    {
        points.push_back ({ dip.fromMs, nearSilence });
        points.push_back ({ dip.lowestMs, dip.lowestGain });
        points.push_back ({ dip.untilMs, nearSilence });
    }
    else
    {
        if (dip.shoulderGain > 0.0)
            points.push_back ({ shoulderMs, dip.shoulderGain });

        if (dip.approachGain > 0.0)
            points.push_back ({ dip.lowestMs - approachMs, dip.approachGain });

        points.push_back ({ dip.lowestMs, dip.lowestGain });
    }

    points.push_back ({ row.halfMs, 0.5 });
    points.push_back ({ row.nineTenthsMs, 0.9 });
    points.push_back ({ row.fullMs, 1.0, true });
    points.push_back ({ row.holdUntilMs, 1.0 });
    points.push_back ({ lastFrameMs, row.endGain });
    return points;
}

// A monotone cubic through the key points, read as one period of a cyclic curve: the slope at
// each point comes from its neighbours, and the last point's next neighbour is the first point one
// period later, so the end of the curve runs smoothly into its start.
class CyclicMonotoneCurve
{
public:
    explicit CyclicMonotoneCurve (std::vector<KeyPoint> keyPoints) : points (std::move (keyPoints))
    {
        const auto count = points.size();
        slopes.resize (count);

        for (size_t i = 0; i < count; ++i)
        {
            const auto previous = neighbour (static_cast<long> (i) - 1);
            const auto next = neighbour (static_cast<long> (i) + 1);
            const auto hBefore = points[i].ms - previous.ms;
            const auto hAfter = next.ms - points[i].ms;
            const auto before = (points[i].gain - previous.gain) / hBefore;
            const auto after = (next.gain - points[i].gain) / hAfter;

            // A turning point or a flat neighbour gets a level slope; otherwise the weighted
            // harmonic mean of the two secants keeps the curve monotone on both sides.
            if (points[i].arrivesRising)
            {
                slopes[i] = 0.5 * before;
            }
            else if (before * after <= 0.0)
            {
                slopes[i] = 0.0;
            }
            else
            {
                const auto w1 = 2.0 * hAfter + hBefore;
                const auto w2 = hAfter + 2.0 * hBefore;
                slopes[i] = (w1 + w2) / (w1 / before + w2 / after);
            }
        }
    }

    double operator() (double ms) const
    {
        auto i = points.size() - 1;
        while (i > 0 && points[i].ms > ms)
            --i;

        const auto& a = points[i];
        const auto b = neighbour (static_cast<long> (i) + 1);
        const auto slopeB = slopes[(i + 1) % points.size()];
        const auto h = b.ms - a.ms;
        const auto u = (ms - a.ms) / h;
        const auto u2 = u * u;
        const auto u3 = u2 * u;

        return (2.0 * u3 - 3.0 * u2 + 1.0) * a.gain + (u3 - 2.0 * u2 + u) * h * slopes[i] +
               (-2.0 * u3 + 3.0 * u2) * b.gain + (u3 - u2) * h * slopeB;
    }

private:
    // The key point at index i of the endless cyclic curve.
    KeyPoint neighbour (long i) const
    {
        const auto count = static_cast<long> (points.size());
        const auto wrapped = ((i % count) + count) % count;
        const auto periods = static_cast<double> ((i - wrapped) / count);
        return { points[(size_t) wrapped].ms + periods * periodMs, points[(size_t) wrapped].gain };
    }

    std::vector<KeyPoint> points;
    std::vector<double> slopes;
};

std::int16_t toPcm (double gain)
{
    const auto scaled = std::round (std::clamp (gain, 0.0, 1.0) * 32768.0);
    return static_cast<std::int16_t> (std::min (scaled, 32767.0));
}

void putTag (std::vector<std::uint8_t>& bytes, const char* tag)
{
    bytes.insert (bytes.end(), tag, tag + 4);
}

void putLittleEndian (std::vector<std::uint8_t>& bytes, std::uint32_t value, int numBytes)
{
    for (int i = 0; i < numBytes; ++i)
        bytes.push_back (static_cast<std::uint8_t> ((value >> (8 * i)) & 0xffu));
}

// RIFF WAVE, 16-bit PCM, with a 28-byte "JUNK" chunk ahead of "fmt " and "data".
std::vector<std::uint8_t> waveFileOf (const std::vector<std::int16_t>& frames)
{
    constexpr std::uint32_t junkSize = 28;
    constexpr std::uint32_t formatSize = 16;
    const auto dataSize = static_cast<std::uint32_t> (frames.size() * numChannels * bytesPerSample);
    const auto riffSize = 4 + (8 + junkSize) + (8 + formatSize) + (8 + dataSize);

    std::vector<std::uint8_t> bytes;
    bytes.reserve (8 + riffSize);

    putTag (bytes, "RIFF");
    putLittleEndian (bytes, riffSize, 4);
    putTag (bytes, "WAVE");

    putTag (bytes, "JUNK");
    putLittleEndian (bytes, junkSize, 4);
    bytes.insert (bytes.end(), junkSize, 0);

    putTag (bytes, "fmt ");
    putLittleEndian (bytes, formatSize, 4);
    putLittleEndian (bytes, 1, 2); // integer PCM
    putLittleEndian (bytes, numChannels, 2);
    putLittleEndian (bytes, sampleRate, 4);
    putLittleEndian (bytes, sampleRate * numChannels * bytesPerSample, 4);
    putLittleEndian (bytes, numChannels * bytesPerSample, 2);
    putLittleEndian (bytes, 8 * bytesPerSample, 2);

    putTag (bytes, "data");
    putLittleEndian (bytes, dataSize, 4);

    for (const auto sample : frames)
        for (int channel = 0; channel < numChannels; ++channel)
            putLittleEndian (bytes, static_cast<std::uint16_t> (sample), 2);

    return bytes;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }

    const std::string folder = argv[1];

    for (size_t index = 0; index < shapeRows.size(); ++index)
    {
        const CyclicMonotoneCurve curve (keyPointsOf (shapeRows[index]));
        std::vector<std::int16_t> frames ((size_t) numFrames);

        for (int frame = 0; frame < numFrames; ++frame)
            frames[(size_t) frame] = toPcm (curve (frame * 1000.0 / sampleRate));

        const auto bytes = waveFileOf (frames);
        const auto path = folder + "/shape" + std::to_string (index) + ".wav";
        std::ofstream file (path, std::ios::binary | std::ios::trunc);
        file.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));

        if (! file)
        {
            std::fprintf (stderr, "could not write %s\n", path.c_str());
            return 1;
        }
    }

    return 0;
}
