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

void FlangerModule::set (Setting FlangerModule::*setting, float value) noexcept
{
    this->*setting = value;

    if (setting == &FlangerModule::rate || setting == &FlangerModule::rateRange)
        requestLfoRateUpdate();
}

template <typename Maths>
void FlangerModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide inputs (input, inputRange), mixes (mix, mixRange), outputs (output, outputRange),
        depths (depth, depthRange), rates (rate, rateRange), feedbacks (feedback, feedbackRange);

    // What both channels of a frame share: the gains, the mix, the depth and the feedback.
    struct Shared : FrameLevels
    {
        float depth, feedback;
    };

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            // A rate change from another thread lands here, before anything reads the LFOs.
            if (lfoRateUpdatePending.take())
                updateLfoRate();

            const auto progress = frame.progress (slice);
            const auto levels = frameLevels (progress, inputs, mixes, outputs, inputGain, outputGain.by<Maths>());

            // At mix 0 rings, LFOs and feedback keep their state.
            if (levels.mixOff)
                return Shared { levels, 0.0f, 0.0f };

            const auto dep = depths.at (progress);
            const auto r = rates.at (progress);
            const auto fb = feedbacks.at (progress);

            if (r != incrementRate)
            {
                // Both LFOs carry the sample rate prepare gave them.
                incrementRate = r;
                lfoRate = std::clamp (r, minimumLfoRate, maximumLfoRate);
                lfoPhaseIncrement = lfoRate * twoPi / lfos[0].sampleRate;
            }

            return Shared { levels, dep, fb };
        },
        [&] (float sample, int channel, const Shared& shared) RIVETFALL_INLINE_STEP
        {
            const auto in = shared.gainIn * clampUnit (sample);

            if (shared.mixOff)
                return clampUnit (in * shared.gainOut);

            const auto c = (size_t) std::clamp (channel, 0, 1);

            auto& lfo = lfos[c];
            lfo.rate = lfoRate;
            lfo.phaseIncrement = lfoPhaseIncrement;

            const auto s = std::sin (lfo.phase);
            lfo.phase += lfo.phaseIncrement;
            if (lfo.phase >= twoPi)
                lfo.phase -= twoPi;

            // Full depth sweeps 0.1 to 10 ms around the 5.05 ms centre.
            const auto delayMs = std::clamp (shared.depth * 0.01f * 4.95f * s + 5.05f, 0.1f, 10.0f);
            const auto delaySamples = delayMs / 1000.0f * sampleRate;

            // Clamping what enters the ring bounds the feedback loop.
            auto& ring = rings[c];
            ring.buffer[(size_t) ring.writeIndex] = clampUnit (shared.feedback * feedbackState[c] + in);
            ring.writeIndex = (ring.writeIndex + 1) & ringMask;

            // Read after writing: a delay of 1 returns the sample just written.
            const auto d = std::clamp (delaySamples, 1.0f, static_cast<float> (ringSize - 1));
            auto read = static_cast<float> (ring.writeIndex) - d;
            while (read < 0.0f)
                read += static_cast<float> (ringSize);

            // A read just below the ring's end can round up to ringSize itself, hence the wrap of i;
            // indexes are never negative, so the mask wraps like a remainder.
            const auto whole = static_cast<int> (read);
            const auto frac = read - static_cast<float> (whole);
            const auto i = whole & ringMask;
            const auto tap =
                (1.0f - frac) * ring.buffer[(size_t) i] + frac * ring.buffer[(size_t) ((i + 1) & ringMask)];

            // Keeps DC out of the echo and the feedback path.
            auto& blocker = dcBlock[c];
            const auto y = tap - blocker.previousInput + dcBlockerPole * blocker.previousOutput;
            blocker.previousInput = tap;
            blocker.previousOutput = y;
            feedbackState[c] = y;

            // The dry signal stays at full level; the output gain applies to the whole result.
            return clampUnit ((in + y * shared.mix * 0.01f) * shared.gainOut);
        });
}

void FlangerModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void FlangerModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
