#include "engine/modules/LoPassModule.h"

void LoPassModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void LoPassModule::reset() noexcept
{
}

float LoPassModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
