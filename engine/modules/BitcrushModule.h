#pragma once

#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"
#include "engine/RandomSource.h"

#include <array>
#include <cstdint>
#include <juce_dsp/juce_dsp.h>

// Bit depth reduction with a little dither; the fewer the bits, the longer each quantised value
// is held. The gains do not glide.
class BitcrushModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::refreshCycle;

    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;
    void process (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    void set (Setting BitcrushModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Samples each quantised value is held for at a bit depth: 1 from 13 bits up, 5 at 1 bit.
    static int holdLengthFor (float bits) noexcept;

    // The quantisation step at a bit depth: 2 / 2^bits.
    static float quantisationStepFor (float bits) noexcept;

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting bit { 16.0f }, bitRange { 16.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    void clearHold() noexcept;

    float sampleRate = 44100.0f;
    std::array<float, 2> heldSample {};
    std::array<std::uint32_t, 2> sampleCounter {}; // samples since the last reset; wraps around
    std::array<int, 2> holdFactor { 1, 1 };        // hold length last computed
    RandomSource random;                           // the dither

    // Kept while their inputs repeat, so a depth or gain that does not glide costs no power.
    modulesupport::GainCache inputGain, outputGain;
    modulesupport::LastResult quantisationStep;
};
