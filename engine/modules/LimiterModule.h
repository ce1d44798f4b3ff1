#pragma once

#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

// Limits whole blocks with the framework's limiter, after the engine's sample loop: input gain,
// a dry copy for the mix, protection against non-finite samples, output gain. Its settings
// glide like every module's but are evaluated once per block, at the positions the block ends
// with.
class LimiterModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::refreshCycle;

    // Sizes the dry copy and the framework limiter's state for the ProcessSpec; allocates only
    // when they do not fit.
    void reserve (const juce::dsp::ProcessSpec& processSpec);
    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;

    // The limiter adds no latency.
    int getLatencySamples() const noexcept { return latencySamples; }

    // The engine runs this module on the whole host block after the other modules, with the
    // positions after its last sample.
    static constexpr bool processesWholeBlocks = true;

    // A block with more channels or samples than prepared passes untouched.
    void process (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    void set (Setting LimiterModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Threshold limited to -24..0 dB, release to 1..100 ms.
    void setThresholdAndRelease (float thresholdDb, float releaseMs) noexcept;

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting threshold { -3.0f }, thresholdRange { -3.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting release { 10.0f }, releaseRange { 10.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    juce::dsp::Limiter<float> limiter;
    juce::AudioBuffer<float> dryBuffer;
    float sampleRate = 44100.0f;
    int numChannels = 0;
    int latencySamples = 0;
};
