#pragma once

#include "aigen/KeywordMatcher.h"
#include "aigen/KeywordTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <random>
#include <vector>

// Turns a typed sound description into parameter values: the description is matched against
// the keyword table, each range of the matched rows is kept with its own chance, the kept
// ranges are averaged per parameter and one value is drawn in each average. The result passes
// between generating and applying as preset text: one "id=value\n" line per parameter, in ID
// order, each value with two decimals.
//
// Threads. Construction, the table and the static text helpers may be used anywhere; the table
// never changes after construction. generatePreset and applyGeneratedPreset may run on any
// thread, a worker included, but only one call at a time per generator: both belong to one
// generation and generatePreset advances the generator's one random sequence. Applying sets
// parameters with host notification, so every listener of those parameters runs on the calling
// thread. The parameter state must outlive the generator.
class AiGenGenerator
{
public:
    struct ScoredEntry
    {
        const KeywordEntry* entry;
        float score;
    };

    // The full keyword table. seed starts the random sequence (the popup seeds from the random
    // device once; tests and tools choose). parameterState may be null: applying then sets
    // nothing and reports nothing.
    AiGenGenerator (juce::AudioProcessorValueTreeState* parameterState, std::uint32_t seed);
    AiGenGenerator (juce::AudioProcessorValueTreeState* parameterState, std::uint32_t seed,
                    std::vector<KeywordEntry> table);

    const std::vector<KeywordEntry>& getKeywordTable() const noexcept { return keywordTable; }

    // The preset text for a description; empty when no keyword occurs in it.
    juce::String generatePreset (const juce::String& description);

    struct Application
    {
        // The count and one "id = value" line per parameter set, or why none was (one of the two
        // texts below; empty without a parameter state). For the user: what happened is
        // numApplied.
        juce::String report;
        int numApplied = 0;
    };

    // Sets every parameter the preset text names. A parameter with a range twin gets the same
    // value in its twin (the report names only the parameter), so the module holds the value
    // instead of gliding back to the twin's old value.
    Application applyGeneratedPreset (const juce::String& presetText);

    static inline const juce::String nothingRecognised { "No keywords recognized. Parameters unchanged." };
    static inline const juce::String nothingApplied { "No valid parameters found to apply" };

    // Lower case (Unicode's simple mapping, whatever the process's locale); , . ! ? ; : become
    // spaces; runs of spaces become one; trimmed of ASCII white space (space, tab, line feed,
    // vertical tab, form feed, carriage return). One pass over the text. Ill-formed UTF-8 in the
    // string's bytes is read as U+FFFD, one per ill-formed part (text/Utf8Text.h), and the rest
    // is kept: no keyword holds that character, so none matches across it, and a keyword wholly
    // before or after it matches as anywhere else.
    static juce::String normaliseDescription (const juce::String& description);

    // For each row of the table, in table order, the keywords of it that occur anywhere in the
    // normalised description (none for a row that does not match), compared exactly: the
    // description is lower case, and so are the keywords. One pass over the description.
    std::vector<juce::StringArray> findKeywords (const juce::String& normalisedDescription) const;

    // The matched rows with their scores, highest first; equal scores keep table order. A row
    // matches when one of its keywords occurs anywhere in the normalised description.
    std::vector<ScoredEntry> scoreKeywords (const juce::String& normalisedDescription) const;
    std::vector<const KeywordEntry*> matchKeywords (const juce::String& normalisedDescription) const;

    // The trimmed non-empty lines that hold "=", each ended by "\n", the whole trimmed.
    static juce::String filterPresetLines (const juce::String& presetText);

    // A value as the preset text and the report write it: fixed, two decimals.
    static juce::String formatValue (float value);

private:
    // Whether each keyword of the table, row by row, occurs in the normalised description.
    std::vector<bool> findTableKeywords (const juce::String& normalisedDescription) const;
    juce::String buildPreset (const std::vector<const KeywordEntry*>& matched);
    float nextUnit();
    float randomInRange (float min, float max);
    bool setParameterValue (const juce::String& paramID, float value);

    juce::AudioProcessorValueTreeState* state;
    std::vector<KeywordEntry> keywordTable;
    KeywordMatcher matcher; // the table's keywords, row by row, lower-cased
    std::mt19937 rng;
};
