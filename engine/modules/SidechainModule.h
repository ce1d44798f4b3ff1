#pragma once

#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

// Imposes one of seven recorded ducking envelopes, stretched over the followed period.
class SidechainModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::refreshCycle;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    // Asked for by the follow setter on any thread when the follow choice changes; done on the
    // audio thread before the next processed sample.
    void requestReset() noexcept { resetPending = true; }
    float processSample (float sample, int slicePosition, int stutterLength, int refreshPosition, int refreshLength, bool isPlaying,
                         int cycleStutterLength, int cycleRefreshLength) noexcept;

    // Settings, written by the engine's setters on any thread.
    FollowChoice followMode { 0 };
    Setting vol { -60.1f }, volRange { -60.1f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };
    Setting shape { 0.0f };

private:
    float sampleRate = 44100.0f;
    RelaxedAtomic<bool> resetPending { false };
};
