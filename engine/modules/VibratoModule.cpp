#include "engine/modules/VibratoModule.h"

void VibratoModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void VibratoModule::reset() noexcept
{
}

float VibratoModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
