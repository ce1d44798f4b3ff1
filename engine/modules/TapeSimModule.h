#pragma once

#include "engine/IirStage.h"
#include "engine/ModuleSupport.h"
#include "engine/RandomSource.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// Tape simulation: 35 Hz to 15 kHz band limits, a soft saturation, pitch wobble from a slowly
// modulated short delay (wow at 0.5 Hz, flutter at 15 Hz with harmonics) and a modulated hiss.
class TapeSimModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::slice;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    float processSample (float sample, int channel, int slicePosition, int stutterLength, int refreshPosition,
                         int refreshLength) noexcept;

    // Recomputes both filter pairs from the sample rate.
    void updateFilters() noexcept;

    float getProgress (const PeriodPositions& positions) const noexcept;
    float interpolateToRange (float value, float rangeValue, const PeriodPositions& positions) const noexcept;

    // Settings, written by the engine's setters on any thread.
    FollowChoice followMode{0};
    Setting wow{25.0f}, wowRange{25.0f};
    Setting mix{0.0f}, mixRange{0.0f};
    Setting flutter{25.0f}, flutterRange{25.0f};
    Setting input{0.0f}, inputRange{0.0f};
    Setting output{0.0f}, outputRange{0.0f};

private:
    static constexpr int numChannels = 2;

    float sampleRate = 44100.0f;

    // One single-channel line per audio channel.
    std::array<juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear>, numChannels> delayLines;
    std::array<IirStage, numChannels> lowPass;
    std::array<IirStage, numChannels> highPass;

    float wowPhase = 0.0f;     // cycles, 0.5 Hz
    float flutterPhase = 0.0f; // cycles, 15 Hz
    std::array<float, numChannels> hissPhase{};

    // The hiss draws from its own generator: no shared state, no lock on the audio thread.
    RandomSource hissNoise;
};
