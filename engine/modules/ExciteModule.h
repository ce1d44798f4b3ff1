#pragma once

#include "engine/FastMaths.h"
#include "engine/IirStage.h"
#include "engine/ModuleSupport.h"
#include "engine/modules/PairedFilter.h"

#include <array>
#include <juce_dsp/juce_dsp.h>
#include <limits>

// Exciter: high-passes the signal, drives it hard into a tanh saturator and adds the generated
// harmonics to the full-level dry signal; the mix sets how much is added. The amount setting is
// held for the host but takes no part in the sound.
class ExciteModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::slice;

    // Channels at or above this many pass unchanged.
    static constexpr int maxChannels = 2;

    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;
    void process (const ModuleBlock& block) noexcept;
    // process with the maths library's functions in place of the faster forms that process
    // takes: the reference that bounds their error.
    void processExactly (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    void set (Setting ExciteModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // This module's glide: progress over the followed period with the length taken as at least
    // one sample, and a much finer tolerance than the other modules'.
    float getProgress (const PeriodPositions& positions) const noexcept;
    static float progressOf (int position, int length) noexcept;
    float interpolateToRange (float value, float rangeValue, const PeriodPositions& positions) const noexcept;

    // Tunes one channel's high-pass (frequency limited to 1000..20000 Hz, and to 0.45 of the
    // sample rate).
    void updateHighPass (int channel, float frequency) noexcept;

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting freq { 8000.0f }, freqRange { 8000.0f };
    Setting mix { 50.0f }, mixRange { 50.0f };
    Setting amt { 60.0f }, amtRange { 60.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;
    float sampleRate = 44100.0f;
    int numChannels = 0; // the prepared channel count, at most maxChannels
    std::array<IirStage, maxChannels> filters;
    std::array<RetuneGuard, maxChannels> tuning;

    // The last high-pass design and the frequency it is for: both channels glide to the same
    // frequency in a frame, so the second channel reuses the first one's design.
    std::array<float, 6> design {};
    float designedFor = std::numeric_limits<float>::quiet_NaN();

    // The input and output gains, worked out again only when their decibels move.
    modulesupport::GainCache inputGains, outputGains;
};
