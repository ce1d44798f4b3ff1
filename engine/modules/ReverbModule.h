#pragma once

#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// One damped comb filter of the reverb network.
struct ReverbComb
{
    static constexpr int capacity = 4096;

    float process (float input) noexcept;

    std::array<float, capacity> buffer {};
    float feedback = 0.0f;
    float filterStore = 0.0f;
    float damp1 = 0.0f, damp2 = 1.0f;
    int size = 1; // 1 to capacity
    int index = 0;
};

using ReverbCombBank = std::array<ReverbComb, 8>;

// One all-pass filter of the reverb network.
struct ReverbAllpass
{
    static constexpr int capacity = 2048;

    float process (float input) noexcept;

    std::array<float, capacity> buffer {};
    float feedback = 0.5f;
    int size = 1; // 1 to capacity
    int index = 0;
};

// The pre-delay: a fixed ring whose write index always runs around the whole ring, so a read
// `size` slots behind it is the input of `size` calls ago, whatever lengths came before.
struct PreDelayLine
{
    static constexpr int capacity = 22050;
    static constexpr int longest = capacity - 1;

    // Below 1 counts as 1; 1 means no delay.
    void setLength (int samples) noexcept;

    // Writes the input and returns it delayed by the current length.
    float process (float input) noexcept;

    void clear() noexcept;

    std::array<float, capacity> buffer {};
    int size = 1;  // the delay in samples, 1 to longest
    int index = 0; // the next write slot
};

// Stereo reverb: a shared pre-delay, then per side eight parallel damped combs and four
// all-passes in series. Tail sets the room (comb feedback), diffuse the damping; both and the
// pre-delay are smoothed while their settings move, start at them after a preparation or a
// reset, and none of the three glides. Every call runs the whole network once, whatever the
// channel.
class ReverbModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::slice;

    ReverbModule();

    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;
    void process (const ModuleBlock& block) noexcept;
    // process with the maths library's functions in place of the faster forms that process
    // takes: the reference that bounds their error.
    void processExactly (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter. Tail, pre-delay and diffuse (each
    // also for its range value) and the mix (not its range value) are stored only when they move
    // by more than 0.001; the first three then ask for the targets to be worked out again.
    void set (Setting ReverbModule::*setting, float value) noexcept;
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Recomputes the room, damping and pre-delay targets from tail, diffuse and pre-delay.
    void updateTargets() noexcept;

    // Applies the room and damping values last taken from the smoothers.
    void updateCombs() noexcept;

    // Sets every comb and all-pass length from the tunings, scaled to the rate.
    void updateSampleRate (float newSampleRate) noexcept;

    int getCombSize (int side, int comb) const noexcept;
    int getAllpassSize (int side, int allpass) const noexcept;
    int getPreDelaySize() const noexcept { return preDelayLine.size; }

    // The level of the network's output and the dry share inside the wet path, from the stored
    // mix: worked out wherever they are used, so that they always belong to the mix.
    float getWetLevel() const noexcept { return wetLevelFor (mix); }
    float getDryLevel() const noexcept { return dryLevelFor (mix); }
    static float wetLevelFor (float mixPercent) noexcept { return mixPercent * 0.01f / 3.0f; }
    static float dryLevelFor (float mixPercent) noexcept { return (100.0f - mixPercent) * 0.01f * 0.5f; }

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting tail { 2.0f }, tailRange { 2.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting preDelay { 0.0f }, preDelayRange { 0.0f }; // in units of 2.5 ms
    Setting diffuse { 70.0f }, diffuseRange { 70.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

    // Written by the setters: a rebuild request for the targets.
    RelaxedAtomic<bool> needsUpdate { true };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;

    // position / length, unclamped: the engine keeps positions below their lengths.
    static float progressOf (int position, int length) noexcept;

    // The targets from the stored tail, diffuse and pre-delay, and the room, damping and
    // pre-delay in use set to them: after a preparation or a reset the network is the one the
    // settings give, whatever it was before.
    void takeSettings() noexcept;

    float sampleRate = 44100.0f;
    int preDelaySamples = 0;

    float roomTarget = 0.5f;
    float dampTarget = 0.5f;
    float preDelayTarget = 0.0f; // ms

    float inputScale = 0.015f;
    float roomSize = 0.5f;
    float damp = 0.5f;

    std::array<ReverbCombBank, 2> combs {};
    std::array<std::array<ReverbAllpass, 4>, 2> allpasses {};
    PreDelayLine preDelayLine;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> roomSmoother, dampSmoother, preDelaySmoother;

    // The input and output gains, a power taken only when their setting moves.
    modulesupport::GainCache inputGain, outputGain;
};
