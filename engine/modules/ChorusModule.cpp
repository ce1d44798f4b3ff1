#include "engine/modules/ChorusModule.h"

void ChorusModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void ChorusModule::reset() noexcept
{
}

float ChorusModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
