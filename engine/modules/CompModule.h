#pragma once

#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

// Compressor with a soft knee, follower and make-up gain.
class CompModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::refreshCycle;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    float processSample (float sample, int channel, int slicePosition, int stutterLength, int refreshPosition, int refreshLength) noexcept;

    // Settings, written by the engine's setters on any thread.
    FollowChoice followMode { 0 };
    Setting threshold { -12.0f }, thresholdRange { -12.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting ratio { 4.0f }, ratioRange { 4.0f };
    Setting attack { 1.0f }, attackRange { 1.0f };
    Setting release { 100.0f }, releaseRange { 100.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

    // Derived by the threshold and ratio setters.
    Setting thresholdGain { 0.25118864f }; // 10^(-12 * 0.05)
    Setting slope { 0.25f };               // 1 / ratio

private:
    float sampleRate = 44100.0f;
};
