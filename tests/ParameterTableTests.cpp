/*
 * Checks the processor's parameter layout against the shared parameter table: the count, order and
 * kind of each parameter, the ranges and defaults of the global and module parameters, the naming
 * and range-twin rules, the logarithmic frequency ranges, and the helpers that map IDs to names,
 * indices and twins. A fixture builds a fresh processor for each test and reads its parameter
 * array by index or by ID. The naming test walks that array from the first module parameter in the
 * order of modulePrefixes, so the list has to follow the layout's module order.
 */
#include "parameters/Parameters.h"
#include "processor/PluginProcessor.h"
#include "processor/SwitchParameter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace
{
// Modules in layout order; the naming walk depends on this order, and the other loops build IDs
// from each entry, such as prefix + "Mix".
const char* const modulePrefixes[] = { "gate",       "sidechain",  "fade",    "lopass",     "hipass",     "telephone",
                                       "saturation", "distortion", "exciter", "bitcrusher", "lofi",       "vinyl",
                                       "vibrato",    "tremolo",    "tapesim", "chorus",     "flanger",    "phaser",
                                       "deesser",    "delay",      "reverb",  "spread",     "compressor", "limiter" };

// The display name the naming rule gives an ID: the module word, then the control word.
juce::String expectedModuleName (const juce::String& prefix, juce::String suffix)
{
    // A bare "Range" suffix is not a twin; "ThresholdRange" is, and dropping its five last
    // characters leaves "Threshold", so the name becomes "Gate Threshold Range".
    const auto isTwin = suffix.endsWith ("Range") && suffix != "Range";
    if (isTwin)
        suffix = suffix.dropLastCharacters (5);

    // Only these control words are spelled out; any other passes through as written, so "reverb"
    // with "PreDelay" gives "Reverb Pre-Delay" while "gate" with "Attack" gives "Gate Attack".
    static const std::map<juce::String, juce::String> renamed {
        { "Vol", "Volume" },         { "Freq", "Frequency" },     { "Amt", "Amount" },
        { "PreDelay", "Pre-Delay" }, { "PingPong", "Ping Pong" }, { "PingPongDirection", "Ping Pong Direction" }
    };
    const auto found = renamed.find (suffix);
    const auto control = found != renamed.end() ? found->second : suffix;
    // Only the first letter of the prefix is raised: "tapesim" reads "Tapesim".
    return prefix.substring (0, 1).toUpperCase() + prefix.substring (1) + " " + control + (isTwin ? " Range" : "");
}

// Members initialise in declaration order, so the processor exists before parameters binds to its
// array; swapping the two would bind a reference to an unbuilt object.
class ParameterLayout : public testing::Test
{
protected:
    QNRivetfallAudioProcessor processor;
    const juce::Array<juce::AudioProcessorParameter*>& parameters = processor.getParameters();

    juce::RangedAudioParameter& parameter (int index) const
    {
        // The result is read as a ranged parameter; the tests then probe its concrete kind with
        // further casts.
        return *dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
    }

    // This overload dereferences the lookup, so it suits IDs that exist; the twin-absence test
    // calls getParameter directly to see null.
    juce::RangedAudioParameter& parameter (const juce::String& id) const { return *processor.apvts.getParameter (id); }
};
} // namespace

TEST_F (ParameterLayout, HoldsEveryParameterOnceInLayoutOrderWithItsKind)
{
    // 277 = 1 int (pageNum) + 2 switches (stutterSync, refreshSync) + 24 follow choices, one per
    // module, + 250 floats, the counts checked below.
    ASSERT_EQ (parameters.size(), 277);
    EXPECT_EQ (parameter (0).getParameterID(), "pageNum");
    EXPECT_EQ (parameter (276).getParameterID(), "limiterOutputRange");

    std::set<juce::String> ids;
    std::map<juce::String, int> kinds;

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& p = parameter (i);
        // insert reports false for an ID already seen, so a duplicate fails here with its ID.
        EXPECT_TRUE (ids.insert (p.getParameterID()).second) << p.getParameterID();
        EXPECT_EQ (p.getVersionHint(), 1);
        // The processor's order must match the table's, since code indexing one is checked against
        // the other.
        EXPECT_EQ (p.getParameterID(), parameterTable()[(size_t) i].id);

        // Each parameter is counted once, under the first branch whose cast succeeds, so the
        // branch order decides the kind.
        if (dynamic_cast<const juce::AudioParameterInt*> (&p) != nullptr)
            ++kinds["int"];
        else if (dynamic_cast<const SwitchParameter*> (&p) != nullptr)
            ++kinds["bool"];
        else if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&p))
        {
            ++kinds["choice"];
            // Every choice is a follow choice with the same two options, starting on the first.
            EXPECT_EQ (choice->choices, juce::StringArray ({ "Stutter", "Refresh" }));
            EXPECT_EQ (choice->getIndex(), 0);
            EXPECT_TRUE (p.getParameterID().endsWith ("Follow"));
        }
        else if (dynamic_cast<const juce::AudioParameterFloat*> (&p) != nullptr)
            ++kinds["float"];
    }

    EXPECT_EQ (kinds["int"], 1);
    EXPECT_EQ (kinds["bool"], 2);
    EXPECT_EQ (kinds["choice"], 24);
    EXPECT_EQ (kinds["float"], 250);
}

TEST_F (ParameterLayout, GlobalParametersComeFirstWithTheirRanges)
{
    struct Row
    {
        const char* id;
        const char* name;
        float minimum, maximum, step, defaultValue;
    };

    // Row i is compared with parameter i, so these rows must stay in layout order; defaults are
    // given in real units and compared after converting the normalised default back.
    const Row rows[] = {
        { "pageNum", "Page Num", 1, 8, 1, 1 },
        { "input", "Input", -24, 24, 0.01f, 0 },
        { "mix", "Mix", 0, 100, 0.01f, 100 },
        { "output", "Output", -24, 24, 0.01f, 0 },
        { "stutterSync", "Stutter Sync", 0, 1, 1, 1 },
        { "stutterTimeFree", "Stutter Time Free", 5, 10000, 1, 375 },
        { "stutterTimeBpm", "Stutter Time BPM", 0, 22, 1, 14 },
        { "refreshSync", "Refresh Sync", 0, 1, 1, 1 },
        { "refreshTimeFree", "Refresh Time Free", 5, 10000, 1, 500 },
        { "refreshTimeBpm", "Refresh Time BPM", 0, 22, 1, 16 },
    };

    for (int i = 0; i < (int) std::size (rows); ++i)
    {
        const auto& row = rows[i];
        const auto& p = parameter (i);
        SCOPED_TRACE (row.id);
        EXPECT_EQ (p.getParameterID(), row.id);
        EXPECT_EQ (p.getName (100), row.name);
        EXPECT_FLOAT_EQ (p.getNormalisableRange().start, row.minimum);
        EXPECT_FLOAT_EQ (p.getNormalisableRange().end, row.maximum);
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getDefaultValue()), row.defaultValue);

        // The step is checked only for float parameters; the int and switch rows' steps are not
        // read.
        if (dynamic_cast<const juce::AudioParameterFloat*> (&p) != nullptr)
        {
            EXPECT_FLOAT_EQ (p.getNormalisableRange().interval, row.step);
        }
    }
}

TEST_F (ParameterLayout, ModuleParametersFollowTheNamingAndTwinRules)
{
    // Module parameters start right after the ten global rows.
    int index = 10;

    for (const auto* prefix : modulePrefixes)
    {
        SCOPED_TRACE (prefix);
        // Each module block opens with its Follow choice; an assertion stops the walk, since a
        // misaligned index would fail every later check.
        ASSERT_EQ (parameter (index).getParameterID(), juce::String (prefix) + "Follow");
        EXPECT_EQ (parameter (index).getName (100), expectedModuleName (prefix, "Follow"));
        ++index;

        juce::StringArray suffixes;
        // A block ends at the next Follow choice or at the array's end.
        while (index < parameters.size() && parameter (index).getParameterID().startsWith (prefix) &&
               ! parameter (index).getParameterID().endsWith ("Follow"))
        {
            const auto& p = parameter (index);
            // For "gateThresholdRange" the prefix "gate" leaves "ThresholdRange".
            const auto suffix = p.getParameterID().substring ((int) std::strlen (prefix));
            EXPECT_EQ (p.getName (100), expectedModuleName (prefix, suffix)) << p.getParameterID();

            // A twin must sit directly after its control, hence index - 1.
            if (suffix.endsWith ("Range"))
            {
                // A twin follows its control with the same range, step and default.
                const auto& control = parameter (index - 1);
                EXPECT_EQ (control.getParameterID() + "Range", p.getParameterID());
                EXPECT_EQ (control.getNormalisableRange().start, p.getNormalisableRange().start);
                EXPECT_EQ (control.getNormalisableRange().end, p.getNormalisableRange().end);
                EXPECT_EQ (control.getNormalisableRange().interval, p.getNormalisableRange().interval);
                EXPECT_EQ (control.getDefaultValue(), p.getDefaultValue());
                // Matching midpoints show the two ranges share the same skew, not just their ends.
                EXPECT_EQ (control.convertFrom0to1 (0.5f), p.convertFrom0to1 (0.5f));
            }
            else
            {
                // Only controls are collected, so positions in suffixes count controls alone: the
                // first control at 0, then Mix at 1.
                suffixes.add (suffix);
            }
            ++index;
        }

        // Follow choice, first control, mix, further controls, input, output; saturation and
        // distortion put their second control before the mix.
        const auto mixPosition = juce::String (prefix) == "saturation" || juce::String (prefix) == "distortion" ? 2 : 1;
        // Saturation lists Drive and Warmth before its Mix, putting Mix at 2.
        EXPECT_EQ (suffixes[mixPosition], "Mix");
        // Input and Output close every module's controls.
        EXPECT_EQ (suffixes[suffixes.size() - 2], "Input");
        EXPECT_EQ (suffixes[suffixes.size() - 1], "Output");
    }

    // The walk must end on the last parameter, so no parameter lies outside a module block.
    EXPECT_EQ (index, 277);
}

TEST_F (ParameterLayout, SelectorsAndFollowChoicesHaveNoTwin)
{
    for (const auto* id : { "sidechainShape", "fadeCurve", "lopassSlope", "hipassSlope", "phaserOrder", "delayPingPong",
                            "delayPingPongDirection", "gateFollow", "limiterFollow" })
    {
        EXPECT_NE (processor.apvts.getParameter (id), nullptr) << id;
        // Selectors and follow choices exist but have no "Range" partner.
        EXPECT_EQ (processor.apvts.getParameter (juce::String (id) + "Range"), nullptr) << id;
    }
}

TEST_F (ParameterLayout, ModuleControlsHaveTheirRangesAndDefaults)
{
    struct Row
    {
        const char* id;
        float minimum, maximum, step, defaultValue;
    };

    // Values are in real units; the default check below allows half a step for snapping.
    const Row rows[] = {
        { "gateThreshold", -60, 0, 0.01f, -30 },
        { "gateAttack", 1, 100, 0.1f, 1 },
        { "gateRelease", 10, 500, 1, 50 },
        { "sidechainVol", -60.1f, 0, 0.01f, 0 },
        { "sidechainShape", 0, 6, 1, 0 },
        { "fadeVol", -60.1f, 0, 0.01f, 0 },
        { "fadeVolRange", -60.1f, 0, 0.01f, 0 },
        { "fadeCurve", 0, 2, 1, 2 },
        { "lopassQ", 0.1f, 18, 0.01f, 0.707f },
        { "lopassSlope", 0, 4, 1, 0 },
        { "telephonePeak", 0, 100, 0.01f, 50 },
        { "saturationWarmth", 0, 100, 0.01f, 50 },
        { "distortionTone", 0, 100, 0.01f, 50 },
        { "exciterAmt", 0, 100, 0.01f, 50 },
        { "bitcrusherBit", 1, 16, 1, 16 },
        { "vinylAge", 0, 100, 0.01f, 50 },
        { "vibratoRate", 0.1f, 10, 0.01f, 1 },
        { "tremoloSpeed", 0.1f, 20, 0.01f, 4 },
        { "tapesimWow", 0, 100, 0.01f, 25 },
        { "chorusDepth", 0, 100, 0.01f, 30 },
        { "chorusRate", 0.1f, 5, 0.01f, 0.6f },
        { "flangerFeedback", -0.95f, 0.95f, 0.01f, 0 },
        { "phaserOrder", 0, 5, 1, 2 },
        { "deesserThreshold", -50, 0, 0.01f, -20 },
        { "delayTime", 10, 2000, 1, 250 },
        { "delayFeedback", 0, 0.95f, 0.01f, 0.3f },
        { "delayPingPong", 0, 1, 1, 0 },
        { "reverbTail", 0.1f, 20, 0.01f, 2 },
        { "reverbPreDelay", 0, 250, 1, 0 },
        { "reverbDiffuse", 0, 100, 0.01f, 70 },
        { "spreadWidth", 0, 100, 0.01f, 100 },
        { "compressorRatio", 1, 20, 0.1f, 4 },
        { "compressorAttack", 0.1f, 100, 0.1f, 1 },
        { "compressorRelease", 1, 1000, 1, 100 },
        { "limiterThreshold", -24, 0, 0.01f, -3 },
        { "limiterRelease", 1, 100, 1, 10 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        // Looked up by ID, so these rows need not follow layout order.
        const auto& p = parameter (row.id);
        const auto& range = p.getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.minimum);
        EXPECT_FLOAT_EQ (range.end, row.maximum);
        EXPECT_FLOAT_EQ (range.interval, row.step);
        // The framework snaps a default to the grid (0.707 on a 0.01 grid reads 0.71).
        EXPECT_NEAR (p.convertFrom0to1 (p.getDefaultValue()), row.defaultValue, row.step / 2 + 1.0e-5f);
    }

    // No module takes part in a fresh instance: every module mix starts at 0.
    for (const auto* prefix : modulePrefixes)
        EXPECT_EQ (parameter (juce::String (prefix) + "Mix").getDefaultValue(), 0.0f) << prefix;
}

TEST_F (ParameterLayout, FrequencyRangesAreLogarithmic)
{
    struct Row
    {
        const char* id;
        float minimum, maximum, defaultValue;
        // defaultPosition is the normalised position of the default: lopass 20 to 18000 with
        // default 8000 gives ln(400) / ln(900) ≈ 0.8808, and the midpoint sqrt(20 · 18000) = 600.
        double midpoint, defaultPosition;
    };

    // Normalised 0.5 is the geometric mean; a value v sits at ln(v / min) / ln(max / min).
    const Row rows[] = {
        { "lopassFreq", 20, 18000, 8000, 600.0, std::log (400.0) / std::log (900.0) },
        { "hipassFreq", 20, 18000, 80, 600.0, std::log (4.0) / std::log (900.0) },
        { "exciterFreq", 1000, 20000, 5000, std::sqrt (1000.0 * 20000.0), std::log (5.0) / std::log (20.0) },
        { "deesserFreq", 1000, 10000, 5000, std::sqrt (1000.0 * 10000.0), std::log (5.0) / std::log (10.0) },
    };

    for (const auto& row : rows)
    {
        // A twin must carry the same skewed range as its control.
        for (const auto& id : { juce::String (row.id), juce::String (row.id) + "Range" })
        {
            SCOPED_TRACE (id);
            const auto& p = parameter (id);
            EXPECT_FLOAT_EQ (p.getNormalisableRange().start, row.minimum);
            EXPECT_FLOAT_EQ (p.getNormalisableRange().end, row.maximum);
            // An interval of 0 leaves the range continuous, with no step grid.
            EXPECT_EQ (p.getNormalisableRange().interval, 0.0f);
            // The tolerance is relative because the midpoints run from 600 to about 4472.
            EXPECT_NEAR (p.convertFrom0to1 (0.5f), row.midpoint, row.midpoint * 1.0e-5);
            // getDefaultValue returns the normalised position, compared here directly.
            EXPECT_NEAR (p.getDefaultValue(), row.defaultPosition, 1.0e-5);
            EXPECT_FLOAT_EQ (p.convertFrom0to1 (0.0f), row.minimum);
            // The top end is checked with a relative tolerance, as converting through the skew can
            // leave it a rounding step off.
            EXPECT_NEAR (p.convertFrom0to1 (1.0f), row.maximum, row.maximum * 1.0e-5);
        }
    }

    // By hand: the documented positions of the defaults.
    EXPECT_NEAR (parameter ("lopassFreq").getDefaultValue(), 0.8808, 1.0e-4);
    // ln(80 / 20) / ln(900) = 1.3863 / 6.8024 ≈ 0.2038.
    EXPECT_NEAR (parameter ("hipassFreq").getDefaultValue(), 0.2038, 1.0e-4);
    // ln(5) / ln(20) = 1.6094 / 2.9957 ≈ 0.5372.
    EXPECT_NEAR (parameter ("exciterFreq").getDefaultValue(), 0.5372, 1.0e-4);
    // ln(5) / ln(10) = 1.6094 / 2.3026 ≈ 0.6990.
    EXPECT_NEAR (parameter ("deesserFreq").getDefaultValue(), 0.6990, 1.0e-4);
}

TEST (ParameterConstants, NameTheirParameters)
{
    EXPECT_EQ (ParamIDs::gateThreshold, "gateThreshold");
    EXPECT_EQ (ParamIDs::gateThresholdRange, "gateThresholdRange");
    EXPECT_EQ (ParamNames::gateThreshold, "Gate Threshold");
    EXPECT_EQ (ParamNames::gateThresholdRange, "Gate Threshold Range");
    EXPECT_EQ (ParamNames::reverbPreDelay, "Reverb Pre-Delay");
    EXPECT_EQ (ParamNames::stutterTimeBpm, "Stutter Time BPM");
    // The last parameter sits at 276; an unknown ID gives -1.
    EXPECT_EQ (parameterIndexOf ("limiterOutputRange"), 276);
    EXPECT_EQ (parameterIndexOf ("noSuchParameter"), -1);
}

TEST (ParameterConstants, NameEachControlsRangeTwin)
{
    // An empty second entry means the ID names no twin.
    const std::pair<const char*, const char*> cases[] = {
        { "gateThreshold", "gateThresholdRange" },
        { "lopassFreq", "lopassFreqRange" },
        { "saturationDrive", "saturationDriveRange" },
        { "limiterOutput", "limiterOutputRange" }, // the last pair of the layout
        // No twin: a twin itself, the global parameters, follow choices, selectors, unknown IDs.
        { "gateThresholdRange", "" },
        { "limiterOutputRange", "" },
        { "pageNum", "" },
        { "mix", "" },
        { "refreshTimeBpm", "" },
        { "gateFollow", "" },
        { "sidechainShape", "" },
        { "phaserOrder", "" },
        { "delayPingPongDirection", "" },
        { "noSuchParameter", "" },
        { "", "" },
    };
    // Each ID either maps to its twin's ID or to an empty string.
    for (const auto& [id, twin] : cases)
        EXPECT_EQ (rangeTwinIdOf (id), twin) << id;

    // Every twin of the layout is named by its control, and nothing else is named.
    int named = 0;
    // Cross-check over the whole table, beyond the sample cases above.
    for (const auto& info : parameterTable())
    {
        const auto twin = rangeTwinIdOf (info.id);
        if (twin.isEmpty())
            continue;
        ++named;
        EXPECT_EQ (twin, juce::String (info.id) + "Range");
        // The twin an ID names must be in the table and flagged as a twin.
        EXPECT_TRUE (parameterTable()[(size_t) parameterIndexOf (twin)].isRangeTwin) << info.id;
    }
    // Each control names a distinct twin, all flagged as twins, so equal counts mean every twin is
    // named by exactly one control.
    EXPECT_EQ (named, (int) std::count_if (parameterTable().begin(), parameterTable().end(),
                                           [] (const ParameterInfo& info) { return info.isRangeTwin; }));
}
