#include "engine/modules/LofiModule.h"

void LofiModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void LofiModule::reset() noexcept
{
}

float LofiModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
