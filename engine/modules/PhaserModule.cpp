#include "engine/modules/PhaserModule.h"

using namespace modulesupport;

void PhaserModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);

    if (sampleRate > 0.0f)
    {
        // At rates below 8.9 kHz the top of the sweep is held at 0.45 of the rate.
        const auto nyquist = sampleRate * 0.5f;
        sweepLow = std::clamp (designFrequency (200.0f, sampleRate) / nyquist, 0.0001f, 0.9999f);
        sweepHigh = std::clamp (designFrequency (4000.0f, sampleRate) / nyquist, 0.0001f, 0.9999f);

        for (auto& lfo : lfos)
        {
            lfo.sampleRate = sampleRate;
            lfo.phaseIncrement = lfo.rate * twoPi / sampleRate;
        }
    }

    incrementRate = std::numeric_limits<float>::quiet_NaN(); // the increment depends on the sample rate

    reset();
}

void PhaserModule::reset() noexcept
{
    // The coefficients stay: the next processed sample sets them anyway.
    for (auto& channelStages : stages)
        for (auto& stage : channelStages)
            stage.state = 0.0f;

    lfos[0].phase = 0.0f;
    lfos[1].phase = pi * 0.5f;
    feedbackState.fill (0.0f);
}

template <typename Maths>
void PhaserModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide inputs (input, inputRange), mixes (mix, mixRange), outputs (output, outputRange),
        depths (depth, depthRange), rates (rate, rateRange);
    const auto numStages = std::min (static_cast<int> (order.load()), maximumStages);

    // What both channels of a frame share: the gains, the mix and the sweep's depth.
    struct Shared : FrameLevels
    {
        float depth;
    };

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto progress = frame.progress (slice);
            const auto levels = frameLevels (progress, inputs, mixes, outputs, inputGain, outputGain.by<Maths>());

            // At mix 0 stages, LFOs and feedback keep their state.
            if (levels.mixOff)
                return Shared { levels, 0.0f };

            const auto dep = depths.at (progress);
            const auto r = rates.at (progress);

            if (r != incrementRate)
            {
                // Both LFOs carry the sample rate prepare gave them.
                incrementRate = r;
                lfoRate = std::clamp (r, 0.01f, 50.0f);
                lfoPhaseIncrement = lfoRate * twoPi / lfos[0].sampleRate;
            }

            return Shared { levels, depthFraction (dep, depthFractionFor) };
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

            const auto w = sweepLow + (sweepHigh - sweepLow) * ((s + 1.0f) * 0.5f) * shared.depth;
            const auto a = std::clamp ((1.0f - w) / (w + 1.0f), -0.99f, 0.99f);

            auto& channelStages = stages[c];
            for (auto& stage : channelStages)
                stage.coefficient = a;

            // The feedback passes through tanh, which keeps the loop bounded.
            auto v = Maths::tanh ((feedbackState[c] * 0.7f + in) * 0.8f);

            for (int n = 0; n < numStages; ++n)
            {
                auto& stage = channelStages[(size_t) n];
                const auto y = stage.state - stage.coefficient * v;
                stage.state = stage.coefficient * y + v;
                v = y;
            }

            feedbackState[c] = v;

            // The dry signal stays at full level; the output gain applies to the whole result.
            return clampUnit ((in + v * shared.mix / 100.0f) * shared.gainOut);
        });
}

void PhaserModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void PhaserModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
