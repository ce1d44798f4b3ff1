#include "engine/modules/ChorusModule.h"

using namespace modulesupport;

namespace
{
constexpr float voiceRateFactors[] = { 0.8f, 1.0f, 1.2f };
constexpr float voiceOffsetMs[] = { 0.0f, 0.3f, 0.6f };

// Per-voice weights: one set for mono, and one per side in stereo so the sides differ.
constexpr float monoGains[] = { 0.8f, 0.3f, 0.3f };
constexpr float stereoGains[2][3] = { { 0.8f, 0.255f, 0.21f }, { 0.56f, 0.255f, 0.3f } };

// The smoothing low-pass's cut-off, and 2 pi times it.
constexpr float smoothingFrequency = 12000.0f;
constexpr float smoothingRadiansPerSecond = 75398.23f;

constexpr float baseDelayMs = 15.0f;
constexpr float maximumSwingMs = 8.0f;

float phaseIncrementFor (float rate, float sampleRate) noexcept
{
    return rate * twoPi / sampleRate;
}
} // namespace

void ChorusModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    numChannels = std::min (static_cast<int> (processSpec.numChannels), 2);

    // Both depend on the sample rate.
    incrementRate = std::numeric_limits<float>::quiet_NaN();
    swingDepth = std::numeric_limits<float>::quiet_NaN();

    // A one-pole low-pass at 12 kHz on the voice sum; at rates below 26.7 kHz at 0.45 of the
    // rate instead. Without a rate the coefficient stays 1, the sum passing unsmoothed.
    const auto smoothingShare =
        sampleRate > 0.0f ? designFrequency (smoothingFrequency, sampleRate) / smoothingFrequency : 1.0f;
    for (auto& s : smoothing)
        s.coefficient = 1.0f - std::exp (-smoothingRadiansPerSecond * smoothingShare / sampleRate);

    if (sampleRate > 0.0f)
    {
        for (size_t c = 0; c < voices.size(); ++c)
        {
            for (size_t k = 0; k < numVoices; ++k)
            {
                auto& voice = voices[c][k];
                voice.sampleRate = sampleRate;
                voice.phaseIncrement = phaseIncrementFor (voice.rate, sampleRate);
                voice.baseDelay = sampleRate * baseDelayMs / 1000.0f;
                voice.offset = sampleRate * voiceOffsetMs[k] / 1000.0f;
                voice.gain = numChannels == 2 ? stereoGains[c][k] : monoGains[k];
            }
        }
    }

    reset();
}

void ChorusModule::reset() noexcept
{
    if (sampleRate <= 0.0f)
        return;

    // All six LFOs start in phase and drift apart through their different rates.
    for (auto& channelVoices : voices)
        for (auto& voice : channelVoices)
            voice.phase = 0.0f;

    for (auto& ring : rings)
    {
        ring.buffer.fill (0.0f);
        ring.writeIndex = 0;
    }

    for (auto& s : smoothing)
        s.state = 0.0f;
}

template <typename Maths>
void ChorusModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide inputs (input, inputRange), mixes (mix, mixRange), outputs (output, outputRange),
        depths (depth, depthRange), rates (rate, rateRange);

    // What the second part needs: the smoothed voice sum, the gained input, the mix and the
    // output gain.
    struct Rest
    {
        float smoothed, in, mix, gainOut;
    };

    // What both channels of a frame share: the gained input's gain, the mix, the output gain.
    using Shared = FrameLevels;

    forEachFrameInTwoParts<Rest> (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto progress = frame.progress (slice);
            const auto levels = frameLevels (progress, inputs, mixes, outputs, inputGain, outputGain.by<Maths>());

            // At mix 0 rings, phases and smoothing keep their state.
            if (levels.mixOff)
                return levels;

            const auto dep = depths.at (progress);
            const auto r = rates.at (progress);

            if (r != incrementRate)
            {
                // Every voice carries the sample rate prepare gave all of them.
                incrementRate = r;
                for (size_t k = 0; k < numVoices; ++k)
                {
                    voiceRates[k] = std::clamp (voiceRateFactors[k] * r, 0.01f, 50.0f);
                    voicePhaseIncrements[k] = phaseIncrementFor (voiceRates[k], voices[0][k].sampleRate);
                }
            }

            if (dep != swingDepth)
            {
                swingDepth = dep;
                swingSamples = sampleRate * maximumSwingMs / 1000.0f * (dep / 100.0f);
            }

            return levels;
        },
        [&] (float sample, int channel, const Shared& shared) RIVETFALL_INLINE_STEP
        {
            const auto in = clampUnit (sample) * shared.gainIn;
            const auto m = shared.mix;
            const auto gainOut = shared.gainOut;

            if (shared.mixOff)
                return PartSample<Rest>::done (clampUnit (in * gainOut));

            auto& channelVoices = voices[(size_t) std::clamp (channel, 0, 1)];

            for (size_t k = 0; k < numVoices; ++k)
            {
                auto& voice = channelVoices[k];
                voice.rate = voiceRates[k];
                voice.phaseIncrement = voicePhaseIncrements[k];
            }

            auto& ring = rings[(size_t) std::clamp (channel, 0, 1)];
            ring.buffer[(size_t) ring.writeIndex] = in;
            ring.writeIndex = (ring.writeIndex + 1) & ChorusRing::mask;

            const auto swing = swingSamples;
            auto sum = 0.0f;
            auto totalGain = 0.0f;

            for (size_t k = 0; k < numVoices; ++k)
            {
                auto& voice = channelVoices[k];
                const auto s = voiceSines[k](voice.phase, [] (float phase) { return std::sin (phase); });

                voice.phase += voice.phaseIncrement;
                while (voice.phase >= twoPi)
                    voice.phase -= twoPi;

                // Read after writing: a delay of 1 returns the sample just written.
                const auto delay = std::clamp (voice.baseDelay + voice.offset + s * swing, 1.0f,
                                               static_cast<float> (ChorusRing::mask));
                auto read = static_cast<float> (ring.writeIndex) - delay;
                if (read < 0.0f)
                    read += static_cast<float> (ChorusRing::size);

                // read is not negative, so the truncation is its floor.
                const auto i = static_cast<int> (read);
                const auto frac = read - static_cast<float> (i);
                const auto tap = (1.0f - frac) * ring.buffer[(size_t) (i & ChorusRing::mask)] +
                                 frac * ring.buffer[(size_t) ((i + 1) & ChorusRing::mask)];

                sum += voice.gain * tap;
                totalGain += voice.gain;
            }

            const auto v = totalGain > 0.0f ? sum / totalGain : sum;

            auto& smoother = smoothing[(size_t) std::clamp (channel, 0, 1)];
            smoother.state += (v - smoother.state) * smoother.coefficient;

            return PartSample<Rest>::pending ({ smoother.state, in, m, gainOut });
        },
        [] (const Rest& rest) RIVETFALL_INLINE_STEP
        {
            const auto wet = Maths::tanh (1.3f * rest.smoothed) / 1.15f;

            // The output gain applies to the whole mixed result.
            return clampUnit ((rest.in + (wet - rest.in) * rest.mix / 100.0f) * rest.gainOut);
        });
}

void ChorusModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void ChorusModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
