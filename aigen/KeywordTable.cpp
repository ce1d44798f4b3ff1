/*
 * Builds the description table. Each function listed in keywordGroups appends its rows through
 * appendKeywordEntry, which copies the keywords and adds the ranges in the order written.
 */
#include "aigen/KeywordTable.h"

KeywordEntry::KeywordEntry (juce::StringArray keywordList, float entryWeight)
    : keywords (std::move (keywordList)), weight (entryWeight)
{
}

void KeywordEntry::addRange (const juce::String& paramID, float min, float max, float probability)
{
    ranges.push_back ({ paramID, min, max, probability });
}

void appendKeywordEntry (std::vector<KeywordEntry>& table, const juce::StringArray& keywords, float weight,
                         std::initializer_list<ParamRange> ranges)
{
    KeywordEntry entry (keywords, weight);
    for (const auto& range : ranges)
        entry.addRange (range.paramID, range.min, range.max, range.probability);
    table.push_back (std::move (entry));
}

std::vector<KeywordEntry> makeKeywordTable()
{
    std::vector<KeywordEntry> table;
    // This is capacity only: a table with more rows still builds, and the vector simply regrows.
    table.reserve (288);
    for (const auto& group : keywordGroups)
        group.addRows (table);
    return table;
}
