#include "engine/modules/GateModule.h"

void GateModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void GateModule::reset() noexcept
{
}

float GateModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
