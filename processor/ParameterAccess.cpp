#include "processor/ParameterAccess.h"

#include <cmath>
#include <cstdlib>

std::optional<double> parseFiniteNumber (const juce::String& text)
{
    const auto utf8 = text.trim().toStdString();
    if (utf8.empty())
        return std::nullopt;

    char* end = nullptr;
    const auto value = std::strtod (utf8.c_str(), &end);
    if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

bool setParameterInUnits (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
{
    auto* parameter = state.getParameter (id);
    if (parameter == nullptr || ! std::isfinite (value))
        return false;

    // Snapped to the parameter's grid first, so the host is told the value the parameter takes
    // (a switch given 0.3 is off, and the host hears 0, not 0.3).
    const auto& range = parameter->getNormalisableRange();
    const auto legal = range.snapToLegalValue (juce::jlimit (range.start, range.end, value));
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (legal));
    return true;
}

namespace
{
// An entry whose value is missing or not a finite number would reach its parameter as NaN,
// infinity or a default; it gets the parameter's current value instead, so the parameter keeps
// it. (Dropping the entry is not enough: the parameter state resets a parameter that the new
// state does not mention to its default.)
void replaceUnusableValues (juce::XmlElement& savedState, const juce::AudioProcessorValueTreeState& parameters)
{
    for (auto* child : savedState.getChildIterator())
    {
        if (parseFiniteNumber (child->getStringAttribute ("value")))
            continue;

        if (const auto* current = parameters.getRawParameterValue (child->getStringAttribute ("id")))
            child->setAttribute ("value", static_cast<double> (current->load()));
        else
            child->removeAttribute ("value");
    }
}
} // namespace

bool restoreParameterState (juce::AudioProcessorValueTreeState& state, const juce::XmlElement& savedState)
{
    // The tag test ignores letter case, as the framework's does (without its debug assertion on
    // a mismatch of case).
    if (! savedState.getTagName().equalsIgnoreCase (state.state.getType().toString()))
        return false;

    auto usable = savedState;
    replaceUnusableValues (usable, state);
    state.replaceState (juce::ValueTree::fromXml (usable));
    return true;
}
