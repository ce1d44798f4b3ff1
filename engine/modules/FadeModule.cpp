#include "engine/modules/FadeModule.h"

void FadeModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void FadeModule::reset() noexcept
{
}

float FadeModule::processSample (float sample, int, int, int, int) noexcept
{
    return sample;
}
