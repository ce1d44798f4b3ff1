#pragma once

#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"
#include "engine/modules/PairedFilter.h"

#include <juce_dsp/juce_dsp.h>

// Telephone band: resonant high-pass, a dip at 1200 Hz and a resonant low-pass in series, all
// tuned by the peak setting, which narrows the band and sharpens its edges as it rises. The dry
// part is the raw input, the gains do not glide and the output gain only scales the wet part.
class PhoneModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::slice;

    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;
    void process (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    void set (Setting PhoneModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Tunes the three stages for a peak setting in percent (limited to 0..100).
    void updateFilters (float peakPercent) noexcept;

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting peak { 50.0f }, peakRange { 50.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    void tuneFilters (float peakFraction) noexcept;

    float sampleRate = 44100.0f;
    PairedIirStage highPass, peakFilter, lowPass;
    RetuneGuard tuning;

    // The input and output gains, worked out again only when their decibels move.
    modulesupport::GainCache inputGains, outputGains;
};
