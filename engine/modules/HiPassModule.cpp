#include "engine/modules/HiPassModule.h"

void HiPassModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void HiPassModule::reset() noexcept
{
}

float HiPassModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
