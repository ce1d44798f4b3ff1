#pragma once

#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"
#include "engine/modules/PairedFilter.h"

#include <juce_dsp/juce_dsp.h>

// Hard distortion: a pre-emphasis high-pass, up to +22 dB of pre-gain, fold-back, an
// exponential clipper, two polynomial shapers and a small-signal expander, then a tone peak and
// a low-pass. One tone setting tunes all three filters. The dry part is the raw input, the gains
// do not glide and the output gain only scales the wet part.
class DistortModule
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
    void set (Setting DistortModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Tunes the three filters for a tone setting in percent (limited to 0..100).
    void updateToneFilters (float tonePercent) noexcept;

    // The shaping between the filters: pre-gain, fold-back, clipper, polynomials and expander
    // applied to a high-passed sample, for a drive in percent (limited to 0..100).
    static float shape (float v, float drivePercent) noexcept;

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting drive { 0.0f }, driveRange { 0.0f };
    Setting tone { 50.0f }, toneRange { 50.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;
    // What the shaping takes from the drive alone, worked out once per drive value.
    struct DriveShaping
    {
        explicit DriveShaping (float drivePercent) noexcept;

        float w; // the drive, limited to 0..100, as a fraction
        float preGain, foldThreshold;
        float clipThreshold, clipSteepness, clipBlend, clipFloor;
        float linearWeight, cubicWeight, quinticWeight;
        float odd, oddCubicWeight, oddQuinticWeight, oddSepticWeight;
        float floorLevel;
    };

    template <typename Maths>
    static float shape (float v, const DriveShaping& shaping) noexcept;
    void tuneFilters (float toneFraction) noexcept;

    float sampleRate = 44100.0f;
    PairedIirStage highPass, peakFilter, lowPass;
    RetuneGuard tuning;

    // The shaping for the last drive; a NaN drive never matches and is worked out every time.
    DriveShaping shaping { 0.0f };
    float shapingDrive = 0.0f;

    // The input and output gains, worked out again only when their decibels move.
    modulesupport::GainCache inputGains, outputGains;
};
