#pragma once

#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

// Fades the signal along a curve over the slice or refresh cycle, with short edge fades.
class FadeModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::refreshCycle;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    float processSample (float sample, int slicePosition, int stutterLength, int refreshPosition, int refreshLength) noexcept;

    // Settings, written by the engine's setters on any thread.
    FollowChoice followMode { 0 };
    Setting vol { -60.1f }, volRange { -60.1f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };
    Setting curve { 0.0f };

private:
    float sampleRate = 44100.0f;
};
