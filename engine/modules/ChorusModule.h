#pragma once

#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <limits>

// One modulated delay tap.
struct ChorusVoice
{
    float baseDelay = 0.0f; // samples
    float sampleRate = 44100.0f;
    float rate = 1.0f;  // Hz
    float phase = 0.0f; // radians
    float phaseIncrement = 0.0f;
    float gain = 1.0f;   // weight in the voice sum
    float offset = 0.0f; // extra delay in samples
};

// The past input of one channel, which all three of its voices read: each voice would hold the
// same samples at the same slots in a ring of its own.
struct ChorusRing
{
    static constexpr int size = 8192; // a power of two: indexes wrap with a mask
    static constexpr int mask = size - 1;

    std::array<float, size> buffer {};
    int writeIndex = 0;
};

// Thickens the signal with three modulated delay voices per channel, at 0.8, 1 and 1.2 times
// the chorus rate, weighted differently on the two sides in stereo, smoothed and softly
// saturated. All memory is fixed-size, so nothing is allocated even in prepare.
class ChorusModule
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
    void set (Setting ChorusModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting depth { 30.0f }, depthRange { 30.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting rate { 0.6f }, rateRange { 0.6f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;
    static constexpr int numVoices = 3;

    struct Smoothing
    {
        float state = 0.0f;
        float coefficient = 0.0f;
    };

    float sampleRate = 44100.0f;
    int numChannels = 2; // selects the voice gain set: stereo when 2
    std::array<std::array<ChorusVoice, numVoices>, 2> voices {};
    std::array<ChorusRing, 2> rings {};
    std::array<Smoothing, 2> smoothing {};

    // Kept while their inputs repeat. The voices of the two channels start in phase and advance
    // by the same increments, so channel 1 reuses the sines channel 0 computed for each voice.
    modulesupport::GainCache inputGain, outputGain;
    std::array<modulesupport::LastResult, numVoices> voiceSines;
    float incrementRate = std::numeric_limits<float>::quiet_NaN(); // chorus rate of the voice rates below
    std::array<float, numVoices> voiceRates {};                    // Hz
    std::array<float, numVoices> voicePhaseIncrements {};          // radians per sample
    float swingDepth = std::numeric_limits<float>::quiet_NaN();    // depth of swingSamples
    float swingSamples = 0.0f;                                     // delay swing at that depth
};
