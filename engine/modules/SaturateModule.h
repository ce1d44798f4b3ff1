#pragma once

#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"
#include "engine/modules/PairedFilter.h"

#include <array>
#include <juce_dsp/juce_dsp.h>

// Warm, level-dependent saturation between two shelves: four soft-clipping curves whose
// strength follows the drive and falls as the signal gets louder, a warmth shaper, a DC-removing
// step and a fixed make-up gain. Warmth also tilts the shelves. The dry part is the raw input,
// the gains do not glide and the output gain only scales the wet part.
class SaturateModule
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
    void set (Setting SaturateModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Tunes both shelves for a warmth setting in percent (limited to 0..100).
    void updateToneFilters (float warmthPercent) noexcept;

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting drive { 0.0f }, driveRange { 0.0f };
    Setting warmth { 0.0f }, warmthRange { 0.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;
    // What the shaping takes from the drive and warmth alone, worked out once per pair of values.
    struct Shaping
    {
        Shaping (float drivePercent, float warmthPercent) noexcept;

        float d; // the drive, limited to 0..100, as a fraction
        float h, threshold, compression;
        float a; // the warmth, limited to 0..100, as a fraction
        float squareWeight, quarticWeight;
        float knee, kneeSpan;
        float makeUp;
    };

    template <typename Maths>
    float shape (float w, const Shaping& shaping, int channel) noexcept;
    void tuneShelves (float warmthFraction) noexcept;

    float sampleRate = 44100.0f;
    PairedIirStage lowShelf, highShelf;
    RetuneGuard tuning;
    std::array<float, 2> dcPrevious {}; // 0.995 × the previous high-shelf output
    std::array<float, 2> envelope {};   // slow level of the low-shelf output

    // The shaping for the last drive and warmth; NaN settings never match and are worked out
    // every time.
    Shaping shaping { 0.0f, 0.0f };
    float shapingDrive = 0.0f, shapingWarmth = 0.0f;

    // The input and output gains, worked out again only when their decibels move.
    modulesupport::GainCache inputGains, outputGains;
};
