#include "engine/modules/DistortModule.h"

using namespace modulesupport;
using Coefficients = juce::dsp::IIR::ArrayCoefficients<float>;

void DistortModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
    reset();
}

void DistortModule::reset() noexcept
{
    highPass.reset();
    peakFilter.reset();
    lowPass.reset();
    tuning.forget();
    updateToneFilters (tone);
}

float DistortModule::getProgress (const PeriodPositions& positions) const noexcept
{
    return followedProgress (followMode, refreshItemFollows, positions);
}

void DistortModule::updateToneFilters (float tonePercent) noexcept
{
    const auto t = std::clamp (tonePercent, 0.0f, 100.0f) * 0.01f;

    if (! tuning.needsRetune (t))
        return;

    const auto rate = static_cast<double> (sampleRate);
    highPass.setCoefficients (Coefficients::makeHighPass (rate, 80.0f + 400.0f * t, 1.2f));
    peakFilter.setCoefficients (
        Coefficients::makePeakFilter (rate, 500.0f + 3000.0f * t, 2.0f, dbToGain ((t - 0.5f) * 12.0f)));
    lowPass.setCoefficients (Coefficients::makeLowPass (rate, 12000.0f - 8000.0f * t, 0.5f));
}

float DistortModule::shape (float v, float drivePercent) noexcept
{
    const auto w = std::clamp (drivePercent, 0.0f, 100.0f) * 0.01f;
    v *= 12.0f * w + 1.0f;

    // Fold-back: the overshoot is reflected back below the threshold, the reflection changing
    // sign with every further multiple of it. The multiple stays a float, so no level can
    // overflow an integer.
    const auto foldThreshold = 0.8f - 0.3f * w;

    if (std::abs (v) > foldThreshold)
    {
        const auto over = std::abs (v) - foldThreshold;
        const auto multiple = std::floor (over / foldThreshold);
        auto reflected = foldThreshold - (over - multiple * foldThreshold);

        if (std::fmod (multiple, 2.0f) != 0.0f)
            reflected = -reflected;

        v = signOf (v) * reflected;
    }

    // Exponential clip.
    const auto clipThreshold = 0.4f * w + 0.3f;

    if (std::abs (v) >= clipThreshold)
    {
        const auto over = std::abs (v) - clipThreshold;
        const auto k = 20.0f * w + 5.0f;
        v = signOf (v) *
            ((((1.0f - std::exp (-over * k)) * over / k) + clipThreshold) * (1.0f - w) + w * clipThreshold);
    }

    // Cubic shaper; its linear weight also compensates the drive at the output.
    const auto linearWeight = 1.0f - 0.3f * w;

    if (w >= 0.01f)
    {
        const auto v3 = v * v * v;
        v = std::clamp (0.5f * w * v3 + linearWeight * v - 0.2f * w * v3 * v * v, -1.5f, 1.5f);
    }

    // Odd harmonics.
    const auto odd = 0.5f * w;

    if (odd >= 0.01f)
    {
        const auto v2 = v * v;
        const auto v3 = v2 * v;
        const auto v5 = v3 * v2;
        v = v + 0.3f * odd * v3 + 0.1f * odd * v5 + 0.05f * odd * v5 * v2;
    }

    // Small-signal expander.
    const auto floorLevel = 0.01f - 0.008f * w;

    if (std::abs (v) <= floorLevel)
    {
        const auto ratio = std::abs (v) / floorLevel;
        v = ratio * ratio * ratio * v;
    }

    return v;
}

float DistortModule::processSample (float sample, int channel, int slicePosition, int stutterLength,
                                    int refreshPosition, int refreshLength) noexcept
{
    if (channel != 0 && channel != 1)
        return sample;

    const PeriodPositions positions { slicePosition, stutterLength, refreshPosition, refreshLength };
    auto progress = OnDemand ([this, &positions] { return getProgress (positions); });
    const auto m = glide (mix, mixRange, progress);

    if (isMixOff (m))
        return sample;

    const auto dr = glide (drive, driveRange, progress);
    updateToneFilters (glide (tone, toneRange, progress));

    const auto v = shape (highPass.processSample (channel, inputGains (input) * sample), dr);
    const auto filtered = lowPass.processSample (channel, peakFilter.processSample (channel, v));

    const auto driveCompensation = 1.0f - 0.3f * (std::clamp (dr, 0.0f, 100.0f) * 0.01f);
    const auto wetShare = m * 0.01f;
    return driveCompensation * outputGains (output) * filtered * wetShare + (1.0f - wetShare) * sample;
}
