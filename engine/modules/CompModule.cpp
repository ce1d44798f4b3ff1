#include "engine/modules/CompModule.h"

void CompModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void CompModule::reset() noexcept
{
}

float CompModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
