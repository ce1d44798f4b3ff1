#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// One proposal of a keyword entry: a range for one parameter, in the parameter's own units,
// taking part in a generation with the given chance. min == max proposes a single value. A
// proposal may lie outside the parameter's range; it is clamped when applied.
struct ParamRange
{
    juce::String paramID;
    float min = 0.0f;
    float max = 0.0f;
    float probability = 1.0f; // above 0, at most 1
};

// One row of the description table: lower-case keywords (a keyword may hold spaces or a hyphen,
// never , . ! ? ; or :), the ranges the row proposes in the order they were added, and the
// weight that orders matched rows.
struct KeywordEntry
{
    KeywordEntry (juce::StringArray keywordList, float entryWeight);

    void addRange (const juce::String& paramID, float min, float max, float probability);

    juce::StringArray keywords;
    std::vector<ParamRange> ranges;
    float weight;
};

// Builds one entry from its keywords, weight and ranges (added one by one, in order) and
// appends it to the table.
void appendKeywordEntry (std::vector<KeywordEntry>& table, const juce::StringArray& keywords, float weight,
                         std::initializer_list<ParamRange> ranges);

// The five groups of the table; each appends its rows in order.
void addSpeedKeywords (std::vector<KeywordEntry>& table);     // pace and duration: the six timing parameters
void addToneKeywords (std::vector<KeywordEntry>& table);      // effects, colours and physical images
void addIntensityKeywords (std::vector<KeywordEntry>& table); // strength and mood: a slice length and modules
void addGenreKeywords (std::vector<KeywordEntry>& table);     // music styles: their timing and modules
void addTextureKeywords (std::vector<KeywordEntry>& table);   // materials and surfaces: three modules each

struct KeywordGroup
{
    const char* name;
    void (*addRows) (std::vector<KeywordEntry>&);
};

// The groups in table order.
inline constexpr std::array<KeywordGroup, 5> keywordGroups { { { "speed", addSpeedKeywords },
                                                               { "tone", addToneKeywords },
                                                               { "intensity", addIntensityKeywords },
                                                               { "genre", addGenreKeywords },
                                                               { "texture", addTextureKeywords } } };

// The whole table: every group's rows, groups in order.
std::vector<KeywordEntry> makeKeywordTable();
