#pragma once

#include "engine/FastMaths.h"
#include "engine/IirStage.h"
#include "engine/LinearDelayLine.h"
#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// Stereo widener: the mid signal of the two channels, high-passed at 10 Hz and delayed by 2 to
// 8.5 ms as the width sets, is added to channel 0 and subtracted from channel 1, so the sum of
// the two stays the dry sum. Width and mix are smoothed. Every call advances the filter, the
// line and the smoothers by one step, so in stereo their times are halved.
class SpreadModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::refreshCycle;

    SpreadModule();

    // Sizes the line for the ProcessSpec; allocates only when it does not fit.
    void reserve (const juce::dsp::ProcessSpec& processSpec);
    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;
    void process (const ModuleBlock& block) noexcept;
    // process with the maths library's functions in place of the faster forms that process
    // takes: the reference that bounds their error.
    void processExactly (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    void set (Setting SpreadModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // The mid signal's delay in calls for a width in percent.
    float delayForWidth (float widthPercent) const noexcept;

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting width { 0.0f }, widthRange { 0.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;

    int rampSteps() const noexcept;

    float sampleRate = 44100.0f;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> widthSmoother, mixSmoother;
    LinearDelayLine delayLine;

    // The 10 Hz high-pass on the mid signal; its coefficients are made once per preparation,
    // so the reset on the audio thread only hands them over.
    IirStage highPass;
    std::array<float, 6> highPassCoefficients {};

    std::array<float, 2> lastInput {};
    std::array<int, 2> channelSeen {};

    // The input and output gains, a power taken only when their setting moves.
    modulesupport::GainCache inputGain, outputGain;
};
