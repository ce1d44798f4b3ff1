/*
 * Turns the text of a --set value into a normalised parameter value, and applies a list of such
 * assignments to a processor, each through the parameter's host-style setter.
 */
#include "ParameterText.h"

#include "ConsoleTool.h"
#include "processor/ParameterAccess.h"

std::optional<float> normalisedValueForText (juce::AudioProcessorParameter& parameter, const ParameterInfo& info,
                                             const juce::String& text, juce::String& error)
{
    // Surrounding spaces are dropped before any check, so " ON " reads as 1, but error messages
    // quote the text as given.
    const auto trimmed = text.trim();

    if (info.kind == ParameterKind::toggle)
    {
        const auto lower = trimmed.toLowerCase();
        if (lower == "1" || lower == "on" || lower == "true")
            return 1.0f;
        if (lower == "0" || lower == "off" || lower == "false")
            return 0.0f;
        error = juce::String (info.id) + ": expected on or off, 1 or 0: \"" + text + "\"";
        return std::nullopt;
    }

    if (info.kind == ParameterKind::choice)
    {
        // The digits must match exactly and the names may be in any case: "refresh" gives 1, while
        // "2" is an error.
        if (trimmed == "0" || trimmed.equalsIgnoreCase ("Stutter"))
            return 0.0f;
        if (trimmed == "1" || trimmed.equalsIgnoreCase ("Refresh"))
            return 1.0f;
        error = juce::String (info.id) + ": expected Stutter or Refresh, 0 or 1: \"" + text + "\"";
        return std::nullopt;
    }

    const auto number = parseFiniteNumber (trimmed);
    if (! number)
    {
        error = juce::String (info.id) + ": not a number: \"" + text + "\"";
        return std::nullopt;
    }

    // The value itself, not its plain encoding, which can decode one step beside it.
    if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (&parameter))
        return normalisedValueFor (*ranged, static_cast<float> (*number));

    // Only a parameter that is not ranged falls back to its own text parser.
    return parameter.getValueForText (trimmed);
}

void applyAssignments (QNRivetfallAudioProcessor& processor, const juce::StringArray& assignments)
{
    for (const auto& assignment : assignments)
    {
        if (! assignment.containsChar ('='))
            throw UsageError { "--set needs ID=VALUE: \"" + assignment + "\"" };

        // The ID ends at the first '=', so "ID=a=b" passes "a=b" on as the value, and "=5" gives
        // an empty ID, which is unknown.
        const auto id = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
        const auto index = parameterIndexOf (id);
        auto* parameter = processor.apvts.getParameter (id);
        // The ID must appear both in parameterTable and in the processor's state. The table row
        // supplies the kind that decides how the value is read.
        if (index < 0 || parameter == nullptr)
            throw UsageError { "unknown parameter ID \"" + id + "\"" };

        juce::String error;
        const auto value = normalisedValueForText (*parameter, parameterTable()[(size_t) index],
                                                   assignment.fromFirstOccurrenceOf ("=", false, false), error);
        // When this throws, the assignments before the bad one have already been applied.
        if (! value)
            throw UsageError { error };

        parameter->setValueNotifyingHost (*value);
    }
}
