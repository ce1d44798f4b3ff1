#include "engine/modules/DeEssModule.h"

void DeEssModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void DeEssModule::reset() noexcept
{
}

float DeEssModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
