/*
 * Holds the table built by makeKeywordTable to fixed figures and to the shape that each group's
 * rows must take. The fixture builds the table once per suite and files pointers to its rows under
 * group names using tableLabels, so a test reaches a row by group name and 1-based number. The
 * tests check group order and sizes, per-group totals, the rows written out in full below, rules
 * every row must keep against parameterTable, and one form per group. These forms are the speed
 * timing forms, the tone module blocks, and the length, timing and setting-and-mix pairs of
 * intensity, genre and texture, whose pair chances pairProbabilities returns for further checks.
 */
#include "AiGenTestSupport.h"
#include "aigen/KeywordTable.h"
#include "processor/Parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

using namespace aigentest;

namespace
{
// One expected range of a row: the parameter ID, its min and max bounds and the chance of its
// being kept, all compared exactly with the table's values.
struct GivenRange
{
    const char* id;
    float min, max, probability;
};

// A row found by group name and 1-based number within that group, with its weight, its keywords in
// order and its ranges in order. FullyGivenRowsAreAsWritten demands that each of these match
// exactly.
struct GivenRow
{
    const char* group;
    int row;
    float weight;
    std::vector<const char*> keywords;
    std::vector<GivenRange> ranges;
};

// The rows whose weights and ranges are fixed, written out independently of the table sources.
const std::vector<GivenRow> givenRows {
    { "speed",
      1,
      2.5f,
      { "instant", "micro", "tiny", "minuscule", "ultra fast" },
      { { "stutterTimeFree", 1, 10, 1 },
        { "stutterTimeBpm", 0, 2, 1 },
        { "refreshTimeFree", 5, 25, 1 },
        { "refreshTimeBpm", 3, 5, 1 } } },
    { "speed",
      13,
      1.5f,
      { "rhythmic", "beat", "synced", "musical", "tempo", "groove", "metric", "quantized" },
      { { "stutterSync", 1, 1, 1 },
        { "refreshSync", 1, 1, 1 },
        { "stutterTimeBpm", 10, 16, 1 },
        { "refreshTimeBpm", 14, 18, 1 } } },
    { "speed",
      14,
      1.4f,
      { "triplet", "triplets", "swing", "shuffled", "jazzy" },
      { { "stutterSync", 1, 1, 1 },
        { "refreshSync", 1, 1, 1 },
        { "stutterTimeBpm", 0, 0, 0.3f },
        { "stutterTimeBpm", 3, 3, 0.3f },
        { "stutterTimeBpm", 6, 6, 0.4f },
        { "stutterTimeBpm", 9, 9, 1 },
        { "stutterTimeBpm", 12, 12, 1 },
        { "stutterTimeBpm", 15, 15, 0.8f },
        { "stutterTimeBpm", 18, 18, 0.6f } } },
    { "speed",
      19,
      1.4f,
      { "erratic", "random", "chaotic", "irregular", "unpredictable", "wild" },
      { { "stutterTimeFree", 10, 500, 1 },
        { "refreshTimeFree", 25, 1000, 1 },
        { "stutterTimeBpm", 0, 22, 1 },
        { "refreshTimeBpm", 3, 22, 1 } } },
    { "speed",
      32,
      1.3f,
      { "cross rhythm", "cross-rhythm", "conflicting", "opposing" },
      { { "stutterSync", 1, 1, 1 },
        { "refreshSync", 1, 1, 1 },
        { "stutterTimeBpm", 0, 0, 0.3f },
        { "stutterTimeBpm", 3, 3, 0.3f },
        { "stutterTimeBpm", 6, 6, 0.4f },
        { "refreshTimeBpm", 1, 1, 0.3f },
        { "refreshTimeBpm", 4, 4, 0.3f },
        { "refreshTimeBpm", 7, 7, 0.4f } } },
    { "speed",
      44,
      1.2f,
      { "fibonacci", "golden ratio", "mathematical", "sequence", "spiral" },
      { { "stutterSync", 1, 1, 1 },
        { "refreshSync", 1, 1, 1 },
        { "stutterTimeBpm", 1, 1, 0.1f },
        { "stutterTimeBpm", 4, 4, 0.1f },
        { "stutterTimeBpm", 7, 7, 0.2f },
        { "stutterTimeBpm", 10, 10, 0.3f },
        { "stutterTimeBpm", 13, 13, 0.5f },
        { "stutterTimeBpm", 16, 16, 0.8f } } },
    { "speed",
      54,
      0.7f,
      { "geological", "tectonic", "mountain", "erosion", "continental" },
      { { "stutterTimeFree", 8000, 10000, 1 },
        { "refreshTimeFree", 9000, 10000, 1 },
        { "stutterTimeBpm", 22, 22, 1 },
        { "refreshTimeBpm", 22, 22, 1 } } },
    { "tone",
      1,
      2.0f,
      { "filter", "filtered", "muffled", "dampened", "rolled off" },
      { { "lopassFreq", 1000, 8000, 1 }, { "lopassMix", 30, 80, 1 } } },
    { "tone",
      5,
      2.2f,
      { "telephone", "phone", "radio", "am radio", "vintage phone", "walkie talkie" },
      { { "telephonePeak", 60, 100, 1 },
        { "telephoneMix", 50, 90, 1 },
        { "lopassFreq", 2000, 4000, 0.7f },
        { "lopassMix", 30, 60, 0.7f } } },
    { "tone",
      7,
      2.3f,
      { "heavy", "brutal", "crushing", "aggressive", "harsh", "violent" },
      { { "distortionDrive", 70, 100, 1 },
        { "distortionMix", 80, 100, 1 },
        { "bitcrusherBit", 2, 6, 0.8f },
        { "bitcrusherMix", 40, 70, 0.8f } } },
    { "tone",
      19,
      1.8f,
      { "ping pong", "stereo delay", "bouncing", "left right" },
      { { "delayTime", 150, 400, 1 },
        { "delayMix", 50, 80, 1 },
        { "delayFeedback", 0.3f, 0.7f, 1 },
        { "delayPingPong", 1, 1, 1 } } },
    { "tone",
      31,
      1.7f,
      { "compressed", "punchy", "tight", "controlled", "squashed" },
      { { "compressorThreshold", -20, -5, 1 },
        { "compressorMix", 60, 90, 1 },
        { "compressorRatio", 4, 10, 1 },
        { "compressorAttack", 1, 10, 1 },
        { "compressorRelease", 50, 200, 1 } } },
    { "tone",
      36,
      1.5f,
      { "wide", "stereo", "spacious", "expanded", "panoramic" },
      { { "spreadWidth", 120, 200, 1 }, { "spreadMix", 40, 80, 1 } } },
    { "tone",
      41,
      1.3f,
      { "de-essed", "smooth", "controlled sibilance", "less harsh" },
      { { "deesserFreq", 4000, 8000, 1 }, { "deesserThreshold", -30, -10, 1 }, { "deesserMix", 40, 80, 1 } } },
    { "tone",
      45,
      1.7f,
      { "crystalline", "ice", "frozen", "glass", "crystal", "brittle" },
      { { "exciterFreq", 8000, 15000, 1 },
        { "exciterAmt", 40, 80, 1 },
        { "exciterMix", 30, 60, 1 },
        { "reverbTail", 1, 4, 0.7f },
        { "reverbMix", 20, 50, 0.7f },
        { "bitcrusherBit", 12, 16, 0.5f },
        { "bitcrusherMix", 10, 30, 0.5f } } },
    { "intensity",
      1,
      1.2f,
      { "subtle", "gentle", "soft", "light", "delicate" },
      { { "stutterTimeFree", 300, 800, 0.8f },
        { "mix", 15, 40, 1 },
        { "lopassFreq", 6000, 15000, 0.6f },
        { "lopassMix", 10, 30, 0.7f } } },
    { "intensity",
      4,
      0.8f,
      { "minimal", "sparse", "quiet", "whisper", "barely" },
      { { "stutterTimeFree", 500, 2000, 0.6f },
        { "mix", 5, 25, 1 },
        { "gateThreshold", -50, -20, 0.7f },
        { "gateMix", 20, 50, 0.7f } } },
    { "intensity",
      6,
      2.1f,
      { "chaotic", "glitchy", "random", "erratic", "unpredictable" },
      { { "stutterTimeFree", 15, 80, 1 },
        { "bitcrusherBit", 2, 8, 1 },
        { "bitcrusherMix", 35, 75, 1 },
        { "lofiDegrade", 40, 85, 1 },
        { "lofiMix", 30, 65, 1 },
        { "flangerDepth", 60, 100, 0.9f },
        { "flangerMix", 40, 70, 0.9f } } },
    { "intensity",
      10,
      2.6f,
      { "nuclear", "atomic", "radioactive", "splitting", "fission" },
      { { "stutterTimeFree", 15, 50, 1 },
        { "bitcrusherBit", 1, 4, 1 },
        { "bitcrusherMix", 60, 95, 1 },
        { "distortionDrive", 90, 100, 1 },
        { "distortionMix", 75, 100, 1 },
        { "limiterThreshold", -5, 0, 1 },
        { "limiterMix", 90, 100, 1 } } },
    { "intensity",
      38,
      1.2f,
      { "oceanic", "vast", "infinite", "endless", "horizon" },
      { { "stutterTimeFree", 800, 2500, 0.7f },
        { "reverbTail", 12, 25, 1 },
        { "reverbMix", 70, 95, 1 },
        { "spreadWidth", 85, 100, 1 },
        { "spreadMix", 75, 100, 1 },
        { "chorusDepth", 40, 75, 0.9f },
        { "chorusMix", 45, 80, 0.9f } } },
    { "genre",
      1,
      2.5f,
      { "glitch", "breakbeat", "idm", "drill", "jungle", "dnb" },
      { { "stutterTimeFree", 31.25f, 125, 1 },
        { "stutterTimeBpm", 6, 10, 1 },
        { "bitcrusherBit", 4, 8, 1 },
        { "bitcrusherMix", 40, 70, 1 },
        { "distortionDrive", 30, 60, 0.8f },
        { "distortionMix", 35, 55, 0.8f } } },
    { "genre",
      3,
      2.0f,
      { "trap", "hip hop", "rap", "bounce", "808", "trap beat" },
      { { "stutterSync", 1, 1, 1 },
        { "stutterTimeBpm", 12, 16, 1 },
        { "sidechainVol", -12, -6, 1 },
        { "sidechainMix", 40, 70, 1 },
        { "distortionDrive", 20, 40, 0.7f },
        { "distortionMix", 30, 50, 0.7f } } },
    { "genre",
      11,
      1.9f,
      { "synthwave", "retrowave", "vaporwave", "outrun", "darksynth", "80s synth" },
      { { "stutterTimeFree", 125, 375, 1 },
        { "chorusDepth", 30, 60, 1 },
        { "chorusMix", 35, 65, 1 },
        { "tapesimWow", 20, 50, 1 },
        { "tapesimMix", 25, 50, 1 },
        { "saturationDrive", 30, 60, 0.9f },
        { "saturationMix", 40, 70, 0.9f },
        { "delayTime", 200, 400, 0.8f },
        { "delayMix", 25, 50, 0.8f } } },
    { "genre",
      12,
      2.3f,
      { "hardstyle", "hardcore", "gabber", "frenchcore", "uptempo" },
      { { "stutterSync", 1, 1, 1 },
        { "stutterTimeBpm", 7, 11, 1 },
        { "distortionDrive", 80, 100, 1 },
        { "distortionMix", 85, 100, 1 },
        { "compressorThreshold", -15, -5, 1 },
        { "compressorMix", 80, 100, 1 },
        { "limiterThreshold", -3, 0, 1 },
        { "limiterMix", 90, 100, 1 } } },
    { "genre",
      29,
      1.4f,
      { "jazz fusion", "smooth jazz", "contemporary jazz", "jazz funk" },
      { { "stutterTimeFree", 200, 600, 0.8f },
        { "chorusDepth", 30, 60, 1 },
        { "chorusMix", 25, 50, 1 },
        { "saturationDrive", 15, 35, 1 },
        { "saturationMix", 30, 55, 1 },
        { "reverbTail", 2, 5, 0.8f },
        { "reverbMix", 20, 45, 0.8f } } },
    { "texture",
      1,
      1.8f,
      { "vintage", "retro", "old", "analog", "warm", "tape", "vinyl", "80s" },
      { { "vinylAge", 40, 80, 1 },
        { "vinylMix", 30, 60, 1 },
        { "tapesimWow", 30, 60, 0.8f },
        { "tapesimMix", 25, 50, 0.8f },
        { "saturationDrive", 25, 50, 0.7f },
        { "saturationMix", 35, 55, 0.7f } } },
    { "texture",
      2,
      2.0f,
      { "digital", "cyber", "robot", "synthetic", "electronic", "artificial" },
      { { "bitcrusherBit", 2, 6, 1 },
        { "bitcrusherMix", 50, 80, 1 },
        { "distortionDrive", 50, 80, 0.8f },
        { "distortionMix", 60, 85, 0.8f },
        { "telephonePeak", 70, 100, 0.7f },
        { "telephoneMix", 40, 70, 0.7f } } },
    { "texture",
      24,
      1.2f,
      { "chiffon", "sheer", "transparent", "delicate", "gossamer", "ethereal" },
      { { "exciterFreq", 10000, 18000, 1 },
        { "exciterMix", 20, 45, 1 },
        { "reverbTail", 4, 10, 1 },
        { "reverbMix", 40, 75, 1 },
        { "chorusDepth", 15, 35, 0.8f },
        { "chorusMix", 15, 35, 0.8f } } },
    { "texture",
      31,
      1.6f,
      { "rubber", "elastic", "bouncy", "latex", "flexible", "stretchy" },
      { { "flangerDepth", 60, 100, 1 },
        { "flangerRate", 0.2f, 1, 1 },
        { "flangerMix", 40, 70, 1 },
        { "compressorThreshold", -20, -8, 0.8f },
        { "compressorMix", 35, 65, 0.8f },
        { "lopassFreq", 3000, 8000, 0.6f },
        { "lopassMix", 25, 50, 0.6f } } },
    { "texture",
      38,
      2.4f,
      { "chainsaw", "serrated", "jagged", "teeth", "cutting", "aggressive" },
      { { "distortionDrive", 70, 100, 1 },
        { "distortionMix", 70, 95, 1 },
        { "bitcrusherBit", 1, 4, 1 },
        { "bitcrusherMix", 50, 85, 1 },
        { "exciterFreq", 2000, 6000, 0.9f },
        { "exciterMix", 40, 75, 0.9f } } },
    { "texture",
      76,
      2.0f,
      { "kevlar", "protective", "bulletproof", "aramid", "fiber", "defensive" },
      { { "compressorThreshold", -15, -5, 1 },
        { "compressorMix", 60, 90, 1 },
        { "limiterThreshold", -6, -2, 1 },
        { "limiterMix", 50, 80, 1 },
        { "exciterFreq", 4000, 10000, 0.8f },
        { "exciterMix", 25, 55, 0.8f } } },
};

// One group's rows in table order. The pointers point into the suite's table vector, which is not
// resized after setup, so they stay valid until TearDownTestSuite.
struct Group
{
    std::string name;
    std::vector<const KeywordEntry*> rows;
};

class KeywordTable : public testing::Test
{
protected:
    // Runs once before the suite's tests. labels[i] must describe (*table)[i], so makeKeywordTable
    // has to produce its rows in the same order and number as tableLabels walks keywordGroups;
    // GroupsSitInOrderAtTheirPositions checks the outcome. The map's operator[] creates a group on
    // its first row, and rows are appended in table order, so rows[k] is row number k + 1.
    static void SetUpTestSuite()
    {
        table = new std::vector<KeywordEntry> (makeKeywordTable());
        groups = new std::map<std::string, Group>();
        const auto labels = tableLabels();
        for (size_t i = 0; i < table->size(); ++i)
        {
            auto& group = (*groups)[labels[i].group];
            group.name = labels[i].group;
            group.rows.push_back (&(*table)[i]);
        }
    }

    // Groups go first, since they hold pointers into the table.
    static void TearDownTestSuite()
    {
        delete groups;
        delete table;
    }

    // An unknown group name makes at throw std::out_of_range, which fails the test.
    static const Group& group (const std::string& name) { return groups->at (name); }

    // number is 1-based: row ("speed", 1) is rows[0]. A number of 0 wraps to the largest size_t
    // and, like a number past the group's end, makes at throw.
    static const KeywordEntry& row (const std::string& name, int number)
    {
        return *group (name).rows.at ((size_t) number - 1);
    }

    static inline std::vector<KeywordEntry>* table = nullptr;
    static inline std::map<std::string, Group>* groups = nullptr;
};

// Gives the IDs in range order with repeats kept, so a row listing stutterTimeBpm seven times
// yields seven entries. Tests compare this with exact ordered lists.
std::vector<std::string> idsOf (const KeywordEntry& entry)
{
    std::vector<std::string> ids;
    for (const auto& range : entry.ranges)
        ids.push_back (range.paramID.toStdString());
    return ids;
}

// Gives the distinct IDs used anywhere in the group, sorted; repeats and order are lost.
std::set<std::string> idsOf (const Group& group)
{
    std::set<std::string> ids;
    for (const auto* entry : group.rows)
        for (const auto& range : entry->ranges)
            ids.insert (range.paramID.toStdString());
    return ids;
}

// Splits on spaces into a sorted set, so the long ID lists can be written in any order. The
// compiler joins the literals that make up one argument, so each piece except the last ends in a
// space to keep two IDs apart.
std::set<std::string> splitIds (const std::string& text)
{
    std::set<std::string> ids;
    juce::StringArray words;
    words.addTokens (juce::String (text), " ", "");
    for (const auto& word : words)
        ids.insert (word.toStdString());
    return ids;
}

// The module an ID belongs to: its leading lower-case letters ("compressor" for
// "compressorThreshold", "mix" for the plug-in's own mix).
std::string moduleOf (const juce::String& id)
{
    // Stops at the first character outside a to z, so "reverbPreDelay" gives "reverb" and
    // "sidechainVol" gives "sidechain".
    return id.initialSectionContainingOnly ("abcdefghijklmnopqrstuvwxyz").toStdString();
}

// A linear search through a short literal list of row numbers.
bool isOneOf (int value, std::initializer_list<int> values)
{
    return std::find (values.begin(), values.end(), value) != values.end();
}

// Pairs of one module setting and that module's mix sharing one probability, never likelier than
// the pair before. Returns the pairs' probabilities, or an empty list after a reported fault.
std::vector<float> pairProbabilities (const std::string& where, const std::vector<ParamRange>& ranges, size_t first,
                                      bool sameProbabilityInEachPair = true)
{
    std::vector<float> probabilities;
    // From first onward the ranges must come two by two. With six ranges and first = 2 the pairs
    // are (2, 3) and (4, 5); five ranges with first = 2 leave one over and end the check.
    if ((ranges.size() - first) % 2 != 0)
    {
        ADD_FAILURE() << where << ": an unpaired range";
        return {};
    }

    for (auto i = first; i < ranges.size(); i += 2)
    {
        const auto& setting = ranges[i];
        const auto& mix = ranges[i + 1];
        const auto module = moduleOf (setting.paramID);
        // The second range of each pair must be the first one's module mix: "bitcrusherBit" must
        // be followed by "bitcrusherMix".
        EXPECT_EQ (mix.paramID, juce::String (module + "Mix")) << where;
        // Without this check, a mix ID in the setting slot, such as "lofiMix" twice, would pass
        // the check above, since its module is "lofi".
        EXPECT_NE (setting.paramID, mix.paramID) << where;
        // Callers switch this off only for intensity row 1, whose pair keeps its two settings with
        // different chances.
        if (sameProbabilityInEachPair)
        {
            EXPECT_EQ (setting.probability, mix.probability) << where << " " << setting.paramID;
        }

        // The larger of the two chances stands for the pair, so a pair at 0.6 and 0.7 counts as
        // 0.7.
        const auto probability = std::max (setting.probability, mix.probability);
        if (! probabilities.empty())
        {
            // Chances may stay level or fall from pair to pair: 1, 1, 0.9 passes, while 0.8
            // followed by 1 fails.
            EXPECT_LE (probability, probabilities.back()) << where << ": probabilities rise";
        }
        probabilities.push_back (probability);
    }
    // An empty result also comes back when first equals the range count, since there are then no
    // pairs. Callers that need a pair assert that the result is not empty.
    return probabilities;
}

// Labels failure messages, for example "tone 19".
std::string where (const std::string& group, int row)
{
    return group + " " + std::to_string (row);
}
} // namespace

TEST_F (KeywordTable, GroupsSitInOrderAtTheirPositions)
{
    // Asserted so that the pointer checks below never index past the table's end.
    ASSERT_EQ (table->size(), 288u);
    // The sizes add up to 288, and each group starts where the one before ended: speed at 0, tone
    // at 55, intensity at 118, genre at 156 and texture at 200.
    const std::vector<std::pair<std::string, size_t>> expected {
        { "speed", 55 }, { "tone", 63 }, { "intensity", 38 }, { "genre", 44 }, { "texture", 88 }
    };
    size_t position = 0;
    for (const auto& [name, count] : expected)
    {
        ASSERT_EQ (group (name).rows.size(), count) << name;
        EXPECT_EQ (group (name).rows.front(), &(*table)[position]) << name;
        position += count;
    }

    // The very first row is speed 1 as written in givenRows.
    EXPECT_EQ ((*table)[0].keywords[0], "instant");
    EXPECT_FLOAT_EQ ((*table)[0].weight, 2.5f);
}

TEST_F (KeywordTable, CountsPerGroup)
{
    // Expected totals for one group. keywordsInTwoOrMoreRows counts distinct keywords that appear
    // in more than one row of that group.
    struct Counts
    {
        std::string group;
        int keywords, ranges, certainRanges; // -1: no figure to hold it to
        int distinctIds, keywordsInTwoOrMoreRows;
    };

    const Counts expected[] = {
        { "speed", 287, 259, 210, 6, 16 }, { "tone", 316, 267, 176, 69, 18 },    { "intensity", 190, 253, -1, 46, 5 },
        { "genre", 204, 329, -1, 42, 15 }, { "texture", 530, 530, 312, 41, 73 },
    };

    for (const auto& counts : expected)
    {
        int keywords = 0, ranges = 0, certain = 0;
        // Counts how many rows of this group list each keyword. Keys are compared exactly, so two
        // rows share a keyword only when case and spacing match.
        std::map<juce::String, int> rowsPerKeyword;
        for (const auto* entry : group (counts.group).rows)
        {
            keywords += entry->keywords.size();
            ranges += (int) entry->ranges.size();
            for (const auto& range : entry->ranges)
                certain += range.probability == 1.0f ? 1 : 0;
            for (const auto& keyword : entry->keywords)
                ++rowsPerKeyword[keyword];
        }

        // A keyword used in three rows still adds only 1 here.
        int repeated = 0;
        for (const auto& [keyword, rows] : rowsPerKeyword)
            repeated += rows > 1 ? 1 : 0;

        EXPECT_EQ (keywords, counts.keywords) << counts.group;
        EXPECT_EQ (ranges, counts.ranges) << counts.group;
        if (counts.certainRanges >= 0)
        {
            EXPECT_EQ (certain, counts.certainRanges) << counts.group;
        }
        // distinctIds counts each ID once, however many rows use it.
        EXPECT_EQ ((int) idsOf (group (counts.group)).size(), counts.distinctIds) << counts.group;
        EXPECT_EQ (repeated, counts.keywordsInTwoOrMoreRows) << counts.group;
    }

    // There are 76 distinct IDs across all five groups together. The per-group figures (6, 69, 46,
    // 42 and 41) sum to 204 because groups share IDs.
    std::set<std::string> all;
    for (const auto& [name, g] : *groups)
        for (const auto& id : idsOf (g))
            all.insert (id);
    EXPECT_EQ (all.size(), 76u);
}

// Compares with EXPECT_EQ rather than a tolerance, so each float must be exactly the float that
// the literal in givenRows gives, such as 1.4f for a weight.
TEST_F (KeywordTable, FullyGivenRowsAreAsWritten)
{
    for (const auto& given : givenRows)
    {
        const auto& entry = row (given.group, given.row);
        const auto at = where (given.group, given.row);
        EXPECT_EQ (entry.weight, given.weight) << at;

        // Asserted first so that the index loops below stay within both lists.
        ASSERT_EQ ((size_t) entry.keywords.size(), given.keywords.size()) << at;
        for (size_t i = 0; i < given.keywords.size(); ++i)
            EXPECT_EQ (entry.keywords[(int) i], given.keywords[i]) << at;

        ASSERT_EQ (entry.ranges.size(), given.ranges.size()) << at;
        for (size_t i = 0; i < given.ranges.size(); ++i)
        {
            EXPECT_EQ (entry.ranges[i].paramID, given.ranges[i].id) << at << " range " << i;
            EXPECT_EQ (entry.ranges[i].min, given.ranges[i].min) << at << " range " << i;
            EXPECT_EQ (entry.ranges[i].max, given.ranges[i].max) << at << " range " << i;
            EXPECT_EQ (entry.ranges[i].probability, given.ranges[i].probability) << at << " range " << i;
        }
    }
}

TEST_F (KeywordTable, EveryRowIsWellFormed)
{
    // Proposals the tables make outside a parameter's range on purpose; everything else lies within.
    const std::set<std::tuple<std::string, int, std::string>> outside {
        { "speed", 1, "stutterTimeFree" },  { "speed", 23, "stutterTimeFree" }, { "speed", 48, "stutterTimeFree" },
        { "speed", 48, "refreshTimeFree" }, { "speed", 53, "stutterTimeFree" }, { "tone", 36, "spreadWidth" },
        { "intensity", 38, "reverbTail" },
    };
    // Collects (group, row, ID) for every range whose bounds leave the parameter's
    // minimum-to-maximum span. The set must then equal outside exactly, so a new stray range
    // fails, and so does a listed one brought back inside.
    std::set<std::tuple<std::string, int, std::string>> foundOutside;

    for (const auto& [name, g] : *groups)
    {
        for (size_t r = 0; r < g.rows.size(); ++r)
        {
            const auto& entry = *g.rows[r];
            const auto at = where (name, (int) r + 1);

            EXPECT_GT (entry.weight, 0.0f) << at;
            for (const auto& keyword : entry.keywords)
            {
                // Keyword rules: not empty, lower case, none of the listed punctuation marks, no
                // leading or trailing whitespace and no runs of two spaces.
                EXPECT_TRUE (keyword.isNotEmpty()) << at;
                EXPECT_EQ (keyword, keyword.toLowerCase()) << at;
                EXPECT_FALSE (keyword.containsAnyOf (",.!?;:")) << at << " " << keyword;
                EXPECT_EQ (keyword, keyword.trim()) << at;
                EXPECT_FALSE (keyword.contains ("  ")) << at;
            }
            // No keyword may appear twice in one row; removeDuplicates (false) compares
            // case-sensitively.
            EXPECT_EQ (entry.keywords.size(),
                       [&]
                       {
                           auto unique = entry.keywords;
                           unique.removeDuplicates (false);
                           return unique.size();
                       }())
                << at;

            bool anyCertain = false;
            for (const auto& range : entry.ranges)
            {
                // A negative index means the ID is not in the parameter table. The assert stops
                // here so that parameterTable is never indexed with it.
                const auto index = parameterIndexOf (range.paramID);
                ASSERT_GE (index, 0) << at << " " << range.paramID;
                const auto& info = parameterTable()[(size_t) index];
                // min may equal max, as it does for single values such as the Sync IDs.
                EXPECT_LE (range.min, range.max) << at << " " << range.paramID;
                // Chances lie in (0, 1], so a zero chance is rejected.
                EXPECT_GT (range.probability, 0.0f) << at;
                EXPECT_LE (range.probability, 1.0f) << at;
                anyCertain = anyCertain || range.probability == 1.0f;

                if (range.min < info.minimum || range.max > info.maximum)
                    foundOutside.insert ({ name, (int) r + 1, range.paramID.toStdString() });
            }
            // Each row needs at least one range whose chance is exactly 1.
            EXPECT_TRUE (anyCertain) << at << ": no range is always kept";
        }
    }

    EXPECT_EQ (foundOutside, outside);
}

// Speed rows touch only the six stutter and refresh timing IDs. By its number, each row from 1 to
// 55 falls into exactly one of four forms: the ladder rows 1 to 12, the free-and-synced rows, the
// synced rows and the candidate rows.
TEST_F (KeywordTable, SpeedRowsFollowTheirForms)
{
    const auto& speed = group ("speed");
    EXPECT_EQ (idsOf (speed), splitIds ("refreshSync refreshTimeBpm refreshTimeFree stutterSync stutterTimeBpm "
                                        "stutterTimeFree"));

    // The three fixed orders. ladder puts each free length before its synced division,
    // freeAndSynced gives both free lengths first, and synced opens with both Sync IDs before the
    // two divisions.
    const std::vector<std::string> ladder { "stutterTimeFree", "stutterTimeBpm", "refreshTimeFree", "refreshTimeBpm" };
    const std::vector<std::string> freeAndSynced { "stutterTimeFree", "refreshTimeFree", "stutterTimeBpm",
                                                   "refreshTimeBpm" };
    const std::vector<std::string> synced { "stutterSync", "refreshSync", "stutterTimeBpm", "refreshTimeBpm" };

    // These start beyond any expected value, so the first row sets each one.
    float lowestWeight = 10.0f, highestWeight = 0.0f, lowestProbability = 1.0f;

    for (int r = 1; r <= 55; ++r)
    {
        const auto& entry = row ("speed", r);
        const auto at = where ("speed", r);
        const auto& ranges = entry.ranges;
        lowestWeight = std::min (lowestWeight, entry.weight);
        highestWeight = std::max (highestWeight, entry.weight);
        // Row sizes are 4 to 10 ranges and 4 to 8 keywords; speed 14, for instance, has 9 ranges
        // and 5 keywords.
        EXPECT_GE (entry.ranges.size(), 4u) << at;
        EXPECT_LE (entry.ranges.size(), 10u) << at;
        EXPECT_GE (entry.keywords.size(), 4) << at;
        EXPECT_LE (entry.keywords.size(), 8) << at;

        for (const auto& range : ranges)
        {
            lowestProbability = std::min (lowestProbability, range.probability);
            // Sync IDs are always proposed as exactly 1.
            if (range.paramID.endsWith ("Sync"))
            {
                EXPECT_EQ (range.min, 1.0f) << at;
                EXPECT_EQ (range.max, 1.0f) << at;
            }
            // Bpm IDs take whole divisions only, such as 10 to 16 in speed 13.
            if (range.paramID.endsWith ("Bpm"))
            {
                EXPECT_EQ (range.min, std::floor (range.min)) << at << ": a fractional division";
                EXPECT_EQ (range.max, std::floor (range.max)) << at << ": a fractional division";
            }
        }

        // True when every range of the row has a chance of exactly 1.
        auto allCertain = [&]
        { return std::all_of (ranges.begin(), ranges.end(), [] (const ParamRange& x) { return x.probability == 1; }); };

        // Rows 1 to 12 are the ladder: the four lengths in ladder order, all certain.
        if (r <= 12)
        {
            EXPECT_EQ (idsOf (entry), ladder) << at;
            EXPECT_TRUE (allCertain()) << at;
            if (r > 1)
            {
                // Every length grows from one rung to the next while the weight falls.
                const auto& previous = row ("speed", r - 1);
                EXPECT_LT (entry.weight, previous.weight) << at;
                // Compares range i with range i of the row above, which the ladder order makes the
                // same ID. With speed 1 at stutterTimeFree 1 to 10, speed 2 needs a min of at
                // least 1 and a max of at least 10, with one of them larger.
                for (size_t i = 0; i < 4; ++i)
                {
                    EXPECT_GE (ranges[i].min, previous.ranges[i].min) << at;
                    EXPECT_GE (ranges[i].max, previous.ranges[i].max) << at;
                    EXPECT_TRUE (ranges[i].min > previous.ranges[i].min || ranges[i].max > previous.ranges[i].max)
                        << at;
                }
            }
        }
        else if (isOneOf (r,
                          { 17, 18, 19, 22, 23, 24, 25, 33, 34, 35, 36, 37, 38, 39, 41, 47, 48, 49, 50, 53, 54, 55 }))
        {
            // Rows 19 and 54 in givenRows have this form.
            EXPECT_EQ (idsOf (entry), freeAndSynced) << at;
            EXPECT_TRUE (allCertain()) << at;
        }
        else if (isOneOf (r, { 13, 20, 26, 27, 28, 30, 31, 42, 46, 51, 52 }))
        {
            // Row 13 in givenRows has this form.
            EXPECT_EQ (idsOf (entry), synced) << at;
            EXPECT_TRUE (allCertain()) << at;
        }
        else
        {
            // The four lists cover 1 to 55 once each (12, 22, 11 and 10 rows), so only candidate
            // rows reach here. The assert guards against a row number missing from every list.
            ASSERT_TRUE (isOneOf (r, { 14, 15, 16, 21, 29, 32, 40, 43, 44, 45 })) << at;
            ASSERT_GE (ranges.size(), 3u) << at;
            // Candidate rows open with both Sync IDs, kept for sure, and then list division
            // values, each with its own chance; speed 14 lists stutterTimeBpm 0, 3, 6, 9, 12, 15
            // and 18.
            EXPECT_EQ (ranges[0].paramID, "stutterSync") << at;
            EXPECT_EQ (ranges[1].paramID, "refreshSync") << at;
            EXPECT_EQ (ranges[0].probability, 1.0f) << at;
            EXPECT_EQ (ranges[1].probability, 1.0f) << at;

            int stutterSpans = 0;
            for (size_t i = 2; i < ranges.size(); ++i)
            {
                const auto& range = ranges[i];
                if (range.paramID == "stutterTimeBpm")
                {
                    // Candidate chances go as low as 0.1, as in speed 44, but no lower.
                    EXPECT_GE (range.probability, 0.1f) << at;
                    if (range.min != range.max)
                    {
                        ++stutterSpans;
                        // Only speed 29 may give a stutter division as a span, and only 0 to 2.
                        EXPECT_EQ (r, 29) << at << ": only one row gives a candidate as a span";
                        EXPECT_EQ (range.min, 0.0f);
                        EXPECT_EQ (range.max, 2.0f);
                    }
                }
                else if (range.paramID == "refreshTimeBpm" && r == 32)
                {
                    // Speed 32 lists its refresh divisions as single values too.
                    EXPECT_EQ (range.min, range.max) << at;
                }
                else if (range.paramID == "refreshTimeBpm" && r == 29)
                {
                    // Speed 29 instead gives a single certain refresh span, 6 to 18.
                    EXPECT_EQ (range.min, 6.0f);
                    EXPECT_EQ (range.max, 18.0f);
                    EXPECT_EQ (range.probability, 1.0f);
                }
                else
                {
                    // Any other ID fails here, and so does a refresh division in any candidate row
                    // except 29 and 32.
                    ADD_FAILURE() << at << ": " << range.paramID << " among the candidates";
                }
            }
            // Counts spans, so speed 29 must have exactly one and every other candidate row none.
            EXPECT_EQ (stutterSpans, r == 29 ? 1 : 0) << at;
        }
    }

    // The ladder ends at weight 0.8. Over the whole group, weights run from 0.7 (speed 54) to 2.5
    // (speed 1).
    EXPECT_FLOAT_EQ (row ("speed", 12).weight, 0.8f);
    EXPECT_FLOAT_EQ (lowestWeight, 0.7f);
    EXPECT_FLOAT_EQ (highestWeight, 2.5f);
    EXPECT_FLOAT_EQ (lowestProbability, 0.1f);

    // The tiniest words start below the free lengths' minimum of 5 ms.
    EXPECT_EQ (row ("speed", 23).ranges[0].min, 1.0f);
    // Apart from speed 1, these are the speed entries of the outside set in EveryRowIsWellFormed.
    // In speed 48 the second range is refreshTimeFree, because of the freeAndSynced order.
    EXPECT_EQ (row ("speed", 48).ranges[0].min, 1.0f);
    EXPECT_EQ (row ("speed", 48).ranges[1].min, 3.0f);
    EXPECT_EQ (row ("speed", 53).ranges[0].min, 3.0f);
}

// Each tone row has one main module, kept for sure, and may add further modules, each kept at one
// shared lower chance. The ranges are split into blocks, and the row number fixes how many blocks
// there must be.
TEST_F (KeywordTable, ToneRowsSetAMainModuleThenFurtherOnes)
{
    EXPECT_EQ (idsOf (group ("tone")),
               splitIds ("bitcrusherBit bitcrusherMix chorusDepth chorusMix chorusRate compressorAttack compressorMix "
                         "compressorRatio compressorRelease compressorThreshold deesserFreq deesserMix "
                         "deesserThreshold delayFeedback delayMix delayPingPong delayTime distortionDrive "
                         "distortionMix distortionTone exciterAmt exciterFreq exciterMix flangerDepth flangerFeedback "
                         "flangerMix flangerRate gateAttack gateMix gateRelease gateThreshold hipassFreq hipassMix "
                         "limiterMix limiterRelease limiterThreshold lofiDegrade lofiMix lopassFreq lopassMix "
                         "phaserDepth phaserMix phaserOrder phaserRate reverbDiffuse reverbMix reverbPreDelay "
                         "reverbTail saturationDrive saturationMix saturationWarmth sidechainMix sidechainShape "
                         "sidechainVol spreadMix spreadWidth tapesimFlutter tapesimMix tapesimWow telephoneMix "
                         "telephonePeak tremoloDepth tremoloMix tremoloSpeed vibratoDepth vibratoMix vibratoRate "
                         "vinylAge vinylMix"));

    // Only these IDs may have a negative min.
    const std::set<juce::String> negativeAllowed { "compressorThreshold", "deesserThreshold", "gateThreshold",
                                                   "limiterThreshold", "sidechainVol" };
    // Tone chances must come from this set and are compared exactly.
    const std::set<float> allowedProbabilities { 0.5f, 0.6f, 0.7f, 0.8f, 1.0f };

    for (int r = 1; r <= 63; ++r)
    {
        const auto& entry = row ("tone", r);
        const auto at = where ("tone", r);
        const auto& ranges = entry.ranges;
        // The 1e-6 margin keeps weights written as 1.3f or 2.3f inside the bounds despite float
        // rounding.
        EXPECT_GE (entry.weight, 1.3f - 1e-6f) << at;
        EXPECT_LE (entry.weight, 2.3f + 1e-6f) << at;
        EXPECT_GE (ranges.size(), 2u) << at;
        EXPECT_LE (ranges.size(), 8u) << at;
        EXPECT_GE (entry.keywords.size(), 4) << at;
        EXPECT_LE (entry.keywords.size(), 6) << at;

        for (size_t i = 0; i < ranges.size(); ++i)
        {
            EXPECT_EQ (allowedProbabilities.count (ranges[i].probability), 1u) << at;
            if (i > 0)
            {
                // Chances never rise along a row, so the certain main block comes first.
                EXPECT_LE (ranges[i].probability, ranges[i - 1].probability) << at << ": probabilities rise";
            }
            if (ranges[i].min < 0.0f)
            {
                EXPECT_EQ (negativeAllowed.count (ranges[i].paramID), 1u) << at << " " << ranges[i].paramID;
            }

            // Bounds may coincide only for tone 19's delayPingPong, and there they must; the check
            // compares the two booleans.
            const auto singleValue = ranges[i].min == ranges[i].max;
            EXPECT_EQ (singleValue, r == 19 && ranges[i].paramID == "delayPingPong") << at << " " << ranges[i].paramID;
        }

        // Blocks of one module each: the main one always kept, the further ones sharing one chance.
        struct Block
        {
            std::string module;
            std::vector<const ParamRange*> ranges;
        };
        std::vector<Block> blocks;
        // A new block starts whenever the module changes or the chance differs from the range
        // before. Tone 45 gives exciter at 1, reverb at 0.7 and bitcrusher at 0.5, which makes
        // three blocks. Tone 23's reverbPreDelay joins the block before it despite its own chance.
        for (const auto& range : ranges)
        {
            const auto preDelayOfPlate = r == 23 && range.paramID == "reverbPreDelay";
            const auto sameBlock = ! blocks.empty() && blocks.back().module == moduleOf (range.paramID) &&
                                   (range.probability == blocks.back().ranges.back()->probability || preDelayOfPlate);
            if (! sameBlock)
                blocks.push_back ({ moduleOf (range.paramID), {} });
            blocks.back().ranges.push_back (&range);
        }

        // Rows 3, 5, 7, 8, 43, 49 and 59 have two modules, the other rows from 44 on have three,
        // and the rest have one. Tone 5 is telephone then lopass; tone 1 is lopass alone.
        const auto expectedModules = isOneOf (r, { 3, 5, 7, 8, 43, 49, 59 }) ? 2u : (r >= 44 ? 3u : 1u);
        ASSERT_EQ (blocks.size(), expectedModules) << at;

        std::set<std::string> modules;
        for (size_t b = 0; b < blocks.size(); ++b)
        {
            const auto& block = blocks[b];
            // A module may head only one block, so a module split by a change of chance is caught.
            EXPECT_TRUE (modules.insert (block.module).second) << at << ": " << block.module << " twice";
            const auto hasMix =
                std::any_of (block.ranges.begin(), block.ranges.end(),
                             [&] (const ParamRange* x) { return x->paramID == juce::String (block.module + "Mix"); });
            // Each block must include its module's mix, such as "delayMix" in the delay block.
            EXPECT_TRUE (hasMix) << at << " " << block.module;

            if (b == 0)
            {
                // The main block keeps 2 to 5 ranges for sure, and keeps all of its ranges that
                // way except in tone 23, whose last range, reverbPreDelay, has 0.8.
                auto certain = 0;
                for (const auto* range : block.ranges)
                    certain += range->probability == 1.0f ? 1 : 0;
                EXPECT_GE (certain, 2) << at;
                EXPECT_LE (certain, 5) << at;
                EXPECT_EQ (certain, (int) block.ranges.size() - (r == 23 ? 1 : 0)) << at;
                if (r == 23)
                {
                    EXPECT_EQ (block.ranges.back()->paramID, "reverbPreDelay");
                    EXPECT_EQ (block.ranges.back()->probability, 0.8f);
                }
            }
            else
            {
                // Further blocks hold 2 or 3 ranges, all at the first range's chance, which lies
                // between 0.5 and 0.8.
                EXPECT_GE (block.ranges.size(), 2u) << at;
                EXPECT_LE (block.ranges.size(), 3u) << at;
                EXPECT_GE (block.ranges[0]->probability, 0.5f) << at;
                EXPECT_LE (block.ranges[0]->probability, 0.8f) << at;
            }
        }
    }

    // Tone 19's ping-pong range is the single value 1.
    const auto& pingPong = row ("tone", 19).ranges.back();
    EXPECT_EQ (pingPong.paramID, "delayPingPong");
    EXPECT_EQ (pingPong.min, 1.0f);
}

TEST_F (KeywordTable, IntensityRowsProposeASliceLengthThenModulePairs)
{
    // Intensity rows open with stutterTimeFree. Five rows then give the overall mix, and the rest
    // go straight on to setting-and-mix pairs.
    EXPECT_EQ (idsOf (group ("intensity")),
               splitIds ("bitcrusherBit bitcrusherMix chorusDepth chorusMix compressorMix compressorThreshold "
                         "deesserFreq deesserMix delayMix delayTime distortionDrive distortionMix exciterFreq "
                         "exciterMix flangerDepth flangerMix gateMix gateThreshold hipassFreq hipassMix limiterMix "
                         "limiterThreshold lofiDegrade lofiMix lopassFreq lopassMix mix phaserDepth phaserMix "
                         "reverbMix reverbTail saturationDrive saturationMix sidechainMix sidechainVol spreadMix "
                         "spreadWidth stutterTimeFree tapesimMix tapesimWow tremoloMix tremoloSpeed vibratoMix "
                         "vibratoRate vinylAge vinylMix"));

    const std::set<float> allowedProbabilities { 0.6f, 0.7f, 0.8f, 0.9f, 1.0f };
    int rowsWithSeven = 0;
    float lowestWeight = 10.0f, highestWeight = 0.0f;

    for (int r = 1; r <= 38; ++r)
    {
        const auto& entry = row ("intensity", r);
        const auto at = where ("intensity", r);
        const auto& ranges = entry.ranges;
        lowestWeight = std::min (lowestWeight, entry.weight);
        highestWeight = std::max (highestWeight, entry.weight);
        EXPECT_EQ (entry.keywords.size(), 5) << at;
        EXPECT_GE (ranges.size(), 4u) << at;
        EXPECT_LE (ranges.size(), 7u) << at;
        // 32 of the 38 rows have seven ranges: a length followed by three pairs.
        rowsWithSeven += ranges.size() == 7 ? 1 : 0;
        for (const auto& range : ranges)
            EXPECT_EQ (allowedProbabilities.count (range.probability), 1u) << at;

        // Asserted, so a row without this opening stops before the index-based checks below.
        ASSERT_EQ (ranges[0].paramID, "stutterTimeFree") << at;
        // These 20 rows keep the length for sure. The others keep it with a chance from 0.6 to
        // 0.9, such as 0.8 in intensity 1.
        const auto certainLength =
            isOneOf (r, { 2, 3, 5, 6, 8, 10, 12, 14, 16, 17, 19, 21, 22, 25, 27, 30, 32, 34, 35, 37 });
        if (certainLength)
        {
            EXPECT_EQ (ranges[0].probability, 1.0f) << at;
        }
        else
        {
            EXPECT_GE (ranges[0].probability, 0.6f) << at;
            EXPECT_LE (ranges[0].probability, 0.9f) << at;
        }

        // Rows 1 to 4 and 33 put mix second, kept for sure, then 1 or 2 pairs from index 2, which
        // gives 4 or 6 ranges; intensity 4 has mix and one gate pair.
        if (isOneOf (r, { 1, 2, 3, 4, 33 }))
        {
            ASSERT_EQ (ranges[1].paramID, "mix") << at;
            EXPECT_EQ (ranges[1].probability, 1.0f) << at;
            // Row 1's lopass pair is kept at 0.6 and 0.7, so the same-chance rule is dropped only
            // there.
            const auto pairs = pairProbabilities (at, ranges, 2, r != 1);
            EXPECT_TRUE (pairs.size() == 1 || pairs.size() == 2) << at;
        }
        else
        {
            for (const auto& range : ranges)
                EXPECT_NE (range.paramID, "mix") << at;
            // The other rows hold no mix at all. Their 2 or 3 pairs start at index 1, and the
            // first pair is certain: intensity 6 gives bitcrusher and lofi at 1, then flanger at
            // 0.9.
            const auto pairs = pairProbabilities (at, ranges, 1);
            // An empty result here means an odd range count has already been reported.
            ASSERT_FALSE (pairs.empty()) << at;
            EXPECT_EQ (pairs[0], 1.0f) << at;
            EXPECT_TRUE (pairs.size() == 2 || pairs.size() == 3) << at;
        }
    }

    // The one pair whose two settings are kept with different chances.
    EXPECT_EQ (row ("intensity", 1).ranges[2].probability, 0.6f);
    EXPECT_EQ (row ("intensity", 1).ranges[3].probability, 0.7f);
    EXPECT_EQ (rowsWithSeven, 32);
    // The extreme weights are 0.8 in intensity 4 and 2.6 in intensity 10.
    EXPECT_FLOAT_EQ (lowestWeight, 0.8f);
    EXPECT_FLOAT_EQ (highestWeight, 2.6f);
}

TEST_F (KeywordTable, GenreRowsProposeTheirTimingThenModulePairs)
{
    // Genre rows open with a timing part, either synced or free, followed by setting-and-mix pairs
    // whose first pair is certain: 2 or 3 pairs, or 4 in genre 11.
    EXPECT_EQ (idsOf (group ("genre")),
               splitIds ("bitcrusherBit bitcrusherMix chorusDepth chorusMix compressorMix compressorThreshold "
                         "delayMix delayTime distortionDrive distortionMix exciterFreq exciterMix flangerDepth "
                         "flangerMix gateMix gateThreshold hipassFreq hipassMix limiterMix limiterThreshold "
                         "lofiDegrade lofiMix lopassFreq lopassMix phaserDepth phaserMix refreshTimeBpm reverbMix "
                         "reverbTail saturationDrive saturationMix sidechainMix sidechainVol stutterSync "
                         "stutterTimeBpm stutterTimeFree tapesimMix tapesimWow tremoloMix tremoloSpeed vinylAge "
                         "vinylMix"));

    const std::set<float> allowedProbabilities { 0.7f, 0.8f, 0.9f, 1.0f };
    float lowestWeight = 10.0f, highestWeight = 0.0f;

    for (int r = 1; r <= 44; ++r)
    {
        const auto& entry = row ("genre", r);
        const auto at = where ("genre", r);
        const auto& ranges = entry.ranges;
        lowestWeight = std::min (lowestWeight, entry.weight);
        highestWeight = std::max (highestWeight, entry.weight);
        EXPECT_GE (entry.keywords.size(), 4) << at;
        EXPECT_LE (entry.keywords.size(), 6) << at;
        EXPECT_GE (ranges.size(), 6u) << at;
        EXPECT_LE (ranges.size(), 9u) << at;

        for (const auto& range : ranges)
        {
            EXPECT_EQ (allowedProbabilities.count (range.probability), 1u) << at;
            // Bounds are whole numbers except in rows 1, 16 and 25, whose free lengths are
            // fractions such as 31.25 or 93.75.
            if (! isOneOf (r, { 1, 16, 25 }))
            {
                EXPECT_EQ (range.min, std::floor (range.min)) << at << " " << range.paramID;
                EXPECT_EQ (range.max, std::floor (range.max)) << at << " " << range.paramID;
            }
        }

        // timing is the index at which the pairs begin.
        size_t timing = 0;
        // These 27 rows are synced: stutterSync at exactly 1 and then stutterTimeBpm, both
        // certain, as in genre 3 with 12 to 16.
        if (isOneOf (r, { 3,  4,  5,  6,  7,  8,  9,  12, 15, 17, 18, 19, 20, 21,
                          22, 24, 28, 30, 31, 32, 33, 34, 35, 36, 41, 42, 43 }))
        {
            EXPECT_EQ (ranges[0].paramID, "stutterSync") << at;
            EXPECT_EQ (ranges[0].min, 1.0f) << at;
            EXPECT_EQ (ranges[0].max, 1.0f) << at;
            EXPECT_EQ (ranges[1].paramID, "stutterTimeBpm") << at;
            EXPECT_EQ (ranges[0].probability, 1.0f) << at;
            EXPECT_EQ (ranges[1].probability, 1.0f) << at;
            timing = 2;
            // Five of them add a certain refreshTimeBpm, so their pairs start at index 3.
            if (isOneOf (r, { 4, 7, 18, 19, 35 }))
            {
                EXPECT_EQ (ranges[2].paramID, "refreshTimeBpm") << at;
                EXPECT_EQ (ranges[2].probability, 1.0f) << at;
                timing = 3;
            }
        }
        else
        {
            // The other rows start with a free length, which is certain except in genre 29, where
            // it is kept at 0.8.
            EXPECT_EQ (ranges[0].paramID, "stutterTimeFree") << at;
            EXPECT_EQ (ranges[0].probability, r == 29 ? 0.8f : 1.0f) << at;
            timing = 1;
            // Genre 1 follows its free length with stutterTimeBpm 6 to 10, so its pairs start at
            // index 2.
            if (r == 1)
            {
                EXPECT_EQ (ranges[1].paramID, "stutterTimeBpm");
                timing = 2;
            }
        }

        const auto pairs = pairProbabilities (at, ranges, timing);
        ASSERT_FALSE (pairs.empty()) << at;
        EXPECT_EQ (pairs[0], 1.0f) << at;
        // Genre 11 is the one exception: a free length, then chorus and tapesim at 1, saturation
        // at 0.9 and delay at 0.8, which is four pairs in 9 ranges.
        if (r == 11)
        {
            EXPECT_EQ (pairs.size(), 4u) << at;
        }
        else
        {
            EXPECT_TRUE (pairs.size() == 2 || pairs.size() == 3) << at;
        }
    }

    // The fractional free lengths that the whole-number rule skips.
    EXPECT_EQ (row ("genre", 16).ranges[0].min, 62.5f);
    EXPECT_EQ (row ("genre", 16).ranges[0].max, 187.5f);
    EXPECT_EQ (row ("genre", 25).ranges[0].min, 93.75f);
    EXPECT_EQ (row ("genre", 25).ranges[0].max, 250.0f);
    EXPECT_FLOAT_EQ (lowestWeight, 1.4f);
    EXPECT_FLOAT_EQ (highestWeight, 2.5f);
}

TEST_F (KeywordTable, TextureRowsProposeThreeModulePairs)
{
    // Texture rows are three setting-and-mix pairs, the first certain and the second at 0.8 or
    // more; rows 31 and 85 replace the first pair with a certain flanger trio.
    EXPECT_EQ (idsOf (group ("texture")),
               splitIds ("bitcrusherBit bitcrusherMix chorusDepth chorusMix compressorMix compressorThreshold "
                         "distortionDrive distortionMix exciterFreq exciterMix flangerDepth flangerMix flangerRate "
                         "gateMix gateThreshold hipassFreq hipassMix limiterMix limiterThreshold lofiDegrade lofiMix "
                         "lopassFreq lopassMix phaserDepth phaserMix reverbMix reverbTail saturationDrive "
                         "saturationMix spreadMix spreadWidth tapesimMix tapesimWow telephoneMix telephonePeak "
                         "tremoloMix tremoloSpeed vibratoMix vibratoRate vinylAge vinylMix"));

    // Only these thresholds may go below zero in texture.
    const std::set<juce::String> negativeAllowed { "compressorThreshold", "gateThreshold", "limiterThreshold" };
    const std::set<float> allowedProbabilities { 0.6f, 0.7f, 0.8f, 0.9f, 1.0f };
    float lowestWeight = 10.0f, highestWeight = 0.0f;

    for (int r = 1; r <= 88; ++r)
    {
        const auto& entry = row ("texture", r);
        const auto at = where ("texture", r);
        const auto& ranges = entry.ranges;
        lowestWeight = std::min (lowestWeight, entry.weight);
        highestWeight = std::max (highestWeight, entry.weight);
        // Six keywords per row, or eight in texture 1.
        EXPECT_EQ (entry.keywords.size(), r == 1 ? 8 : 6) << at;

        for (const auto& range : ranges)
        {
            EXPECT_EQ (allowedProbabilities.count (range.probability), 1u) << at;
            if (range.min < 0.0f)
            {
                EXPECT_EQ (negativeAllowed.count (range.paramID), 1u) << at << " " << range.paramID;
            }
        }

        std::vector<float> pairs;
        // Rows 31 and 85 lead with flangerDepth, flangerRate and flangerMix, all certain, then two
        // pairs. A 1.0 is put in front of their pair chances so both forms face the same
        // three-entry checks: texture 31 gives 1, 0.8 and 0.6.
        if (r == 31 || r == 85)
        {
            ASSERT_EQ (ranges.size(), 7u) << at;
            EXPECT_EQ (idsOf (entry)[0], "flangerDepth") << at;
            EXPECT_EQ (idsOf (entry)[1], "flangerRate") << at;
            EXPECT_EQ (idsOf (entry)[2], "flangerMix") << at;
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ (ranges[i].probability, 1.0f) << at;
            pairs = pairProbabilities (at, ranges, 3);
            pairs.insert (pairs.begin(), 1.0f);
        }
        else
        {
            // Every other row is exactly three pairs from index 0. Texture 38, for example, has
            // distortion and bitcrusher at 1 and exciter at 0.9.
            ASSERT_EQ (ranges.size(), 6u) << at;
            pairs = pairProbabilities (at, ranges, 0);
        }

        ASSERT_EQ (pairs.size(), 3u) << at;
        EXPECT_EQ (pairs[0], 1.0f) << at;
        EXPECT_GE (pairs[1], 0.8f) << at;
    }

    // The extreme weights are 1.2 in texture 24 and 2.4 in texture 38.
    EXPECT_FLOAT_EQ (lowestWeight, 1.2f);
    EXPECT_FLOAT_EQ (highestWeight, 2.4f);
    // Rows 8 and 87 both open with the same keyword, one of the group's keywords listed in more
    // than one row.
    EXPECT_EQ (row ("texture", 8).keywords[0], "denim");
    EXPECT_EQ (row ("texture", 87).keywords[0], "denim");
}
