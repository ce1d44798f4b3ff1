#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The texts of control values: how a value and its unit read on a value label, and how a typed
// text becomes a value again. Shared by the value labels, the range knobs and the editor.

// "0.00" below a magnitude of 0.005, otherwise the value with exactly two decimals.
juce::String formatValue (float value);

// A value followed by its unit, in the larger unit where one reads better: " dB" at or below
// -60 reads "-inf dB", " ms" from 1000 reads in seconds, " Hz" from 1000 in kHz.
juce::String formatValueWithUnit (float value, const juce::String& unitSuffix);

// The value a text typed into a control's label stands for, in the units of a control whose
// value text ends in unitSuffix: "-inf" (with or without " dB") on a decibel control is just
// below its floor, a text naming kHz counts in kHz, one naming seconds counts in seconds on a
// millisecond control, and unit names are otherwise ignored. Nothing for a text that does not
// start with a finite number.
std::optional<double> parseTypedValue (const juce::String& text, const juce::String& unitSuffix);
