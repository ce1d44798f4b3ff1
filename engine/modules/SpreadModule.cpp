#include "engine/modules/SpreadModule.h"

using namespace modulesupport;

namespace
{
constexpr float highPassFrequency = 10.0f;
constexpr float rampSeconds = 0.02f;
constexpr double maximumDelaySeconds = 0.03;

// The line's length at a sample rate, from the rate narrowed to float as the module keeps it.
int maximumDelaySamples (double sampleRate) noexcept
{
    return static_cast<int> (static_cast<double> (static_cast<float> (sampleRate)) * maximumDelaySeconds);
}

std::array<float, 6> highPassFor (float sampleRate) noexcept
{
    return juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (static_cast<double> (sampleRate),
                                                                   designFrequency (highPassFrequency, sampleRate));
}
} // namespace

SpreadModule::SpreadModule()
{
    // The line is valid from the start, so a call before the preparation stays inside it.
    highPassCoefficients = highPassFor (sampleRate);
    highPass.setCoefficients (highPassCoefficients);
}

// The ramp length in steps, from the single-precision 0.02 s (881 steps at 44.1 kHz).
int SpreadModule::rampSteps() const noexcept
{
    return static_cast<int> (std::floor (static_cast<double> (sampleRate) * static_cast<double> (rampSeconds)));
}

float SpreadModule::delayForWidth (float widthPercent) const noexcept
{
    return (widthPercent / 100.0f * 0.5f * 0.013f + 0.002f) * sampleRate;
}

void SpreadModule::reserve (const juce::dsp::ProcessSpec& processSpec)
{
    delayLine.reserve (maximumDelaySamples (processSpec.sampleRate));
}

void SpreadModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    reserve (processSpec);
    delayLine.prepare (maximumDelaySamples (processSpec.sampleRate));

    highPassCoefficients = highPassFor (sampleRate);
    reset();
}

void SpreadModule::reset() noexcept
{
    if (sampleRate <= 0.0f)
        return;

    // Width and mix start at their settings: where the ramps were heading before, and whether the
    // settings came before or after the preparation, leave no trace in what follows.
    widthSmoother.reset (rampSteps());
    widthSmoother.setCurrentAndTargetValue (width);
    mixSmoother.reset (rampSteps());
    mixSmoother.setCurrentAndTargetValue (mix);

    // The line keeps the size its preparation gave it; resizing here could allocate.
    delayLine.reset();
    delayLine.setDelay (delayForWidth (widthSmoother.getNextValue()));

    highPass.reset();
    highPass.setCoefficients (highPassCoefficients);

    lastInput = {};
    channelSeen = {};
}

template <typename Maths>
void SpreadModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide inputs (input, inputRange), widths (width, widthRange), mixes (mix, mixRange),
        outputs (output, outputRange);

    // What both channels of a frame share: the gains and the smoothers' targets.
    struct Shared : FrameLevels
    {
        float width;
    };

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto progress = frame.progress (slice);
            const auto levels = frameLevels (progress, inputs, mixes, outputs, inputGain, outputGain.by<Maths>());
            return Shared { levels, widths.at (progress) };
        },
        [&] (float sample, int channel, const Shared& shared) RIVETFALL_INLINE_STEP
        {
            // No shortcut at mix 0: the mid signal keeps running through the filter and
            // the line, so a rising mix brings in audio that is already delayed.
            const auto ig = shared.gainIn;
            widthSmoother.setTargetValue (shared.width);
            mixSmoother.setTargetValue (shared.mix);

            const auto side = (size_t) std::clamp (channel, 0, 1);
            const auto g = ig * clampUnit (sample);
            lastInput[side] = g;
            channelSeen[side] = 1;

            // The average of the channels seen since the last reset; this call's channel
            // is one of them.
            const auto seen = static_cast<float> (channelSeen[0] + channelSeen[1]);
            const auto mid = highPass.processSample ((lastInput[0] + lastInput[1]) / seen);

            const auto delay = delayForWidth (widthSmoother.getNextValue());
            if (delay != delayLine.getDelay())
                delayLine.setDelay (delay);

            delayLine.push (mid);
            const auto delayed = delayLine.pop();

            const auto b = mixSmoother.getNextValue() / 100.0f;
            const auto wet = (channel & 1) != 0 ? g - delayed : g + delayed;
            return clampUnit (((1.0f - b) * g + b * wet) * shared.gainOut);
        });
}

void SpreadModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void SpreadModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
