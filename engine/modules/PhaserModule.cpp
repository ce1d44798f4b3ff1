#include "engine/modules/PhaserModule.h"

void PhaserModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
}

void PhaserModule::reset() noexcept
{
}

float PhaserModule::processSample (float sample, int, int, int, int, int) noexcept
{
    return sample;
}
