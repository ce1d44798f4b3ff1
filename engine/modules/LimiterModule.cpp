#include "engine/modules/LimiterModule.h"

void LimiterModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void LimiterModule::reset() noexcept
{
}

void LimiterModule::processBlock (juce::AudioBuffer<float>&, int, int, int, int) noexcept
{
}
