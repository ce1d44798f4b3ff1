#include "engine/modules/BitcrushModule.h"

void BitcrushModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void BitcrushModule::reset() noexcept
{
}

float BitcrushModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
