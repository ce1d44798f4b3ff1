#include "engine/modules/ReverbModule.h"

void ReverbModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void ReverbModule::reset() noexcept
{
}

float ReverbModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
