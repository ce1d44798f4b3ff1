#pragma once

#include "engine/EdgeFade.h"
#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

// Fades the signal towards its range volume over the slice or the refresh cycle, along a
// linear, squared or eased curve, with short sine/cosine fades at the period's edges. It keeps
// no processing state, so its reset does nothing.
class FadeModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::refreshCycle;

    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept {}

    // Every channel of every sample is faded alike: the module keeps no state per channel.
    void process (const ModuleBlock& block) noexcept;
    // process with the maths library's functions in place of the faster forms that process
    // takes: the reference that bounds their error.
    void processExactly (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    void set (Setting FadeModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // The progress of the followed period shaped by a curve (truncated to 0, 1 or 2; others are
    // linear): the glide of every setting of this module takes it.
    template <typename Maths>
    static float shaped (float progress, int curveIndex) noexcept;

    // Settings, written through the setters on any thread.
    Setting vol { -60.1f }, volRange { -60.1f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting curve { 0.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };
    FollowChoice followMode { 0 };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;

    float sampleRate = 44100.0f;
    EdgeFade edgeFade;
    modulesupport::GainCache inputGain, outputGain, volumeGain;
};
