#include "engine/modules/DistortModule.h"

void DistortModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void DistortModule::reset() noexcept
{
}

float DistortModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
