#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A few bars of a drum-like stereo loop at the given tempo: kick on beats 1 and 3, snare on 2
// and 4, hats on every eighth note. The noise is seeded, so every render is repeatable.
juce::AudioBuffer<float> makeDrumLoop (double sampleRate, double bpm, int bars);
