#pragma once

#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

// Resonant low-pass: a cascade of four biquad stages per channel.
class LoPassModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::refreshCycle;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    float processSample (float sample, int channel, int slicePosition, int stutterLength, int refreshPosition, int refreshLength) noexcept;

    // Settings, written by the engine's setters on any thread.
    FollowChoice followMode { 0 };
    Setting freq { 8000.0f }, freqRange { 8000.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting q { 0.707f }, qRange { 0.707f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };
    Setting slope { 2.0f };

private:
    float sampleRate = 44100.0f;
};
