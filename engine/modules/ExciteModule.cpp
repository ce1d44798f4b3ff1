#include "engine/modules/ExciteModule.h"

void ExciteModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void ExciteModule::reset() noexcept
{
}

float ExciteModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
