#pragma once

#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

// Pitch vibrato from a sine-modulated delay of up to 50 ms.
class VibratoModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::slice;

    // Sizes the delay buffer for the ProcessSpec; allocates only when it does not fit.
    void reserve (const juce::dsp::ProcessSpec& processSpec);
    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;
    void process (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    void set (Setting VibratoModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting rate { 1.0f }, rateRange { 1.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting depth { 50.0f }, depthRange { 50.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    // Channels 0 and 1 have a row each; higher channels share row 1.
    static constexpr int numRows = 2;

    float sampleRate = 44100.0f;

    // Always two rows, whatever the prepared channel count, so processing never has to widen it.
    juce::AudioBuffer<float> delayBuffer;
    int writeIndex = 0; // shared by both rows
    int bufferLength = 0;
    float lfoPhase = 0.0f; // radians

    // Kept while their inputs repeat. Channel 1 reads the delay at the phase channel 0 has just
    // advanced to, which channel 0 reads again on the next frame, so one delay serves both.
    modulesupport::GainCache inputGain, outputGain;
    float incrementRate = std::numeric_limits<float>::quiet_NaN(); // LFO rate of phaseIncrement
    float phaseIncrement = 0.0f;                                   // radians per sample
    float delayPhase = std::numeric_limits<float>::quiet_NaN();    // LFO phase of delaySamples
    float delayDepth = 0.0f;                                       // depth of delaySamples
    float delaySamples = 0.0f;

    float delayFor (float phase, float depthPercent) noexcept;
    void forgetRateDependents() noexcept;
};
