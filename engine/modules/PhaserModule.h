#pragma once

#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <limits>

// One to six first-order all-pass stages whose common coefficient an LFO sweeps between 200 Hz
// and 4 kHz, with a saturated feedback path; the chain output is added to the dry signal. Each
// channel has its own stages, LFO and feedback; the two LFOs run a quarter cycle apart.
class PhaserModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::refreshCycle;

    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;
    void process (const ModuleBlock& block) noexcept;
    // process with the maths library's functions in place of the faster forms that process
    // takes: the reference that bounds their error.
    void processExactly (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    void set (Setting PhaserModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting depth { 25.0f }, depthRange { 25.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting rate { 1.0f }, rateRange { 1.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };
    Setting order { 2.0f }; // number of stages, no range twin

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;
    static constexpr int maximumStages = 6;

    struct AllPassStage
    {
        float coefficient = 0.0f;
        float state = 0.0f;
    };

    struct Lfo
    {
        float sampleRate = 44100.0f;
        float rate = 1.0f;  // Hz
        float phase = 0.0f; // radians
        float phaseIncrement = 0.0f;
    };

    float sampleRate = 44100.0f;
    std::array<std::array<AllPassStage, maximumStages>, 2> stages {};
    std::array<Lfo, 2> lfos {};
    std::array<float, 2> feedbackState {};

    // 200 Hz and 4 kHz as fractions of half the sample rate.
    float sweepLow = 0.0f;
    float sweepHigh = 0.0f;

    static float depthFractionFor (float depthPercent) noexcept { return depthPercent / 100.0f; }

    // Kept while their inputs repeat, so gains, depth and rate that do not glide cost no power
    // or division.
    modulesupport::GainCache inputGain, outputGain;
    modulesupport::LastResult depthFraction;
    float incrementRate = std::numeric_limits<float>::quiet_NaN(); // glided rate of lfoRate
    float lfoRate = 1.0f;                                          // Hz, within 0.01..50
    float lfoPhaseIncrement = 0.0f;                                // radians per sample
};
