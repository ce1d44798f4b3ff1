#include "engine/modules/FlangerModule.h"

void FlangerModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void FlangerModule::reset() noexcept
{
}

float FlangerModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
