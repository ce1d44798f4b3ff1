#include "engine/modules/SpreadModule.h"

void SpreadModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void SpreadModule::reset() noexcept
{
}

float SpreadModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
