#pragma once

#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// The band splitter of one channel: a Linkwitz-Riley low-pass/high-pass pair at the crossover
// frequency, the level follower of the high band and the smoothed frequency and threshold.
// Only channel 0 of each filter is used.
struct DeEssCrossover
{
    juce::dsp::LinkwitzRileyFilter<float> lowBand;
    juce::dsp::LinkwitzRileyFilter<float> highBand;
    float envelope = 0.0f;
    float attackCoefficient = 0.0f;  // 0.1 ms
    float releaseCoefficient = 0.0f; // 10 ms
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> frequencySmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> thresholdSmoother;
};

// De-esser: splits each channel at the crossover frequency, follows the level of the high band
// and turns the high band down by a fixed 4:1 slope wherever it exceeds the threshold, then
// sums the bands again.
class DeEssModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::refreshCycle;

    DeEssModule();

    // Sizes the crossovers' filter state for the specification; allocates only when it does not
    // fit.
    void reserve (const juce::dsp::ProcessSpec& processSpec);
    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;
    void process (const ModuleBlock& block) noexcept;
    // process with the maths library's functions in place of the faster forms that process
    // takes: the reference that bounds their error.
    void processExactly (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    void set (Setting DeEssModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Retunes both filters of a crossover in use; the frequency is kept below half the sample
    // rate, as the filters require.
    void setCrossoverFrequency (int crossover, float frequency) noexcept;

    // The cut-off the crossover's filters are tuned to.
    float getCrossoverFrequency (int crossover) const noexcept;

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting freq { 5000.0f }, freqRange { 5000.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting threshold { -20.0f }, thresholdRange { -20.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;
    float sampleRate = 44100.0f;
    int numChannels = 0; // crossovers in use: min(prepared channels, 2)
    std::array<DeEssCrossover, 2> crossovers;
    float slope = 0.75f; // 1 - 1/4

    // The input and output gains, a power taken only when their setting moves.
    modulesupport::GainCache inputGain, outputGain;
};
