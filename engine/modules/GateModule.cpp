#include "engine/modules/GateModule.h"

using namespace modulesupport;

namespace
{
constexpr float silenceDb = -100.0f;
constexpr float levelFloor = 1.0e-8f;
constexpr float maximumCoefficient = 0.999f;

float onePoleCoefficient (float timeMs, float sampleRate) noexcept
{
    return std::clamp (std::exp (-1.0f / (std::max (timeMs, 0.1f) * 0.001f * sampleRate)), 0.0f, maximumCoefficient);
}
} // namespace

void GateModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
    envelope.fill (0.0f);
    updateCoefficients (attack, release);
}

void GateModule::reset() noexcept
{
    envelope.fill (0.0f);
    updateCoefficients (attack, release);
}

void GateModule::updateCoefficients (float attackMs, float releaseMs) noexcept
{
    attackCoefficient = onePoleCoefficient (attackMs, sampleRate);
    releaseCoefficient = onePoleCoefficient (releaseMs, sampleRate);
    coefficientAttackMs = attackMs;
    coefficientReleaseMs = releaseMs;
    coefficientsCurrent = true;
}

float GateModule::getProgress (const PeriodPositions& positions) const noexcept
{
    return followedProgress (followMode, refreshItemFollows, positions);
}

float GateModule::processSample (float sample, int channel, int slicePosition, int stutterLength, int refreshPosition,
                                 int refreshLength) noexcept
{
    // Only the two stereo channels have an envelope; an unsigned test rejects negative ones too.
    if (static_cast<unsigned> (channel) > 1u)
        return sample;

    const PeriodPositions positions{slicePosition, stutterLength, refreshPosition, refreshLength};
    auto progress = OnDemand ([this, &positions] { return getProgress (positions); });
    const auto m = glide (mix, mixRange, progress);

    // Off: the sample passes untouched and the envelope holds.
    if (isMixOff (m))
        return sample;

    const auto inputGain = inputGains (glide (input, inputRange, progress));
    const auto t = glide (threshold, thresholdRange, progress);
    const auto a = glide (attack, attackRange, progress);
    const auto r = glide (release, releaseRange, progress);

    if (!coefficientsCurrent || a != coefficientAttackMs || r != coefficientReleaseMs)
        updateCoefficients (a, r);

    const auto s = inputGain * sample;
    const auto magnitude = std::abs (s);
    const auto level = magnitude > levelFloor ? 20.0f * std::log10 (magnitude) : silenceDb;
    const auto target = level > t ? 1.0f : 0.0f;

    auto& env = envelope[static_cast<size_t> (channel)];
    const auto c = target > env ? attackCoefficient : releaseCoefficient;
    env = std::clamp ((env - target) * c + target, 0.0f, 1.0f);

    const auto outputGain = outputGains (glide (output, outputRange, progress));
    const auto k = std::clamp (m, 0.0f, 100.0f) * 0.01f;
    return (1.0f - k) * sample + k * (s * env * outputGain);
}
