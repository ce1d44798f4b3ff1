#pragma once

#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <limits>

// Noise gate: a per-channel envelope opens while the input-gained signal is above the threshold
// and closes while it is not; the wet signal is the input-gained signal times the envelope. The
// dry part is the raw input and the result is not clamped.
class GateModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::slice;

    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;
    void process (const ModuleBlock& block) noexcept;
    // process with the maths library's functions in place of the faster forms that process
    // takes: the reference that bounds their error.
    void processExactly (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    void set (Setting GateModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // One-pole coefficients for attack and release times in ms; every time longer than about
    // 1000 samples behaves like that length.
    void updateCoefficients (float attackMs, float releaseMs) noexcept;

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting threshold { -30.0f }, thresholdRange { -30.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting attack { 1.0f }, attackRange { 1.0f };
    Setting release { 50.0f }, releaseRange { 50.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;

    // Whether a sample's level, 20 log10 of its magnitude (-100 dB at or below 1e-8), is above
    // the threshold in dB. The logarithm is the maths library's whatever the maths: a level
    // within a rounding of the threshold decides the gate. The band only narrows down where it
    // is needed, so its bounds take the given maths.
    template <typename Maths>
    bool isAboveThreshold (float magnitude, float thresholdDb) noexcept;
    template <typename Maths>
    void placeThresholdBand (float thresholdDb) noexcept;
    template <typename Maths>
    void updateCoefficientsWith (float attackMs, float releaseMs) noexcept;

    float sampleRate = 44100.0f;
    std::array<float, 2> envelope {};
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;

    // The times the coefficients were last computed for: while the times stay put, the two
    // exponentials are not worked out again. NaN until the first computation never matches.
    float coefficientAttackMs = std::numeric_limits<float>::quiet_NaN();
    float coefficientReleaseMs = std::numeric_limits<float>::quiet_NaN();

    // The input and output gains, worked out again only when their decibels move.
    modulesupport::GainCache inputGains, outputGains;

    // The narrow band of magnitudes around the threshold's own magnitude: only a magnitude
    // inside it needs the logarithm to tell on which side of the threshold its level lies.
    // Placed again when the threshold moves; a NaN threshold never matches, so it never uses it.
    float bandThresholdDb = std::numeric_limits<float>::quiet_NaN();
    float bandLow = 0.0f;
    float bandHigh = std::numeric_limits<float>::infinity();
};
