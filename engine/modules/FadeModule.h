#pragma once

#include "engine/EdgeFade.h"
#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

// Fades the signal towards its range volume over the slice or the refresh cycle, along a
// linear, squared or eased curve, with short sine/cosine fades at the period's edges. It keeps
// no processing state, so it has no reset.
class FadeModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::refreshCycle;

    void prepare (const juce::dsp::ProcessSpec& processSpec);
    float processSample (float sample, int slicePosition, int stutterLength, int refreshPosition,
                         int refreshLength) noexcept;

    // The glide of every setting of this module: the progress shaped by the curve.
    float interpolateToRange (float value, float rangeValue, const PeriodPositions& positions) const noexcept;
    float shapedProgress (const PeriodPositions& positions) const noexcept;

    // Settings, written by the engine's setters on any thread.
    Setting vol { -60.1f }, volRange { -60.1f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting curve { 0.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };
    FollowChoice followMode { 0 };

private:
    float sampleRate = 44100.0f;
    EdgeFade edgeFade;
    modulesupport::GainCache inputGain, outputGain, volumeGain;
};
