#pragma once

#include <juce_core/juce_core.h>

// The texts the main page shows for values: the time texts under the two time knobs, the value
// labels of the I/O sliders and slot knobs, and the freeze message.

constexpr int numNoteDivisions = 23;

// The name of a note division, "1/128 T" to "2 BARS", by the value of a division parameter; the
// value is cut toward zero and limited to 0 to 22.
juce::String getNoteDivisionName (float value);

// A free time in milliseconds: "375 ms" below a second (no decimals for whole values), "1.50 s"
// from a second on.
juce::String freeTimeText (float milliseconds);

// The input and output gain: "-inf dB" below -60, otherwise the value with two decimals.
juce::String gainValueText (float decibels);

// A slot knob's value with its unit: "-inf dB" at the decibel floor, seconds from 1000 ms, kHz
// from 1000 Hz. Where the floor itself lies depends on the caller: showing a label counts -60 dB
// as the floor, refreshing a label already shown counts only values below it.
juce::String slotValueText (float value, const juce::String& unitSuffix, bool floorIsStrict);

// The message shown when freeze is switched on: the start position in minutes and seconds, the
// seconds with two decimals and at least two whole digits ("Frozen! Start Time Saved: 2:05.50").
juce::String freezeMessageText (double seconds);
