#include "engine/modules/SaturateModule.h"

void SaturateModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void SaturateModule::reset() noexcept
{
}

float SaturateModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
