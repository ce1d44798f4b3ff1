#pragma once

#include "processor/Parameters.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// How the console tools' --set ID=VALUE reads a value: a switch takes on or off (1 or 0, true
// or false), a follow choice Stutter or Refresh (0 or 1), everything else a finite number in
// the parameter's own units. Gives the parameter's normalised value, or nothing with the reason
// in `error`.
std::optional<float> normalisedValueForText (juce::AudioProcessorParameter& parameter, const ParameterInfo& info,
                                             const juce::String& text, juce::String& error);

// Sets a processor's parameters from --set arguments (ID=VALUE, each value read as above), in
// order, as a host would (the listeners hear every change). A malformed argument, an unknown ID
// or a bad value throws a UsageError (ConsoleTool.h) naming it.
void applyAssignments (QNRivetfallAudioProcessor& processor, const juce::StringArray& assignments);
