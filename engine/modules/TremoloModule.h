#pragma once

#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

// Level modulation by a sine that swings the gain between 1 - depth and 1.
class TremoloModule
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
    void set (Setting TremoloModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting speed { 4.0f }, speedRange { 4.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting depth { 50.0f }, depthRange { 50.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;
    float sampleRate = 44100.0f;
    float phase = 0.0f; // cycles, shared by all channels and advanced by channel 0

    // Kept while their inputs repeat: gains and speed that do not glide cost no power or
    // division, and channel 1 reuses the sine channel 0 computed for the same phase.
    modulesupport::GainCache inputGain, outputGain;
    modulesupport::LastResult lfoSine;
    float incrementSpeed = std::numeric_limits<float>::quiet_NaN(); // speed of phaseIncrement
    float phaseIncrement = 0.0f;                                    // speed / sampleRate
};
