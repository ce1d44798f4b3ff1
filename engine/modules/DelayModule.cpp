#include "engine/modules/DelayModule.h"

using namespace modulesupport;

namespace
{
constexpr double maximumDelaySeconds = 4.0;

// Everything written back into a line passes through this, so the loop stays bounded.
template <typename Maths>
float saturate (float x) noexcept
{
    return Maths::tanh (0.7f * x);
}
} // namespace

// The lines' longest delay at a sample rate, from the rate narrowed to float as the module keeps it.
static int maximumDelaySamples (double sampleRate) noexcept
{
    return static_cast<int> (static_cast<float> (sampleRate) * static_cast<float> (maximumDelaySeconds));
}

void DelayModule::reserve (const juce::dsp::ProcessSpec& processSpec)
{
    for (auto& line : delayLines)
        line.reserve (maximumDelaySamples (processSpec.sampleRate));
}

void DelayModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    maximumDelay = maximumDelaySamples (processSpec.sampleRate);

    for (auto& line : delayLines)
        line.prepare (maximumDelay);

    reset();
}

void DelayModule::reset() noexcept
{
    for (auto& line : delayLines)
        line.reset();

    feedbackState = {};
    lineDelays = { -1.0f, -1.0f };
}

template <typename Maths>
void DelayModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide inputs (input, inputRange), mixes (mix, mixRange), outputs (output, outputRange),
        feedbacks (feedback, feedbackRange), times (time, timeRange);
    const auto crossing = pingPong.load() > 0.5f;
    const auto inputSide = pingPongDirection.load() > 0.5f ? 1 : 0;

    // What both channels of a frame share: the gains, the mix, the feedback and the delay.
    struct Shared : FrameLevels
    {
        float feedback, delaySamples;
    };

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto progress = frame.progress (slice);
            const auto levels = frameLevels (progress, inputs, mixes, outputs, inputGain, outputGain.by<Maths>());

            // Switched off, the lines are not fed: echoes of earlier audio wait for the mix to rise.
            if (levels.mixOff)
                return Shared { levels, 0.0f, 0.0f };

            return Shared { levels, feedbacks.at (progress),
                            std::max (times.at (progress) / 1000.0f * sampleRate, 1.0f) };
        },
        [&] (float sample, int channel, const Shared& shared) RIVETFALL_INLINE_STEP
        {
            if (channel < 0 || channel > 1)
                return sample;

            const auto g = shared.gainIn * clampUnit (sample);

            if (shared.mixOff)
                return clampUnit (g * shared.gainOut);

            const auto fb = shared.feedback;
            const auto delaySamples = shared.delaySamples;

            // Each channel reads and writes only its own line, so only that line needs the delay.
            auto& line = delayLines[(size_t) channel];
            if (delaySamples != lineDelays[(size_t) channel])
            {
                line.setDelay (delaySamples);
                lineDelays[(size_t) channel] = delaySamples;
            }

            const auto echo = line.pop();

            if (! crossing)
            {
                line.push (saturate<Maths> (echo * fb + g));
            }
            else
            {
                // Every echo crosses to the other side; the input enters on one side only, and
                // the other side's own input stays in the dry signal.
                const auto crossed = fb * feedbackState[(size_t) (1 - channel)];
                line.push (saturate<Maths> (channel == inputSide ? crossed + g : crossed));
                feedbackState[(size_t) channel] = echo;
            }

            // The dry signal stays at full level; the output gain applies to the whole result.
            return clampUnit ((g + echo * shared.mix * 0.01f) * shared.gainOut);
        });
}

void DelayModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void DelayModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
