#include "aigen/AiGenGenerator.h"

#include "aigen/UnicodeLowerCase.h"
#include "parameters/Parameters.h"
#include "processor/ParameterAccess.h"
#include "text/Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <string>

namespace
{
// What trimming removes: white space as every locale has it, so the normalised text does not
// change with the host's locale.
constexpr const char* asciiWhitespace = " \t\n\v\f\r";

bool isSentenceMark (juce::juce_wchar c) noexcept
{
    return c == ',' || c == '.' || c == '!' || c == '?' || c == ';' || c == ':';
}

// The table's keywords, row by row, lower-cased as descriptions are: a table written with
// capitals still matches whatever case the user types.
std::vector<std::string> lowerCaseKeywords (const std::vector<KeywordEntry>& table)
{
    std::vector<std::string> words;
    for (const auto& entry : table)
    {
        for (const auto& keyword : entry.keywords)
        {
            std::string word;
            const auto* end = keyword.toRawUTF8() + std::strlen (keyword.toRawUTF8());
            for (const auto* p = keyword.toRawUTF8(); p != end;)
                Utf8Text::append (word, toSimpleLowerCase (Utf8Text::readCharacter (p, end)));
            words.push_back (std::move (word));
        }
    }
    return words;
}
} // namespace

AiGenGenerator::AiGenGenerator (juce::AudioProcessorValueTreeState* parameterState, std::uint32_t seed)
    : AiGenGenerator (parameterState, seed, makeKeywordTable())
{
}

AiGenGenerator::AiGenGenerator (juce::AudioProcessorValueTreeState* parameterState, std::uint32_t seed,
                                std::vector<KeywordEntry> table)
    : state (parameterState), keywordTable (std::move (table)), matcher (lowerCaseKeywords (keywordTable)), rng (seed)
{
}

juce::String AiGenGenerator::generatePreset (const juce::String& description)
{
    const auto matched = matchKeywords (normaliseDescription (description));
    return matched.empty() ? juce::String() : buildPreset (matched);
}

juce::String AiGenGenerator::normaliseDescription (const juce::String& description)
{
    // One pass, so a pasted text of any length costs time in proportion to it. The bytes are
    // read strictly: a juce::String made from bytes that were never checked may hold ill-formed
    // UTF-8, which the framework's reading would turn into other characters or into the end of
    // the text; here each ill-formed part is one U+FFFD and the rest is kept. (The framework's
    // byte count stops at the first byte it reads as U+0000, so the end is the terminating zero.)
    const auto* bytes = description.toRawUTF8();
    const auto* end = bytes + std::strlen (bytes);
    std::string text;
    text.reserve (static_cast<size_t> (end - bytes));

    for (const auto* p = bytes; p != end;)
    {
        auto c = toSimpleLowerCase (Utf8Text::readCharacter (p, end));
        if (isSentenceMark (c))
            c = ' ';

        // A run of spaces becomes one.
        if (c == ' ' && ! text.empty() && text.back() == ' ')
            continue;

        Utf8Text::append (text, c);
    }

    const auto first = text.find_first_not_of (asciiWhitespace);
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of (asciiWhitespace);
    return juce::String::fromUTF8 (text.data() + first, static_cast<int> (last + 1 - first));
}

std::vector<bool> AiGenGenerator::findTableKeywords (const juce::String& normalisedDescription) const
{
    const auto* text = normalisedDescription.toRawUTF8();
    return matcher.find (text, normalisedDescription.getNumBytesAsUTF8());
}

std::vector<juce::StringArray> AiGenGenerator::findKeywords (const juce::String& normalisedDescription) const
{
    const auto found = findTableKeywords (normalisedDescription);
    std::vector<juce::StringArray> perRow (keywordTable.size());

    size_t word = 0;
    for (size_t row = 0; row < keywordTable.size(); ++row)
        for (const auto& keyword : keywordTable[row].keywords)
            if (found[word++])
                perRow[row].add (keyword);

    return perRow;
}

std::vector<AiGenGenerator::ScoredEntry> AiGenGenerator::scoreKeywords (const juce::String& normalisedDescription) const
{
    const auto found = findTableKeywords (normalisedDescription);
    std::vector<ScoredEntry> scored;

    size_t word = 0;
    for (const auto& entry : keywordTable)
    {
        int matches = 0;
        float weightSum = 0.0f;
        for (int k = 0; k < entry.keywords.size(); ++k)
        {
            if (found[word++])
            {
                ++matches;
                weightSum += entry.weight;
            }
        }

        // Each further matching keyword adds 0.3 to the multiplier, so a row named twice in a
        // description outranks a heavier row named once.
        if (matches > 0)
            scored.push_back ({ &entry, (1.0f + 0.3f * static_cast<float> (matches - 1)) * weightSum });
    }

    std::stable_sort (scored.begin(), scored.end(),
                      [] (const ScoredEntry& a, const ScoredEntry& b) { return a.score > b.score; });
    return scored;
}

std::vector<const KeywordEntry*> AiGenGenerator::matchKeywords (const juce::String& normalisedDescription) const
{
    std::vector<const KeywordEntry*> matched;
    for (const auto& scored : scoreKeywords (normalisedDescription))
        matched.push_back (scored.entry);
    return matched;
}

juce::String AiGenGenerator::buildPreset (const std::vector<const KeywordEntry*>& matched)
{
    // Ordered by ID, so the lines and the per-parameter draws come in one fixed order.
    std::map<juce::String, std::vector<std::pair<float, float>>> kept;

    // One draw per range, kept or not, so the sequence does not depend on which ranges survive.
    for (const auto* entry : matched)
        for (const auto& range : entry->ranges)
            if (range.probability >= nextUnit())
                kept[range.paramID].emplace_back (range.min, range.max);

    juce::String preset;
    for (const auto& [paramID, proposals] : kept)
    {
        auto min = proposals.front().first;
        auto max = proposals.front().second;

        if (proposals.size() > 1)
        {
            float minSum = 0.0f;
            float maxSum = 0.0f;
            for (const auto& [proposedMin, proposedMax] : proposals)
            {
                minSum += proposedMin;
                maxSum += proposedMax;
            }
            const auto count = static_cast<float> (proposals.size());
            min = minSum / count;
            max = maxSum / count;
        }

        preset << paramID << "=" << formatValue (randomInRange (min, max)) << "\n";
    }

    return preset;
}

float AiGenGenerator::nextUnit()
{
    // The top 24 bits of one 32-bit output: every value is exact in a float and 1 is never reached.
    return static_cast<float> (static_cast<std::uint32_t> (rng()) >> 8) * (1.0f / 16777216.0f);
}

float AiGenGenerator::randomInRange (float min, float max)
{
    return nextUnit() * (max - min) + min;
}

juce::String AiGenGenerator::filterPresetLines (const juce::String& presetText)
{
    juce::String cleaned;
    for (const auto& line : juce::StringArray::fromLines (presetText.trim()))
    {
        const auto trimmed = line.trim();
        if (trimmed.isNotEmpty() && trimmed.contains ("="))
            cleaned << trimmed << "\n";
    }
    return cleaned.trim();
}

AiGenGenerator::Application AiGenGenerator::applyGeneratedPreset (const juce::String& presetText)
{
    if (state == nullptr)
        return {};

    const auto cleaned = filterPresetLines (presetText);
    if (cleaned.isEmpty())
        return { nothingRecognised, 0 };

    int applied = 0;
    juce::String reportLines;

    for (const auto& line : juce::StringArray::fromLines (cleaned))
    {
        if (! line.contains ("="))
            continue;

        const auto paramID = line.upToFirstOccurrenceOf ("=", false, false).trim();
        const auto number = parseFiniteNumber (line.fromFirstOccurrenceOf ("=", false, false));
        if (! number.has_value())
            continue;

        // The report shows the value as written, before the parameter clamps or snaps it.
        const auto value = static_cast<float> (*number);
        if (setParameterValue (paramID, value))
        {
            reportLines << paramID << " = " << formatValue (value) << "\n";
            ++applied;
        }
    }

    if (applied == 0)
        return { nothingApplied, 0 };

    return { juce::String (applied) + " parameters applied:\n" + reportLines, applied };
}

bool AiGenGenerator::setParameterValue (const juce::String& paramID, float value)
{
    if (state == nullptr || ! setParameterInUnits (*state, paramID, value))
        return false;

    // A generated value is a value without a glide, as a typed one is: its range end goes to the
    // same place, or the module would sweep from the new value back to the old range end.
    if (const auto twin = rangeTwinIdOf (paramID); twin.isNotEmpty())
        setParameterInUnits (*state, twin, value);

    return true;
}

juce::String AiGenGenerator::formatValue (float value)
{
    // Independent of the C locale, so a host's decimal comma never reaches the preset text.
    char text[64];
    const auto [end, error] = std::to_chars (text, text + sizeof (text), value, std::chars_format::fixed, 2);
    if (error != std::errc())
        return {};
    return juce::String (text, static_cast<size_t> (end - text));
}
