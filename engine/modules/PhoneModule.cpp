#include "engine/modules/PhoneModule.h"

void PhoneModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void PhoneModule::reset() noexcept
{
}

float PhoneModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
