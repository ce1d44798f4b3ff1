/*
 * Renders control values as two-decimal text with units and reads typed text back into a value.
 * parseTypedValue strips unit names, reads the leading number, then rescales it for kHz or
 * seconds.
 */
#include "editor/widgets/ValueText.h"

#include "processor/ParameterAccess.h"

#include <cmath>

juce::String formatValue (float value)
{
    // Anything that rounds to zero at two decimals reads 0.00 whatever its sign, e.g. -0.003.
    if (std::abs (value) < 0.005f)
        return "0.00";

    return juce::String (value, 2);
}

juce::String formatValueWithUnit (float value, const juce::String& unitSuffix)
{
    if (unitSuffix == " dB" && value <= -60.0f)
        return "-inf" + unitSuffix;

    // Example: 1500 ms reads 1.50 s; 2500 Hz likewise reads 2.50 kHz below.
    if (unitSuffix == " ms" && value >= 1000.0f)
        return formatValue (value / 1000.0f) + " s";

    if (unitSuffix == " Hz" && value >= 1000.0f)
        return formatValue (value / 1000.0f) + " kHz";

    return formatValue (value) + unitSuffix;
}

namespace
{
// The number the text starts with, as the framework reads one; nothing when it starts with
// none or with one that is not finite (the framework's reader takes "nan" and "inf" too).
std::optional<double> leadingFiniteNumber (const juce::String& text)
{
    auto end = text.getCharPointer();
    // Only how far end advances matters; the returned number is unused.
    juce::CharacterFunctions::readDoubleValue (end);

    const auto numberText = juce::String (text.getCharPointer(), end);
    return parseFiniteNumber (numberText);
}
} // namespace

std::optional<double> parseTypedValue (const juce::String& text, const juce::String& unitSuffix)
{
    auto typed = text.trim();

    if (unitSuffix == " dB" && (typed.equalsIgnoreCase ("-inf") || typed.equalsIgnoreCase ("-inf db")))
        return -60.1;

    const auto inKilohertz = typed.containsIgnoreCase ("khz");
    // Both tests read the whole text, so "2kHz" on any control reads 2000.
    const auto inSeconds = typed.containsIgnoreCase ("s") && ! typed.containsIgnoreCase ("ms");

    for (const auto* unit : { " %", " dB", " ms", " Hz", " kHz", " s" })
        typed = typed.replace (unit, "");

    auto value = leadingFiniteNumber (typed.trim());
    if (! value)
        return std::nullopt;

    if (inKilohertz || (inSeconds && unitSuffix == " ms"))
        *value *= 1000.0;

    // A finite number can overflow to infinity in the multiply above.
    if (! std::isfinite (*value))
        return std::nullopt;

    return value;
}
