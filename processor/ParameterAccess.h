#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// The one way values from outside the host's own automation reach a parameter: editor text,
// preset files, restored states and generated values all pass through here, so a non-finite
// number never becomes a parameter value and an out-of-range one is clamped the same way.

// The text as a finite number when the whole of it (surrounding spaces aside) reads as one;
// "nan", "inf" and trailing junk give nothing.
std::optional<double> parseFiniteNumber (const juce::String& text);

// The value the parameter holds as the host, a saved state and the engine read it: its
// normalised value decoded through its range.
float heldValueOf (const juce::RangedAudioParameter& parameter);

// A value in the parameter's own units as the parameter would take it: clamped into its range
// and snapped to its grid.
float legalValueOf (const juce::RangedAudioParameter& parameter, float value);

// Whether the parameter holds this value already, or is at the normalised value given for it.
bool holdsValue (const juce::RangedAudioParameter& parameter, float value, float normalised);

// The normalised value to set so that the parameter holds this value (in its own units, clamped
// into its range and snapped to its grid) exactly. The range's two mappings are not exact
// inverses for every float (a logarithmic one computes them with a logarithm and an
// exponential): encoding a value and decoding it again can land one step beside it. Where a
// normalised value near the encoded one decodes to the value itself, that one is taken;
// otherwise the one that comes closest.
float normalisedValueFor (const juce::RangedAudioParameter& parameter, float value);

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
