#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Which parameters a module slot of a skin page binds: page p (1 to 8) shows the modules
// 3p - 2 to 3p of the chain, one per slot. A slot's value knob sets the module's main setting
// and its range twin, its mix knob the module's mix and its twin.

constexpr int numPages = 8;
constexpr int slotsPerPage = 3;

struct SlotParameters
{
    juce::String valueId;
    juce::String valueRangeId;
    juce::String mixId;
    juce::String mixRangeId;

    // The unit the value knob shows its value in (" dB", " Hz", " %", " ms", " s" or none).
    juce::String valueSuffix;
};

// Nothing for a page outside 1 to 8 or a slot outside 0 to 2.
std::optional<SlotParameters> slotParametersFor (int page, int slot);
