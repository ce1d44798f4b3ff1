#include "engine/modules/VinylModule.h"

void VinylModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void VinylModule::reset() noexcept
{
}

float VinylModule::processSample (float sample, int, int, int, int, int, int) noexcept
{
    return sample;
}
