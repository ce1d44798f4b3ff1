#pragma once

#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// Noise gate: a per-channel envelope opens while the input-gained signal is above the threshold
// and closes while it is not; the wet signal is the input-gained signal times the envelope. The
// dry part is the raw input and the result is not clamped.
class GateModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::slice;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    float processSample (float sample, int channel, int slicePosition, int stutterLength, int refreshPosition,
                         int refreshLength) noexcept;

    // One-pole coefficients for attack and release times in ms; every time longer than about
    // 1000 samples behaves like that length.
    void updateCoefficients (float attackMs, float releaseMs) noexcept;

    float getProgress (const PeriodPositions& positions) const noexcept;

    // Settings, written by the engine's setters on any thread.
    FollowChoice followMode{0};
    Setting threshold{-30.0f}, thresholdRange{-30.0f};
    Setting mix{0.0f}, mixRange{0.0f};
    Setting attack{1.0f}, attackRange{1.0f};
    Setting release{50.0f}, releaseRange{50.0f};
    Setting input{0.0f}, inputRange{0.0f};
    Setting output{0.0f}, outputRange{0.0f};

private:
    float sampleRate = 44100.0f;
    std::array<float, 2> envelope{};
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;

    // The times the coefficients were last computed for: while the times stay put, the two
    // exponentials are not worked out again.
    float coefficientAttackMs = 0.0f;
    float coefficientReleaseMs = 0.0f;
    bool coefficientsCurrent = false;

    // The input and output gains, worked out again only when their decibels move.
    modulesupport::GainCache inputGains, outputGains;
};
