#pragma once

#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

// Swept short delay with feedback.
class FlangerModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::slice;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    // Asked for by the rate setters on any thread; done on the audio thread before the next
    // processed sample.
    void requestLfoRateUpdate() noexcept { lfoRateUpdatePending = true; }
    float processSample (float sample, int channel, int slicePosition, int stutterLength, int refreshPosition, int refreshLength) noexcept;

    // Settings, written by the engine's setters on any thread.
    FollowChoice followMode { 0 };
    Setting depth { 25.0f }, depthRange { 25.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting rate { 1.0f }, rateRange { 1.0f };
    Setting feedback { 0.0f }, feedbackRange { 0.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    float sampleRate = 44100.0f;
    RelaxedAtomic<bool> lfoRateUpdatePending { false };
};
