#pragma once

#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// A Linkwitz-Riley low-pass/high-pass pair at one cut-off, computed as the framework's pair
// (juce::dsp::LinkwitzRileyFilter, one of each type, on one channel) computes it, operation for
// operation: the two filters see the same input through the same first section, so that
// section runs once for both, and only the second sections are their own.
class LinkwitzRileyPair
{
public:
    // The rate the cut-off is a share of; clears the state.
    void prepare (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        update();
        reset();
    }

    void reset() noexcept { s1 = s2 = lowS3 = lowS4 = highS3 = highS4 = 0.0f; }

    void setCutoffFrequency (float frequency) noexcept
    {
        cutoffFrequency = frequency;
        update();
    }

    float getCutoffFrequency() const noexcept { return cutoffFrequency; }

    // Tunes to a cut-off by taking the coefficients of a pair already tuned to it at the same
    // rate, without the tangent; false (and nothing changed) when the other pair is not.
    bool tuneLike (const LinkwitzRileyPair& other, float frequency) noexcept
    {
        if (other.cutoffFrequency != frequency || other.sampleRate != sampleRate)
            return false;

        cutoffFrequency = frequency;
        g = other.g;
        R2 = other.R2;
        h = other.h;
        return true;
    }

    // The low-pass and the high-pass output for one input sample.
    RIVETFALL_ALWAYS_INLINE void processSample (float x, float& low, float& high) noexcept
    {
        const auto gR2 = R2 + g;

        const auto yH = (x - gR2 * s1 - s2) * h;
        const auto yB = g * yH + s1;
        s1 = g * yH + yB;
        const auto yL = g * yB + s2;
        s2 = g * yB + yL;

        const auto lowH = (yL - gR2 * lowS3 - lowS4) * h;
        const auto lowB = g * lowH + lowS3;
        lowS3 = g * lowH + lowB;
        const auto lowL = g * lowB + lowS4;
        lowS4 = g * lowB + lowL;

        const auto highH = (yH - gR2 * highS3 - highS4) * h;
        const auto highB = g * highH + highS3;
        highS3 = g * highH + highB;
        const auto highL = g * highB + highS4;
        highS4 = g * highB + highL;

        low = lowL;
        high = highH;
    }

private:
    void update() noexcept
    {
        g = static_cast<float> (std::tan (juce::MathConstants<double>::pi * cutoffFrequency / sampleRate));
        R2 = static_cast<float> (std::sqrt (2.0));
        h = static_cast<float> (1.0 / (1.0 + R2 * g + g * g));
    }

    double sampleRate = 44100.0;
    float cutoffFrequency = 2000.0f;
    float g = 0.0f, R2 = 0.0f, h = 0.0f;
    float s1 = 0.0f, s2 = 0.0f, lowS3 = 0.0f, lowS4 = 0.0f, highS3 = 0.0f, highS4 = 0.0f;
};

// The band splitter of one channel: the Linkwitz-Riley pair at the crossover frequency, the
// level follower of the high band and the smoothed frequency and threshold.
struct DeEssCrossover
{
    LinkwitzRileyPair bands;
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

    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;
    void process (const ModuleBlock& block) noexcept;
    // process with the maths library's functions in place of the faster forms that process
    // takes: the reference that bounds their error.
    void processExactly (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    void set (Setting DeEssModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Retunes both filters of a crossover in use; the frequency is held at 0.45 of the sample rate
    // at most, well below half of it, as the filters require.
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
