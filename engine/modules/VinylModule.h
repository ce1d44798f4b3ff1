#pragma once

#include "engine/EdgeFade.h"
#include "engine/FastMaths.h"
#include "engine/IirStage.h"
#include "engine/ModuleSupport.h"
#include "engine/RandomSource.h"

#include <array>
#include <juce_dsp/juce_dsp.h>

// A random step sequence at a given rate whose steps are smoothed by a two-sample polynomial
// correction; it turns into plain white noise at rates of half a step per sample and more.
struct SmoothNoise
{
    float phase = 0.0f;    // position within the current step, 0..1
    float held = 0.0f;     // the current random level
    float previous = 0.0f; // the next value when no step begins: the level plus the step correction's second half
    float rate = 0.001f;   // steps per sample, 0..1
    float sampleRate = 44100.0f;

    void init (float newSampleRate) noexcept;
    void setRate (float frequency) noexcept;
    float nextValue (RandomSource& random) noexcept;
};

// Record noise: crackle (bursts of a slowly wandering random signal), pops (single-sample clicks)
// and hiss (low-passed white noise), all scaled by age, with short fades at the edges of the
// followed period. Both channels of a stereo frame share one noise frame.
class VinylModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::refreshCycle;

    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;

    // The index of each sample in the host's block tells the frames apart: the channels of one
    // frame share its noise.
    void process (const ModuleBlock& block) noexcept;
    // process with the maths library's functions in place of the faster forms that process
    // takes: the reference that bounds their error.
    void processExactly (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    void set (Setting VinylModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Adds one noise frame for an age of 0..1 to the two accumulators.
    void generateNoise (float ageAmount, float& left, float& right) noexcept;

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting age { 50.0f }, ageRange { 50.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;

    float sampleRate = 44100.0f;
    int numChannels = 2;
    EdgeFade edgeFade;
    SmoothNoise noiseA, noiseB;              // crackle sources of the left and the right noise
    std::array<float, 2> crackleEnvelope {}; // crackle gates, re-armed by fast jumps of the sources
    float decay = 0.0f;                      // per-sample decay of the gates (8 ms)
    std::array<IirStage, 2> hissFilters;     // 8 kHz low-pass of the left and the right hiss
    RandomSource random;
    int lastSampleIndex = -1;                  // sample index of the frame in noiseLeft / noiseRight
    float noiseLeft = 0.0f, noiseRight = 0.0f; // the noise frame of the current sample
    float lastNoiseA = 0.0f, lastNoiseB = 0.0f;

    // Kept while their decibels repeat, so gains that do not glide cost no power.
    modulesupport::GainCache inputGain, outputGain;
};
