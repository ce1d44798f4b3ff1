#include "engine/modules/TapeSimModule.h"

void TapeSimModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void TapeSimModule::reset() noexcept
{
}

float TapeSimModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
