#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// The one way values from outside the host's own automation reach a parameter: editor text,
// preset files, restored states and generated values all pass through here, so a non-finite
// number never becomes a parameter value and an out-of-range one is clamped the same way.

// The text as a finite number when the whole of it (surrounding spaces aside) reads as one;
// "nan", "inf" and trailing junk give nothing.
std::optional<double> parseFiniteNumber (const juce::String& text);

// Sets the parameter with this ID from a value in its own units, clamped into its range, and
// notifies the host. False, with nothing changed, for an unknown ID or a non-finite value.
bool setParameterInUnits (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value);

// Installs a saved parameter state: an element named like the state's type ("PARAMETERS",
// letter case aside) holding one child per parameter with its "id" and "value". An entry whose
// value is missing or not a finite number leaves its parameter as it is, a value outside a
// range is clamped by the parameter, and a parameter the element does not mention keeps its
// value. False, with nothing changed, for an element of another name. Restored states and
// loaded presets both come through here.
bool restoreParameterState (juce::AudioProcessorValueTreeState& state, const juce::XmlElement& savedState);
