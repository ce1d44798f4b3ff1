#pragma once

#include "editor/MainControlsHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace popuptest
{
// Stands in for the editor: counts how often a popup hid and showed its main controls.
struct FakeHost : MainControlsHost
{
    void hideMainControls() override { ++hides; }
    void showMainControls() override { ++shows; }

    int hides = 0;
    int shows = 0;
};

// Runs the message loop for a moment, so that posted updates are delivered.
inline void deliverPostedMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

// Counts what a host sees of one parameter: gesture begins and ends, and value changes.
struct HostView : juce::AudioProcessorParameter::Listener
{
    explicit HostView (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostView() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    int begins = 0;
    int ends = 0;
    int changes = 0;
};

// A parameter's value in its own units.
inline float valueOf (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    return state.getRawParameterValue (id)->load();
}

} // namespace popuptest
