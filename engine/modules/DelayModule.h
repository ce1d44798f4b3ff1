#pragma once

#include "engine/FastMaths.h"
#include "engine/LinearDelayLine.h"
#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// Echoes with a saturating feedback path: one line per channel, or, in ping-pong mode, echoes
// that cross from one channel to the other, the input entering on the side the direction
// switch picks.
class DelayModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::slice;

    // Sizes the lines for the ProcessSpec; allocates only when they do not fit.
    void reserve (const juce::dsp::ProcessSpec& processSpec);
    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;
    void process (const ModuleBlock& block) noexcept;
    // process with the maths library's functions in place of the faster forms that process
    // takes: the reference that bounds their error.
    void processExactly (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    void set (Setting DelayModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting time { 250.0f }, timeRange { 250.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting feedback { 0.3f }, feedbackRange { 0.3f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };
    Setting pingPong { 0.0f };
    Setting pingPongDirection { 0.0f };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;
    float sampleRate = 44100.0f;

    // One line per channel.
    std::array<LinearDelayLine, 2> delayLines;
    int maximumDelay = 3;

    // The delay each line was last set to: a delay that does not glide is set once.
    std::array<float, 2> lineDelays { -1.0f, -1.0f };

    // Ping-pong: the echo last read on each side, fed across to the other side.
    std::array<float, 2> feedbackState {};

    // The input and output gains, a power taken only when their setting moves.
    modulesupport::GainCache inputGain, outputGain;
};
