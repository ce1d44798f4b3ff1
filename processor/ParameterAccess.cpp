#include "processor/ParameterAccess.h"

#include "processor/PresetSelection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <vector>

std::optional<double> parseFiniteNumber (const juce::String& text)
{
    // from_chars reads the C locale's number form whatever locale the host process has set, so
    // a state saved under one locale reads the same under a decimal-comma one (strtod would
    // stop at the point there and refuse every value).
    auto utf8 = text.trim().toStdString();
    if (utf8.size() > 1 && utf8.front() == '+' && utf8[1] != '-' && utf8[1] != '+')
        utf8.erase (0, 1);

    double value = 0.0;
    const auto* const end = utf8.data() + utf8.size();
    const auto [stop, error] = std::from_chars (utf8.data(), end, value);
    if (utf8.empty() || stop != end)
        return std::nullopt;

    // A number too small for a double reads as zero, as it always did; one too large is refused.
    if (error == std::errc::result_out_of_range)
    {
        const auto exponent = utf8.find_first_of ("eE");
        if (exponent == std::string::npos || exponent + 1 >= utf8.size() || utf8[exponent + 1] != '-')
            return std::nullopt;
        value = 0.0;
    }
    else if (error != std::errc() || ! std::isfinite (value))
    {
        return std::nullopt;
    }

    return value;
}

float heldValueOf (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

float legalValueOf (const juce::RangedAudioParameter& parameter, float value)
{
    const auto& range = parameter.getNormalisableRange();
    return range.snapToLegalValue (juce::jlimit (range.start, range.end, value));
}

bool holdsValue (const juce::RangedAudioParameter& parameter, float value, float normalised)
{
    return parameter.getValue() == normalised || heldValueOf (parameter) == legalValueOf (parameter, value);
}

float normalisedValueFor (const juce::RangedAudioParameter& parameter, float value)
{
    // Snapped to the parameter's grid first, so the host is told the value the parameter takes
    // (a switch given 0.3 is off, and the host hears 0, not 0.3).
    const auto target = legalValueOf (parameter, value);

    // A parameter set to n stores its decoding and reports that encoded again (the framework's
    // float parameter keeps its value in its own units), which is decoded once more when read.
    const auto heldAfterSetting = [&parameter] (float normalised)
    { return parameter.convertFrom0to1 (parameter.convertTo0to1 (parameter.convertFrom0to1 (normalised))); };

    const auto encoded = parameter.convertTo0to1 (target);
    auto best = encoded;
    auto bestDistance = std::abs (heldAfterSetting (encoded) - target);

    // Over every float of the logarithmic ranges here, the value is found within four steps of
    // its encoding where it is not the encoding itself; sixteen leave a margin for other maths
    // libraries.
    constexpr int stepsEachWay = 16;
    auto below = encoded;
    auto above = encoded;

    for (int step = 0; step < stepsEachWay && bestDistance > 0.0f; ++step)
    {
        below = std::nextafter (below, 0.0f);
        above = std::nextafter (above, 1.0f);

        for (const auto candidate : { below, above })
        {
            const auto distance = std::abs (heldAfterSetting (candidate) - target);
            if (distance < bestDistance)
            {
                best = candidate;
                bestDistance = distance;
            }
        }
    }

    return best;
}

bool setParameterInUnits (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
{
    auto* parameter = state.getParameter (id);
    if (parameter == nullptr || ! std::isfinite (value))
        return false;

    parameter->setValueNotifyingHost (normalisedValueFor (*parameter, value));
    return true;
}

namespace
{
// An element keeps the first of any attributes that share a name. The parser keeps them all; an
// attribute read from the element and a value tree made from it give the first, but the XML
// written from that tree gives the last, so a saved state would say something other than what
// was restored.
void dropRepeatedAttributes (juce::XmlElement& element)
{
    std::vector<std::pair<juce::String, juce::String>> attributes;
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto& name = element.getAttributeName (i);
        if (std::none_of (attributes.begin(), attributes.end(), [&] (const auto& a) { return a.first == name; }))
            attributes.emplace_back (name, element.getAttributeValue (i));
    }

    if ((int) attributes.size() != element.getNumAttributes())
    {
        element.removeAllAttributes();
        for (const auto& [name, value] : attributes)
            element.setAttribute (name, value);
    }

    for (auto* child : element.getChildIterator())
        dropRepeatedAttributes (*child);
}

// Makes a saved state complete before it replaces the parameter state. The framework's parameter
// state keeps a parameter that the new state leaves out at its current value but lists it without
// a value, so the next saved state would lose that value; and an entry whose value is missing or
// not a finite number would reach its parameter as its default, NaN or infinity. So every
// parameter's entry is reduced to its ID and a value: the number read, limited to the
// parameter's range (so the framework never reads the text itself: its reader overflows an int
// on an exponent of many digits), or the parameter's current value when there is no usable
// number or no entry. A parameter listed more than once keeps its first entry only: the
// framework would take the last entry's value and bind the parameter to that entry, leaving the
// first in the state unbound, so a later change would be saved beside a stale first entry.
// Entries for IDs the parameter state does not know are kept as they are, so a state from a
// newer build survives a round trip here.
void completeState (juce::XmlElement& savedState, const juce::AudioProcessorValueTreeState& parameters)
{
    savedState.setTagName (parameters.state.getType().toString());
    dropRepeatedAttributes (savedState);

    // The preset box's entry travels on the root but is no parameter: the parameter state, and
    // so every preset file saved from it, never holds it.
    PresetSelection::removeFrom (savedState);
    std::set<juce::String> mentioned;
    std::vector<juce::XmlElement*> repeated;

    for (auto* child : savedState.getChildIterator())
    {
        const auto id = child->getStringAttribute ("id");
        const auto* parameter = parameters.getParameter (id);
        if (parameter == nullptr)
            continue;

        if (! mentioned.insert (id).second)
        {
            repeated.push_back (child);
            continue;
        }

        const auto& range = parameter->getNormalisableRange();
        const auto value = parseFiniteNumber (child->getStringAttribute ("value"));
        child->setTagName ("PARAM");
        child->deleteAllChildElements();
        child->removeAllAttributes();
        child->setAttribute ("id", id);
        child->setAttribute ("value", value ? juce::jlimit ((double) range.start, (double) range.end, *value)
                                            : static_cast<double> (parameters.getRawParameterValue (id)->load()));
    }

    for (auto* child : repeated)
        savedState.removeChildElement (child, true);

    for (auto* parameter : parameters.processor.getParameters())
    {
        const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || mentioned.count (ranged->getParameterID()) > 0)
            continue;

        auto* entry = savedState.createNewChildElement ("PARAM");
        entry->setAttribute ("id", ranged->getParameterID());
        entry->setAttribute ("value",
                             static_cast<double> (parameters.getRawParameterValue (ranged->getParameterID())->load()));
    }
}

// The framework moves each parameter to its entry's value through the range's plain encoding,
// which can land one step beside a value that the parameter held when the state was saved. Such
// a parameter is moved again, to the normalised value that holds the entry's value exactly.
void takeExactValues (juce::AudioProcessorValueTreeState& parameters, const juce::XmlElement& completeState)
{
    for (const auto* entry : completeState.getChildIterator())
    {
        auto* parameter = parameters.getParameter (entry->getStringAttribute ("id"));
        if (parameter == nullptr)
            continue;

        const auto wanted = legalValueOf (*parameter, (float) entry->getDoubleAttribute ("value"));
        if (heldValueOf (*parameter) != wanted)
            parameter->setValueNotifyingHost (normalisedValueFor (*parameter, wanted));
    }
}

// After a restore, the parameter state's entries hold exactly the values their parameters took
// (clamped into range, snapped to their grids, switches at 0 or 1). The framework rewrites an
// entry only for a parameter whose value changed, so a restore that found a parameter already at
// the value an entry snaps to would save that entry's number again, and another instance
// restoring it would save the snapped value: a saved state would not restore to itself.
void storeTakenValues (juce::AudioProcessorValueTreeState& parameters)
{
    for (auto entry : parameters.state)
    {
        const auto* taken = parameters.getRawParameterValue (entry.getProperty ("id").toString());
        if (taken != nullptr && (! entry.hasProperty ("value") || (float) entry.getProperty ("value") != taken->load()))
            entry.setProperty ("value", static_cast<double> (taken->load()), nullptr);
    }
}
} // namespace

bool restoreParameterState (juce::AudioProcessorValueTreeState& state, const juce::XmlElement& savedState)
{
    // The tag test ignores letter case, as the framework's does (without its debug assertion on
    // a mismatch of case).
    if (! savedState.getTagName().equalsIgnoreCase (state.state.getType().toString()))
        return false;

    auto complete = savedState;
    completeState (complete, state);
    state.replaceState (juce::ValueTree::fromXml (complete));
    takeExactValues (state, complete);
    storeTakenValues (state);
    return true;
}
