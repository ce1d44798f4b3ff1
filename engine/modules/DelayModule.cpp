#include "engine/modules/DelayModule.h"

void DelayModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void DelayModule::reset() noexcept
{
}

float DelayModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
