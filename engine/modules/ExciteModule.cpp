#include "engine/modules/ExciteModule.h"

using namespace modulesupport;
using Coefficients = juce::dsp::IIR::ArrayCoefficients<float>;

namespace
{
constexpr float exciterGlideTolerance = 0.000001f;
} // namespace

void ExciteModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    numChannels = std::min (static_cast<int> (processSpec.numChannels), maxChannels);

    for (auto& filter : filters)
        filter.reset();

    reset();
}

void ExciteModule::reset() noexcept
{
    // The sample rate may have changed since the last design.
    designedFor = std::numeric_limits<float>::quiet_NaN();

    if (sampleRate <= 0.0f)
        return;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        filters[static_cast<size_t> (ch)].reset();
        tuning[static_cast<size_t> (ch)].forget();
        updateHighPass (ch, freq);
    }
}

float ExciteModule::getProgress (const PeriodPositions& p) const noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const auto position = slice ? p.slicePosition : p.refreshPosition;
    const auto length = slice ? p.stutterLength : p.refreshLength;
    return std::clamp (static_cast<float> (position) / static_cast<float> (std::max (1, length)), 0.0f, 1.0f);
}

float ExciteModule::interpolateToRange (float value, float rangeValue, const PeriodPositions& positions) const noexcept
{
    return glide (value, rangeValue, getProgress (positions), exciterGlideTolerance);
}

void ExciteModule::updateHighPass (int channel, float frequency) noexcept
{
    if (channel < 0 || channel >= numChannels)
        return;

    const auto f = std::clamp (frequency, 1000.0f, 20000.0f);
    const auto index = static_cast<size_t> (channel);

    if (! tuning[index].needsRetune (f))
        return;

    if (f != designedFor)
    {
        design = Coefficients::makeHighPass (static_cast<double> (sampleRate), f, 0.7f);
        designedFor = f;
    }

    filters[index].setCoefficients (design);
}

float ExciteModule::processSample (float sample, int channel, int slicePosition, int stutterLength, int refreshPosition,
                                   int refreshLength) noexcept
{
    if (channel < 0 || channel >= numChannels)
        return sample;

    const PeriodPositions positions { slicePosition, stutterLength, refreshPosition, refreshLength };
    auto progress = OnDemand ([this, &positions] { return getProgress (positions); });

    // This module's glide, asking for the progress only when the setting actually glides.
    const auto glided = [&progress] (const Setting& value, const Setting& rangeValue)
    {
        const auto v = value.load();
        const auto r = rangeValue.load();

        if (std::abs (r - v) < exciterGlideTolerance)
            return v;

        return v + (r - v) * progress();
    };

    const auto gi = glided (input, inputRange);
    const auto m = glided (mix, mixRange);
    const auto go = glided (output, outputRange);
    const auto f = glided (freq, freqRange);

    const auto dry = inputGains (gi) * clampUnit (sample);

    if (isMixOff (m))
        return clampUnit (dry * outputGains (go));

    updateHighPass (channel, f);
    const auto h = filters[static_cast<size_t> (channel)].processSample (dry);

    // +16 dB into the saturator, so the harmonics reach full scale.
    const auto e = clampUnit (std::pow (10.0f, 0.8f) * h);
    const auto y = dry + 0.5f * (m / 100.0f) * modulesupport::tanh (2.0f * e);
    return clampUnit (y * outputGains (go));
}
