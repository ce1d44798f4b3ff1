#pragma once

#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

// Echoes with saturating feedback, optionally ping-pong.
class DelayModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::slice;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    float processSample (float sample, int channel, int slicePosition, int stutterLength, int refreshPosition, int refreshLength) noexcept;

    // Settings, written by the engine's setters on any thread.
    FollowChoice followMode { 0 };
    Setting time { 250.0f }, timeRange { 250.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting feedback { 0.3f }, feedbackRange { 0.3f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };
    Setting pingPong { 0.0f };
    Setting pingPongDirection { 0.0f };

private:
    float sampleRate = 44100.0f;
};
