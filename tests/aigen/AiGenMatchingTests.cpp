/*
 * Checks how the generator lower-cases and cleans a typed description, then how it finds, scores
 * and orders the keyword rows that the cleaned text names. The score of a row is (1 + 0.3 (n - 1))
 * × weight × n, where n counts its distinct keywords found in the text. scoreKeywords is checked
 * against that formula, and matchKeywords must give the same rows in the same order. The rows come
 * from the full table, from a small table built in one test, and from a long text naming every
 * keyword in the table.
 */
#include "AiGenTestSupport.h"
#include "aigen/AiGenGenerator.h"

#include <gtest/gtest.h>

#include <string>

using namespace aigentest;

namespace
{
struct NormaliseCase
{
    const char* typed;
    const char* normalised;
};

// Six marks become spaces; everything else stays as typed, only lower-cased.
const NormaliseCase normaliseCases[] = {
    { "Fast, Glitchy STUTTER!", "fast glitchy stutter" },
    { "  DRUM,   and    bass  ", "drum and bass" },
    { "a,b.c!d?e;f:g", "a b c d e f g" },
    { "...!!!", "" },
    { "", "" },
    { "\t \n", "" },
    { "Lo-Fi 'quoted' 8BIT & more", "lo-fi 'quoted' 8bit & more" },
    { "tab\tinside\nand line", "tab\tinside\nand line" },
    { "  spaces , around ; marks  ", "spaces around marks" },
};

struct MatchCase
{
    const char* description;
    std::vector<std::pair<RowLabel, int>> visits; // row, keywords of it that match
};

// Visit order in the full table: highest score first, equal scores in table order. A keyword
// matches anywhere in the description, inside longer words too.
const MatchCase matchCases[] = {
    { "Fast, glitchy STUTTER!",
      { { { "genre", 1 }, 1 }, { { "intensity", 6 }, 1 }, { { "speed", 3 }, 1 }, { { "speed", 36 }, 1 } } },
    { "DRUM,  and   bass", { { { "genre", 7 }, 1 } } },
    { "drum & bass", {} },
    { "drum\nand bass", {} },
    { "golden", { { { "texture", 1 }, 1 } } },
    { "LO-FI", { { { "tone", 10 }, 1 }, { { "tone", 43 }, 1 } } },
    { "lofi", {} },
    { "telephone", { { { "tone", 5 }, 2 } } },
    { "future trap", { { { "genre", 3 }, 2 }, { { "genre", 24 }, 1 } } },
    { "cathedral", { { { "tone", 21 }, 1 }, { { "tone", 17 }, 1 } } },
    { "microscopic", { { { "speed", 23 }, 2 }, { { "speed", 1 }, 1 }, { { "genre", 17 }, 1 } } },
    { "nothing", { { { "tone", 4 }, 1 }, { { "tone", 53 }, 1 } } },
    { "qwerty", {} },
};

// Built once, on the first call, as a function-local static; the later tests in this process reuse
// that same generator and its table.
AiGenGenerator& fullTableGenerator()
{
    static AiGenGenerator generator (nullptr, 1);
    return generator;
}
} // namespace

TEST (AiGenNormalise, LowerCasesReplacesMarksCollapsesSpacesAndTrims)
{
    // Both sides go through fromUTF8, so the check compares juce::String values, and a failure
    // prints the typed text.
    for (const auto& c : normaliseCases)
        EXPECT_EQ (AiGenGenerator::normaliseDescription (juce::String::fromUTF8 (c.typed)),
                   juce::String::fromUTF8 (c.normalised))
            << c.typed;
}

TEST (AiGenMatch, VisitsMatchedRowsByScore)
{
    auto& generator = fullTableGenerator();
    const auto& table = generator.getKeywordTable();

    for (const auto& c : matchCases)
    {
        // The text is normalised first, as a user's description would be, so the capitals and
        // marks in matchCases play their part.
        const auto scored = generator.scoreKeywords (AiGenGenerator::normaliseDescription (c.description));
        ASSERT_EQ (scored.size(), c.visits.size()) << c.description;

        for (size_t i = 0; i < scored.size(); ++i)
        {
            const auto& [label, matching] = c.visits[i];
            EXPECT_EQ (labelOf (table, scored[i].entry), label) << c.description << " visit " << i;

            const auto weight = scored[i].entry->weight;
            // With one matching keyword the score is just the weight; "telephone" finds two
            // keywords of tone 5, so it scores (1 + 0.3) × (weight × 2) = 2.6 × weight.
            const auto expectedScore = (1.0f + 0.3f * (float) (matching - 1)) * (weight * (float) matching);
            EXPECT_FLOAT_EQ (scored[i].score, expectedScore) << c.description << " visit " << i;
        }

        // matchKeywords must list the same entries as scoreKeywords, in the same order, without
        // the scores.
        const auto matched = generator.matchKeywords (AiGenGenerator::normaliseDescription (c.description));
        ASSERT_EQ (matched.size(), scored.size());
        for (size_t i = 0; i < matched.size(); ++i)
            EXPECT_EQ (matched[i], scored[i].entry);
    }
}

TEST (AiGenMatch, ScoresGrowWithEachFurtherKeywordAndTiesKeepTableOrder)
{
    // Rows of equal weight sit apart at indices 0, 2, 3 and 5, so a tie can only keep table order
    // if the sort holds it.
    std::vector<KeywordEntry> table;
    appendKeywordEntry (table, { "alpha", "beta" }, 2.0f, { { "mix", 1, 1, 1 } });
    appendKeywordEntry (table, { "gamma" }, 2.5f, { { "mix", 1, 1, 1 } });
    appendKeywordEntry (table, { "delta" }, 2.0f, { { "mix", 1, 1, 1 } });
    appendKeywordEntry (table, { "epsilon" }, 2.0f, { { "mix", 1, 1, 1 } });
    // With weight 1, three of these keywords score (1 + 0.6) × 3 = 4.8, four score 1.9 × 4 = 7.6,
    // and five score 2.2 × 5 = 11.
    appendKeywordEntry (table, { "one", "two", "three", "four", "five" }, 1.0f, { { "mix", 1, 1, 1 } });
    appendKeywordEntry (table, { "zeta" }, 2.0f, { { "mix", 1, 1, 1 } });
    const AiGenGenerator generator (nullptr, 1, table);
    // Subtracting this from an entry pointer gives its table index; that works because the entries
    // point into this one vector.
    const auto* first = generator.getKeywordTable().data();

    struct Case
    {
        const char* description;
        std::vector<std::pair<int, float>> visits; // table index, score
    };

    const Case cases[] = {
        // Two keywords at weight 2 (5.2) outrank one at 2.5.
        { "alpha beta gamma", { { 0, 5.2f }, { 1, 2.5f } } },
        // Equal scores keep table order whatever order the words come in.
        { "zeta epsilon delta", { { 2, 2.0f }, { 3, 2.0f }, { 5, 2.0f } } },
        // A keyword counts once however often it occurs.
        { "gamma gamma gamma", { { 1, 2.5f } } },
        { "one two three", { { 4, 4.8f } } },
        { "one two three four", { { 4, 7.6f } } },
        { "one two three four five", { { 4, 11.0f } } },
    };

    for (const auto& c : cases)
    {
        // These descriptions are already lower case and separated by spaces, so they are passed
        // without normalising.
        const auto scored = generator.scoreKeywords (c.description);
        ASSERT_EQ (scored.size(), c.visits.size()) << c.description;
        for (size_t i = 0; i < scored.size(); ++i)
        {
            EXPECT_EQ (scored[i].entry - first, c.visits[i].first) << c.description;
            // A tolerance is used because sums such as 1.3 × 4 are not exact in float.
            EXPECT_NEAR (scored[i].score, c.visits[i].second, 1e-5f) << c.description;
        }
    }
}

// A long pasted text naming every keyword, in capitals, many times over: every row matches with
// all of its keywords, each counted once.
TEST (AiGenMatch, ALongDescriptionNamingEveryKeywordMatchesEveryRowWithAllItsKeywords)
{
    auto& generator = fullTableGenerator();
    const auto& table = generator.getKeywordTable();

    std::string text;
    // The rows go in reverse and each keyword is in capitals, so a match cannot rest on order or
    // case; twenty repeats test that a keyword counts only once.
    for (int repeat = 0; repeat < 20; ++repeat)
        for (auto row = table.rbegin(); row != table.rend(); ++row)
            for (const auto& keyword : row->keywords)
                text += keyword.toUpperCase().toStdString() + ", ";
    ASSERT_GT (text.size(), 200000u);

    const auto normalised =
        AiGenGenerator::normaliseDescription (juce::String::fromUTF8 (text.data(), (int) text.size()));
    // The result has one list per table row, in table order, and each list must equal that row's
    // keyword list exactly, with no repeats.
    const auto found = generator.findKeywords (normalised);
    ASSERT_EQ (found.size(), table.size());
    for (size_t row = 0; row < table.size(); ++row)
        EXPECT_EQ (found[row], table[row].keywords) << labelOf (table, &table[row]);

    const auto scored = generator.scoreKeywords (normalised);
    ASSERT_EQ (scored.size(), table.size());
    for (const auto& s : scored)
    {
        // Every keyword of the row is found, so n is the full size of its keyword list.
        const auto n = (float) s.entry->keywords.size();
        EXPECT_FLOAT_EQ (s.score, (1.0f + 0.3f * (n - 1.0f)) * (s.entry->weight * n)) << labelOf (table, s.entry);
    }
}
