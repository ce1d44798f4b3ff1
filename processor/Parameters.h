#pragma once

#include "parameters/Parameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A logarithmic range from start to end: normalised 0.5 is their geometric mean. No snapping.
juce::NormalisableRange<float> makeLogRange (float start, float end);

// The 277 parameters in layout order, built from the table.
juce::AudioProcessorValueTreeState::ParameterLayout createRivetfallParameterLayout();
