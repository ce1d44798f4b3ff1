#include "engine/modules/SidechainModule.h"

void SidechainModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void SidechainModule::reset() noexcept
{
}

float SidechainModule::processSample (float sample, int, int, int, int, bool, int, int) noexcept
{
    return sample;
}
