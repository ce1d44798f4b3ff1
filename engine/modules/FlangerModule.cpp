#include "engine/modules/FlangerModule.h"

using namespace modulesupport;

namespace
{
constexpr float minimumLfoRate = 0.01f;
constexpr float maximumLfoRate = 50.0f;
constexpr float dcBlockerPole = 0.995f;
} // namespace

void FlangerModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);

    for (size_t c = 0; c < lfos.size(); ++c)
    {
        auto& lfo = lfos[c];
        lfo.phaseIncrement = lfo.rate * twoPi / sampleRate;
        lfo.sampleRate = sampleRate;
        lfo.phase = c == 0 ? 0.0f : pi;
    }

    updateLfoRate();
    reset();
    incrementRate = std::numeric_limits<float>::quiet_NaN(); // the increment depends on the sample rate
}

void FlangerModule::reset() noexcept
{
    for (auto& ring : rings)
    {
        ring.buffer.fill (0.0f);
        ring.writeIndex = 0;
    }

    // The two channels sweep in opposite directions.
    lfos[0].phase = 0.0f;
    lfos[1].phase = pi;

    feedbackState.fill (0.0f);
    dcBlock.fill ({});
}

void FlangerModule::updateLfoRate() noexcept
{
    const auto clampedRate = std::clamp (rate.load(), minimumLfoRate, maximumLfoRate);

    for (auto& lfo : lfos)
    {
        lfo.rate = clampedRate;
        lfo.phaseIncrement = clampedRate * twoPi / lfo.sampleRate;
    }
}

float FlangerModule::getProgress (const PeriodPositions& positions) const noexcept
{
    return followedProgress (followMode, refreshItemFollows, positions);
}

float FlangerModule::interpolateToRange (float value, float rangeValue, const PeriodPositions& positions) const noexcept
{
    return glide (value, rangeValue, getProgress (positions));
}

float FlangerModule::processSample (float sample, int channel, int slicePosition, int stutterLength,
                                    int refreshPosition, int refreshLength) noexcept
{
    // A rate change from another thread lands here, before anything reads the LFOs. The plain
    // load first keeps the read-modify-write off the path while nothing is pending.
    if (lfoRateUpdatePending.load (std::memory_order_relaxed) &&
        lfoRateUpdatePending.exchange (false, std::memory_order_acquire))
        updateLfoRate();

    auto progress = progressOnDemand (followMode, refreshItemFollows,
                                      { slicePosition, stutterLength, refreshPosition, refreshLength });

    const auto in = inputGain (glide (input, inputRange, progress)) * clampUnit (sample);
    const auto m = glide (mix, mixRange, progress);
    const auto gainOut = outputGain (glide (output, outputRange, progress));

    // At mix 0 rings, LFOs and feedback keep their state.
    if (isMixOff (m))
        return clampUnit (in * gainOut);

    const auto dep = glide (depth, depthRange, progress);
    const auto r = glide (rate, rateRange, progress);
    const auto fb = glide (feedback, feedbackRange, progress);
    const auto c = (size_t) std::clamp (channel, 0, 1);

    if (r != incrementRate)
    {
        // Both LFOs carry the sample rate prepare gave them.
        incrementRate = r;
        lfoRate = std::clamp (r, minimumLfoRate, maximumLfoRate);
        lfoPhaseIncrement = lfoRate * twoPi / lfos[c].sampleRate;
    }

    auto& lfo = lfos[c];
    lfo.rate = lfoRate;
    lfo.phaseIncrement = lfoPhaseIncrement;

    const auto s = std::sin (lfo.phase);
    lfo.phase += lfo.phaseIncrement;
    if (lfo.phase >= twoPi)
        lfo.phase -= twoPi;

    // Full depth sweeps 0.1 to 10 ms around the 5.05 ms centre.
    const auto delayMs = std::clamp (dep * 0.01f * 4.95f * s + 5.05f, 0.1f, 10.0f);
    const auto delaySamples = delayMs / 1000.0f * sampleRate;

    // Clamping what enters the ring bounds the feedback loop.
    auto& ring = rings[c];
    ring.buffer[(size_t) ring.writeIndex] = clampUnit (fb * feedbackState[c] + in);
    ring.writeIndex = (ring.writeIndex + 1) % ringSize;

    // Read after writing: a delay of 1 returns the sample just written.
    const auto d = std::clamp (delaySamples, 1.0f, static_cast<float> (ringSize - 1));
    auto read = static_cast<float> (ring.writeIndex) - d;
    while (read < 0.0f)
        read += static_cast<float> (ringSize);

    // A read just below the ring's end can round up to ringSize itself, hence the wrap of i.
    const auto whole = static_cast<int> (read);
    const auto frac = read - static_cast<float> (whole);
    const auto i = whole % ringSize;
    const auto tap = (1.0f - frac) * ring.buffer[(size_t) i] + frac * ring.buffer[(size_t) ((i + 1) % ringSize)];

    // Keeps DC out of the echo and the feedback path.
    auto& blocker = dcBlock[c];
    const auto y = tap - blocker.previousInput + dcBlockerPole * blocker.previousOutput;
    blocker.previousInput = tap;
    blocker.previousOutput = y;
    feedbackState[c] = y;

    // The dry signal stays at full level; the output gain applies to the whole result.
    return clampUnit ((in + y * m * 0.01f) * gainOut);
}
