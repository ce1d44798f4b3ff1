#pragma once

#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

// Comb and all-pass reverb with pre-delay.
class ReverbModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::slice;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    float processSample (float sample, int channel, int slicePosition, int stutterLength, int refreshPosition, int refreshLength) noexcept;

    // Settings, written by the engine's setters on any thread.
    FollowChoice followMode { 0 };
    Setting tail { 2.0f }, tailRange { 2.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting preDelay { 0.0f }, preDelayRange { 0.0f };
    Setting diffuse { 70.0f }, diffuseRange { 70.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

    // Written by the engine's setters: a rebuild request for the targets, and the levels
    // derived from the mix.
    RelaxedAtomic<bool> needsUpdate { true };
    Setting wetLevel { 1.0f / 3.0f };
    Setting dryLevel { 0.0f };

private:
    float sampleRate = 44100.0f;
};
