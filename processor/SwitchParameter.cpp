/*
 * Keeps the switch's state as an atomic 0 or 1 and maps texts to and from it, with 0.5 as the line
 * between off and on.
 */
#include "processor/SwitchParameter.h"

#include <cmath>

SwitchParameter::SwitchParameter (const juce::ParameterID& parameterId, const juce::String& parameterName,
                                  bool defaultOn)
    : RangedAudioParameter (parameterId, parameterName), value (defaultOn ? 1.0f : 0.0f),
      defaultValue (defaultOn ? 1.0f : 0.0f)
{
}

float SwitchParameter::getValue() const
{
    return value.load (std::memory_order_relaxed);
}

void SwitchParameter::setValue (float newValue)
{
    // A host's 0.79 stores 1 and its 0.49 stores 0.
    if (std::isfinite (newValue))
        value.store (newValue >= 0.5f ? 1.0f : 0.0f, std::memory_order_relaxed);
}

float SwitchParameter::getDefaultValue() const
{
    return defaultValue;
}

int SwitchParameter::getNumSteps() const
{
    return 2;
}

bool SwitchParameter::isDiscrete() const
{
    return true;
}

bool SwitchParameter::isBoolean() const
{
    return true;
}

juce::String SwitchParameter::getText (float normalisedValue, int) const
{
    return normalisedValue >= 0.5f ? TRANS ("On") : TRANS ("Off");
}

float SwitchParameter::getValueForText (const juce::String& text) const
{
    const auto lower = text.trim().toLowerCase();

    for (const auto* on : { "on", "yes", "true" })
        if (lower == TRANS (on))
            return 1.0f;

    for (const auto* off : { "off", "no", "false" })
        if (lower == TRANS (off))
            return 0.0f;

    // Text that matches no word falls back to its number: "2" or "-1" is on, while "0" or a word
    // with no leading digits is off.
    return lower.getIntValue() != 0 ? 1.0f : 0.0f;
}
