#pragma once

#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"

#include <array>
#include <juce_dsp/juce_dsp.h>

// Lowers the effective sample rate by holding input samples for a number of samples set by the
// degrade amount. The dry part is the raw input, the output gain scales dry and wet alike, and
// the hold carries on across playback restarts, though not across a preparation.
class LofiModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::refreshCycle;

    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;
    void process (const ModuleBlock& block) noexcept;
    // process with the maths library's functions in place of the faster forms that process
    // takes: the reference that bounds their error.
    void processExactly (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    void set (Setting LofiModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // The fraction of the sample rate kept at a degrade amount in percent: 1 down to 0.05.
    static float keptFractionFor (float degradeAmount) noexcept;

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting degrade { 0.0f }, degradeRange { 0.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;

    float sampleRate = 44100.0f;
    int numChannels = 2; // the prepared channel count, at most 2

    // Cleared by a preparation only: a reset leaves them as they are.
    std::array<int, 2> holdCounter {}; // samples left to hold
    std::array<float, 2> heldSample {};

    // Kept while their inputs repeat, so a setting that does not glide costs no power or division.
    modulesupport::GainCache inputGain, outputGain;
    modulesupport::LastResult keptFraction;
};
