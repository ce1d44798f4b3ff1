#include "editor/MainPageTexts.h"

#include "editor/widgets/ValueText.h"

#include <array>
#include <cmath>

juce::String getNoteDivisionName (float value)
{
    static constexpr std::array<const char*, numNoteDivisions> names {
        "1/128 T", "1/128",  "1/128 D", "1/64 T", "1/64",  "1/64 D", "1/32 T", "1/32",
        "1/32 D",  "1/16 T", "1/16",    "1/16 D", "1/8 T", "1/8",    "1/8 D",  "1/4 T",
        "1/4",     "1/4 D",  "1/2 T",   "1/2",    "1/2 D", "1 BAR",  "2 BARS"
    };

    // Limited before the cut, which gives the same index and keeps the cast defined; a value
    // that is not a number reads as the first division.
    const auto limited = std::isnan (value) ? 0.0f : juce::jlimit (0.0f, (float) (numNoteDivisions - 1), value);
    return names[(size_t) (int) limited];
}

juce::String freeTimeText (float milliseconds)
{
    if (milliseconds >= 1000.0f)
        return juce::String (milliseconds / 1000.0f, 2) + " s";

    return juce::String (milliseconds) + " ms";
}

juce::String gainValueText (float decibels)
{
    return decibels < -60.0f ? juce::String ("-inf dB") : formatValue (decibels) + " dB";
}

juce::String slotValueText (float value, const juce::String& unitSuffix, bool floorIsStrict)
{
    if (floorIsStrict && unitSuffix == " dB")
        return gainValueText (value);

    return formatValueWithUnit (value, unitSuffix);
}

juce::String freezeMessageText (double seconds)
{
    // Split after rounding to the hundredths shown, so 59.999 s reads 1:00.00, not 0:60.00.
    const auto hundredths = std::llround (seconds * 100.0);
    const auto minutes = hundredths / 6000;
    const auto rest = (double) (hundredths - minutes * 6000) / 100.0;
    return "Frozen! Start Time Saved: " + juce::String (minutes) + ":" + juce::String (rest, 2).paddedLeft ('0', 5);
}
