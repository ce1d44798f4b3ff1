#pragma once

#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <limits>

// Swept short delay (0.1 to 10 ms) with feedback, added to the dry signal. Each channel has its
// own ring, LFO, feedback path and DC blocker; the two LFOs run half a cycle apart.
class FlangerModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::slice;

    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;
    void process (const ModuleBlock& block) noexcept;
    // process with the maths library's functions in place of the faster forms that process
    // takes: the reference that bounds their error.
    void processExactly (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter. Storing the rate or its range value
    // asks for the LFO rates to be worked out again, every time.
    void set (Setting FlangerModule::*setting, float value) noexcept;
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Asked for by the rate setters on any thread; done on the audio thread before the next
    // processed sample.
    void requestLfoRateUpdate() noexcept { lfoRateUpdatePending.request(); }

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting depth { 25.0f }, depthRange { 25.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting rate { 1.0f }, rateRange { 1.0f };
    Setting feedback { 0.0f }, feedbackRange { 0.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;
    static constexpr int ringSize = 4096; // a power of two
    static constexpr int ringMask = ringSize - 1;

    struct Ring
    {
        std::array<float, ringSize> buffer {};
        int writeIndex = 0;
    };

    struct Lfo
    {
        float sampleRate = 44100.0f;
        float rate = 1.0f;  // Hz
        float phase = 0.0f; // radians
        float phaseIncrement = 0.0f;
    };

    struct DcBlocker
    {
        float previousInput = 0.0f;
        float previousOutput = 0.0f;
    };

    // Both LFOs take the stored rate. Audio thread only: other threads ask through
    // requestLfoRateUpdate, so the LFOs are never written from two threads.
    void updateLfoRate() noexcept;

    float sampleRate = 44100.0f;
    std::array<Ring, 2> rings {};
    std::array<Lfo, 2> lfos {};
    std::array<float, 2> feedbackState {};
    std::array<DcBlocker, 2> dcBlock {};

    PendingRequest lfoRateUpdatePending;

    // Kept while their inputs repeat, so gains and a rate that do not glide cost no power or
    // division.
    modulesupport::GainCache inputGain, outputGain;
    float incrementRate = std::numeric_limits<float>::quiet_NaN(); // glided rate of lfoRate
    float lfoRate = 1.0f;                                          // Hz, within the LFO limits
    float lfoPhaseIncrement = 0.0f;                                // radians per sample
};
