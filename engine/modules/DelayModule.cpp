#include "engine/modules/DelayModule.h"

using namespace modulesupport;

namespace
{
constexpr double maximumDelaySeconds = 4.0;

// Everything written back into a line passes through this, so the loop stays bounded.
float saturate (float x) noexcept
{
    return modulesupport::tanh (0.7f * x);
}
} // namespace

DelayModule::DelayModule()
{
    // A line has no channel until it is prepared; give each one a small valid one, so a call
    // that comes before the preparation reads and writes inside the line.
    for (auto& line : delayLines)
        line.prepare ({ sampleRate, 1, 1 });
}

// The lines' longest delay at a sample rate, from the rate narrowed to float as the module keeps it.
static int maximumDelaySamples (double sampleRate) noexcept
{
    return static_cast<int> (static_cast<float> (sampleRate) * static_cast<float> (maximumDelaySeconds));
}

void DelayModule::reserve (const juce::dsp::ProcessSpec& processSpec)
{
    const auto maximumDelay = maximumDelaySamples (processSpec.sampleRate);
    if (processSpec.numChannels == reservedChannels && maximumDelay == reservedDelay)
        return;

    // Built aside and moved in: a failed allocation leaves the lines in use as they were.
    std::array<Line, 2> lines;
    for (auto& line : lines)
    {
        line.prepare (processSpec);
        line.setMaximumDelayInSamples (maximumDelay);
    }

    delayLines = std::move (lines);
    reservedChannels = processSpec.numChannels;
    reservedDelay = maximumDelay;
}

void DelayModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    reserve (processSpec);
    sampleRate = static_cast<float> (processSpec.sampleRate);

    for (auto& line : delayLines)
    {
        line.prepare (processSpec);
        line.setMaximumDelayInSamples (reservedDelay);
    }

    reset();
}

void DelayModule::reset() noexcept
{
    for (auto& line : delayLines)
        line.reset();

    feedbackState = {};
}

void DelayModule::process (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide inputs (input, inputRange), mixes (mix, mixRange), outputs (output, outputRange),
        feedbacks (feedback, feedbackRange), times (time, timeRange);
    const auto crossing = pingPong.load() > 0.5f;
    const auto inputSide = pingPongDirection.load() > 0.5f ? 1 : 0;

    forEachSample (block,
                   [&] (float sample, int channel, const Frame& frame, int)
                   {
                       if (channel < 0 || channel > 1)
                           return sample;

                       const auto progress = frame.progress (slice);
                       const auto g = inputGain (inputs.at (progress)) * clampUnit (sample);
                       const auto m = mixes.at (progress);

                       // Switched off, the lines are not fed: echoes of earlier audio wait for the
                       // mix to rise.
                       if (isMixOff (m))
                           return clampUnit (g * outputGain (outputs.at (progress)));

                       const auto fb = feedbacks.at (progress);
                       const auto delaySamples = std::max (times.at (progress) / 1000.0f * sampleRate, 1.0f);

                       // Each channel reads and writes only its own line, so only that line needs
                       // the delay.
                       auto& line = delayLines[(size_t) channel];
                       line.setDelay (delaySamples);
                       const auto echo = line.popSample (0);

                       if (! crossing)
                       {
                           line.pushSample (0, saturate (echo * fb + g));
                       }
                       else
                       {
                           // Every echo crosses to the other side; the input enters on one side
                           // only, and the other side's own input stays in the dry signal.
                           const auto crossed = fb * feedbackState[(size_t) (1 - channel)];
                           line.pushSample (0, saturate (channel == inputSide ? crossed + g : crossed));
                           feedbackState[(size_t) channel] = echo;
                       }

                       // The dry signal stays at full level; the output gain applies to the whole
                       // result.
                       return clampUnit ((g + echo * m * 0.01f) * outputGain (outputs.at (progress)));
                   });
}
