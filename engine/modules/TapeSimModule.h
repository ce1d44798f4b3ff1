#pragma once

#include "engine/FastMaths.h"
#include "engine/IirStage.h"
#include "engine/ModuleSupport.h"
#include "engine/RandomSource.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <limits>
#include <vector>

// Tape simulation: 35 Hz to 15 kHz band limits, a soft saturation, pitch wobble from a slowly
// modulated short delay (wow at 0.5 Hz, flutter at 15 Hz with harmonics) and a modulated hiss.
class TapeSimModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::slice;

    // Sizes the wobble lines for the ProcessSpec; allocates only when they do not fit.
    void reserve (const juce::dsp::ProcessSpec& processSpec);
    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;
    void process (const ModuleBlock& block) noexcept;
    // process with the maths library's functions in place of the faster forms that process
    // takes: the reference that bounds their error.
    void processExactly (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    void set (Setting TapeSimModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Recomputes both filter pairs from the sample rate.
    void updateFilters() noexcept;

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting wow { 25.0f }, wowRange { 25.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting flutter { 25.0f }, flutterRange { 25.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;
    static constexpr int numChannels = 2;

    // A short delay line read with linear interpolation, written and read once per sample. It
    // computes exactly what the framework's linearly interpolating delay line does when one
    // sample is pushed and one popped per call, without its out-of-line calls and divisions.
    class WobbleLine
    {
    public:
        // Makes room for delays up to maximumDelay samples; allocates only when it does not fit.
        void reserve (int maximumDelay);

        // Holds delays up to maximumDelay samples; clears the line. Allocates unless reserved.
        void prepare (int maximumDelay);
        void reset() noexcept;

        // Stores the sample, then reads the line delay samples back (0 returns the sample just
        // stored); a negative or NaN delay keeps the previous one.
        float pushThenRead (float sample, float delay) noexcept;

    private:
        std::vector<float> buffer = std::vector<float> (4);
        int size = 4;
        int newest = 0; // where the next sample goes; moves backwards
        int delayWhole = 0;
        float delayFraction = 0.0f;
    };

    // The wobble delay in samples for the current phases, reused while phases and amounts repeat:
    // both channels of a frame read the phases channel 0 has advanced.
    template <typename Maths>
    float wobbleDelay (float wowPercent, float flutterPercent) noexcept;

    float sampleRate = 44100.0f;
    float wowIncrement = 0.5f / 44100.0f;      // cycles per sample
    float flutterIncrement = 15.0f / 44100.0f; // cycles per sample

    std::array<WobbleLine, numChannels> delayLines;
    std::array<IirStage, numChannels> lowPass;
    std::array<IirStage, numChannels> highPass;

    float wowPhase = 0.0f;     // cycles, 0.5 Hz
    float flutterPhase = 0.0f; // cycles, 15 Hz
    std::array<float, numChannels> hissPhase {};

    // The hiss draws from its own generator: no shared state, no lock on the audio thread.
    RandomSource hissNoise;

    // Kept while their inputs repeat. The hiss phases of the two channels advance alike, so
    // channel 1 reuses channel 0's sine.
    modulesupport::GainCache inputGain, outputGain;
    modulesupport::LastResult hissSine;
    struct
    {
        float wowPhase = std::numeric_limits<float>::quiet_NaN();
        float flutterPhase = 0.0f;
        float wowPercent = 0.0f;
        float flutterPercent = 0.0f;
        float delay = 0.0f;
    } lastWobble;
};
