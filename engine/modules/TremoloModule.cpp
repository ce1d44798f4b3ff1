#include "engine/modules/TremoloModule.h"

void TremoloModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void TremoloModule::reset() noexcept
{
}

float TremoloModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
