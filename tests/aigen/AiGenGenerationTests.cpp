/*
 * Exercises the keyword-driven preset generator against a live processor's parameter state. Tests
 * build small tables of one-keyword rows, generate preset text from a description, split it back
 * into (id, value) pairs, apply it, and read each parameter's value in its own units. Generation
 * averages each parameter's kept proposals across matched rows, prints lines sorted by id with two
 * decimals, and draws from a seeded sequence. Applying clamps, snaps to steps, copies into range
 * twins and reports values as written. Several tests apply more than one preset on one generator,
 * so later expectations depend on what earlier applications left behind.
 */
#include "aigen/AiGenGenerator.h"
#include "parameters/Parameters.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <thread>

namespace
{
// Each test gets a fresh fixture and so a processor at its defaults; every generator built here
// points at that processor's parameter state, so applied presets show through value().
class AiGenGeneration : public testing::Test
{
protected:
    // Reads the value in the parameter's own units rather than the 0 to 1 form; the returned
    // pointer is dereferenced, so the id must name an existing parameter.
    float value (const juce::String& id) const { return processor.apvts.getRawParameterValue (id)->load(); }

    // A generator over a table of one-keyword rows, "row0", "row1", ...
    AiGenGenerator generatorFor (std::vector<std::vector<ParamRange>> rows, std::uint32_t seed = 1)
    {
        std::vector<KeywordEntry> table;
        for (size_t i = 0; i < rows.size(); ++i)
        {
            // Every row is built alike and differs only in its keyword, so a description picks
            // rows purely by naming "rowN".
            KeywordEntry entry ({ "row" + juce::String (i) }, 1.0f);
            for (const auto& range : rows[i])
                entry.addRange (range.paramID, range.min, range.max, range.probability);
            table.push_back (entry);
        }
        // The generator is given this table instead of the one it builds with only a state and a
        // seed.
        return AiGenGenerator (&processor.apvts, seed, table);
    }

    QNRivetfallAudioProcessor processor;
};

// The preset lines as (id, value text) pairs.
std::vector<std::pair<juce::String, juce::String>> presetLines (const juce::String& preset)
{
    std::vector<std::pair<juce::String, juce::String>> lines;
    // trimEnd drops the final newline, so fromLines yields no empty last line; each line is split
    // at its first '=', e.g. "mix=12.50" gives ("mix", "12.50").
    for (const auto& line : juce::StringArray::fromLines (preset.trimEnd()))
        lines.emplace_back (line.upToFirstOccurrenceOf ("=", false, false),
                            line.fromFirstOccurrenceOf ("=", false, false));
    return lines;
}
} // namespace

TEST_F (AiGenGeneration, AveragesTheKeptProposalsOfEachParameter)
{
    // row0 proposes one parameter three times, so its average (0 + 3 + 6) / 3 = 3 is a fixed value
    // and needs no random draw.
    auto generator = generatorFor ({
        { { "stutterTimeBpm", 0, 0, 1 }, { "stutterTimeBpm", 3, 3, 1 }, { "stutterTimeBpm", 6, 6, 1 } },
        { { "refreshTimeBpm", 9, 9, 1 } },
        { { "refreshTimeBpm", 12, 12, 1 } },
        { { "mix", 10, 20, 1 } },
        { { "mix", 30, 60, 1 } },
    });

    EXPECT_EQ (generator.generatePreset ("row0"), "stutterTimeBpm=3.00\n");
    // 9 and 12 average to 10.5, which the division parameter snaps to 11.
    const auto preset = generator.generatePreset ("row1 row2");
    // The preset keeps the unsnapped average; snapping happens only when it is applied.
    EXPECT_EQ (preset, "refreshTimeBpm=10.50\n");
    // The report echoes the preset's value, 10.50, not the held 11.
    EXPECT_EQ (generator.applyGeneratedPreset (preset).report, "1 parameters applied:\nrefreshTimeBpm = 10.50\n");
    EXPECT_EQ (value ("refreshTimeBpm"), 11.0f);

    // 10 to 20 and 30 to 60 average to 20 to 40.
    for (int i = 0; i < 50; ++i)
    {
        // Draws are random, so fifty runs check that each lands inside the averaged bounds; both
        // rows propose mix, so they merge into one line.
        const auto lines = presetLines (generator.generatePreset ("row3 row4"));
        ASSERT_EQ (lines.size(), 1u);
        const auto mix = lines[0].second.getFloatValue();
        EXPECT_GE (mix, 20.0f);
        EXPECT_LE (mix, 40.0f);
    }
}

TEST_F (AiGenGeneration, OneMatchedRowListsItsParametersInIdOrderWithinTheirRanges)
{
    // The ranges are listed out of order on purpose; the expected lines below are sorted by id.
    auto generator = generatorFor ({ {
        { "stutterTimeFree", 100, 200, 1 },
        { "delayMix", 30, 60, 1 },
        { "compressorAttack", 1, 10, 1 },
        { "bitcrusherBit", 2, 6, 1 },
    } });

    // Upper case and a trailing '!' still match "row0", so matching does not depend on case or
    // that punctuation.
    const auto lines = presetLines (generator.generatePreset ("ROW0!"));
    const std::vector<std::tuple<const char*, float, float>> expected {
        { "bitcrusherBit", 2, 6 },
        { "compressorAttack", 1, 10 },
        { "delayMix", 30, 60 },
        { "stutterTimeFree", 100, 200 },
    };
    ASSERT_EQ (lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const auto& [id, min, max] = expected[i];
        EXPECT_EQ (lines[i].first, id);
        // Checks that each value is printed with exactly two decimals.
        EXPECT_TRUE (lines[i].second.matchesWildcard ("*.??", false)) << lines[i].second;
        EXPECT_GE (lines[i].second.getFloatValue(), min) << id;
        EXPECT_LE (lines[i].second.getFloatValue(), max) << id;
    }

    // IDs are ordered by character code: upper case before lower case.
    auto byCode = generatorFor ({ { { "b", 1, 1, 1 }, { "B", 1, 1, 1 }, { "a", 1, 1, 1 } } });
    // Character codes decide the order: 'B' is 66, 'a' 97, 'b' 98.
    EXPECT_EQ (byCode.generatePreset ("row0"), "B=1.00\na=1.00\nb=1.00\n");
}

TEST_F (AiGenGeneration, TheSameSeedRepeatsAndTheSequenceContinues)
{
    // input has probability 0.5, so whether its line appears is itself part of the seeded sequence
    // that the two generators must agree on.
    const std::vector<std::vector<ParamRange>> rows { { { "mix", 0, 100, 1 }, { "input", -24, 24, 0.5f } } };
    auto first = generatorFor (rows, 77);
    auto second = generatorFor (rows, 77);

    const auto a = first.generatePreset ("row0");
    EXPECT_EQ (second.generatePreset ("row0"), a);
    // A second call on the same generator continues its sequence rather than restarting it, so the
    // text differs from the first call.
    EXPECT_NE (first.generatePreset ("row0"), a);
}

TEST_F (AiGenGeneration, SnapsToStepsAndSwitchesWhileTheReportShowsTheValueAsGenerated)
{
    // This generator is built from a state and a seed alone; only applying is tested here.
    AiGenGenerator generator (&processor.apvts, 1);
    const auto report = generator
                            .applyGeneratedPreset ("stutterSync=0.30\nrefreshSync=0.70\nrefreshTimeBpm=10.40\n"
                                                   "gateAttack=12.34\nlopassFreq=1234.56\nphaserOrder=3.60")
                            .report;
    EXPECT_EQ (report, "6 parameters applied:\nstutterSync = 0.30\nrefreshSync = 0.70\nrefreshTimeBpm = 10.40\n"
                       "gateAttack = 12.34\nlopassFreq = 1234.56\nphaserOrder = 3.60\n");
    // Switches snap to the nearer end: 0.30 goes to 0 and 0.70 to 1.
    EXPECT_EQ (value ("stutterSync"), 0.0f);
    EXPECT_EQ (value ("refreshSync"), 1.0f);
    EXPECT_EQ (value ("refreshTimeBpm"), 10.0f);
    // 12.34 is held as 12.3, a step of a tenth; lopassFreq below has no step and keeps 1234.56.
    EXPECT_NEAR (value ("gateAttack"), 12.3f, 1e-4f);
    EXPECT_NEAR (value ("lopassFreq"), 1234.56f, 0.01f);
    EXPECT_EQ (value ("phaserOrder"), 4.0f);
}

TEST_F (AiGenGeneration, ClampsProposalsOutsideTheParameterRange)
{
    // Both ranges lie outside their parameters' ranges: spreadWidth above its maximum of 100,
    // stutterTimeFree below its minimum of 5.
    auto generator = generatorFor ({ { { "spreadWidth", 120, 200, 1 }, { "stutterTimeFree", 1, 4, 1 } } });
    // Moves spreadWidth to the bottom of its range first, so the 100 seen later can only come from
    // clamping the applied value.
    processor.apvts.getParameter ("spreadWidth")->setValueNotifyingHost (0.0f);

    const auto preset = generator.generatePreset ("row0");
    const auto lines = presetLines (preset);
    ASSERT_EQ (lines.size(), 2u);
    // spreadWidth sorts before stutterTimeFree ('p' before 't'), so it is the first line.
    const auto width = lines[0].second.getFloatValue();
    EXPECT_GE (width, 120.0f);
    EXPECT_LE (width, 200.0f);

    const auto report = generator.applyGeneratedPreset (preset).report;
    // The report carries the unclamped text while the parameter holds the clamped value.
    EXPECT_TRUE (report.contains ("spreadWidth = " + lines[0].second + "\n")) << report;
    EXPECT_TRUE (report.contains ("stutterTimeFree = " + lines[1].second + "\n")) << report;
    EXPECT_EQ (value ("spreadWidth"), 100.0f);
    EXPECT_EQ (value ("stutterTimeFree"), 5.0f);

    // -30 lies below input's minimum of -24; it is reported as written and held at -24.
    EXPECT_EQ (generator.applyGeneratedPreset ("input=-30").report, "1 parameters applied:\ninput = -30.00\n");
    EXPECT_EQ (value ("input"), -24.0f);
}

// A generated value, like a typed one, is a value without a glide: a parameter with a range twin
// gets the same value in its twin, while the report names only what was generated.
TEST_F (AiGenGeneration, AGeneratedValueSetsItsRangeTwinToTheSameValue)
{
    // Twins away from their controls first, so a twin left alone would show.
    const auto setUnits = [&] (const juce::String& id, float units)
    {
        auto* parameter = processor.apvts.getParameter (id);
        // convertTo0to1 turns a value in units into the 0 to 1 form that setValueNotifyingHost
        // expects.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (units));
    };
    setUnits ("gateThresholdRange", -50.0f);
    setUnits ("spreadWidthRange", 10.0f);
    setUnits ("lopassFreqRange", 20.0f);

    auto generator = generatorFor ({ {
        { "lopassMix", 70.63f, 70.63f, 1 },    // twin at its default 0
        { "gateThreshold", -20, -20, 1 },      // twin at -50
        { "spreadWidth", 150, 150, 1 },        // above the range: both end at 100
        { "lopassFreq", 1234.5f, 1234.5f, 1 }, // logarithmic, no step
        { "stutterTimeBpm", 5, 5, 1 },         // global: no twin
        { "phaserOrder", 3, 3, 1 },            // selector: no twin
        { "delayPingPong", 1, 1, 1 },          // switch-like selector: no twin
    } });

    std::map<juce::String, float> before;
    // A snapshot of every parameter, so that any parameter not in the expected map can be checked
    // as untouched.
    for (const auto& info : parameterTable())
        before[info.id] = value (info.id);

    const auto preset = generator.generatePreset ("row0");
    // The row's lines come out sorted by id, whatever order they were given in.
    EXPECT_EQ (preset, "delayPingPong=1.00\ngateThreshold=-20.00\nlopassFreq=1234.50\nlopassMix=70.63\n"
                       "phaserOrder=3.00\nspreadWidth=150.00\nstutterTimeBpm=5.00\n");
    EXPECT_EQ (generator.applyGeneratedPreset (preset).report,
               "7 parameters applied:\ndelayPingPong = 1.00\ngateThreshold = -20.00\nlopassFreq = 1234.50\n"
               "lopassMix = 70.63\nphaserOrder = 3.00\nspreadWidth = 150.00\nstutterTimeBpm = 5.00\n");

    // What each parameter holds now, in its units: the generated value, clamped and on its step.
    const std::map<juce::String, float> expected {
        { "delayPingPong", 1.0f },      { "gateThreshold", -20.0f },    { "gateThresholdRange", -20.0f },
        { "lopassFreq", 1234.5f },      { "lopassFreqRange", 1234.5f }, { "lopassMix", 70.63f },
        { "lopassMixRange", 70.63f },   { "phaserOrder", 3.0f },        { "spreadWidth", 100.0f },
        { "spreadWidthRange", 100.0f }, { "stutterTimeBpm", 5.0f },
    };

    for (const auto& info : parameterTable())
    {
        const auto found = expected.find (info.id);
        // Parameters not in the map, twins of globals and selectors included, must hold exactly
        // their earlier values.
        if (found != expected.end())
            EXPECT_NEAR (value (info.id), found->second, 0.01f) << info.id;
        else
            EXPECT_EQ (value (info.id), before[info.id]) << info.id; // neighbours of selectors too
    }

    // The twin holds exactly what its control holds, not merely something close.
    for (const auto* id : { "gateThreshold", "lopassFreq", "lopassMix", "spreadWidth" })
        EXPECT_EQ (processor.apvts.getParameter (juce::String (id) + "Range")->getValue(),
                   processor.apvts.getParameter (id)->getValue())
            << id;

    // A line for a twin itself sets that twin only; after its control's line (IDs in order) it
    // has the last word.
    EXPECT_EQ (generator.applyGeneratedPreset ("lopassMix=40\nlopassMixRange=10").report,
               "2 parameters applied:\nlopassMix = 40.00\nlopassMixRange = 10.00\n");
    // The control's line copies 40 into its twin, and the later twin line then overwrites the twin
    // with 10.
    EXPECT_EQ (value ("lopassMix"), 40.0f);
    EXPECT_EQ (value ("lopassMixRange"), 10.0f);
    EXPECT_EQ (generator.applyGeneratedPreset ("lopassMixRange=25").report,
               "1 parameters applied:\nlopassMixRange = 25.00\n");
    // A twin line alone moves only the twin; its control keeps 40.
    EXPECT_EQ (value ("lopassMix"), 40.0f);
    EXPECT_EQ (value ("lopassMixRange"), 25.0f);
}

TEST_F (AiGenGeneration, RefusesValuesThatAreNotFiniteNumbers)
{
    AiGenGenerator generator (&processor.apvts, 1);
    // Sets a known value, so each refusal below can be seen as leaving mix unchanged.
    generator.applyGeneratedPreset ("mix=42");
    ASSERT_EQ (value ("mix"), 42.0f);

    // Refused values are: NaN, both infinities, 1e39 (beyond float's range), plain letters,
    // trailing letters, an empty value, and a second '='.
    for (const auto* text : { "mix=nan", "mix=inf", "mix=-inf", "mix=1e39", "mix=abc", "mix=12abc", "mix=", "mix=1=2" })
    {
        EXPECT_EQ (generator.applyGeneratedPreset (text).report, AiGenGenerator::nothingApplied) << text;
        EXPECT_EQ (value ("mix"), 42.0f) << text;
    }

    // A refused line leaves the others to be applied.
    EXPECT_EQ (generator.applyGeneratedPreset ("mix=nan\nmix=50").report, "1 parameters applied:\nmix = 50.00\n");

    // A table proposing values that are not finite generates them, and applying refuses them.
    const auto infinity = std::numeric_limits<float>::infinity();
    // NaN bounds and an infinite upper bound still yield preset lines; only applying them refuses
    // them.
    auto broken = generatorFor ({ { { "mix", std::nanf (""), std::nanf (""), 1 }, { "input", 0, infinity, 1 } } });
    const auto preset = broken.generatePreset ("row0");
    EXPECT_EQ (broken.applyGeneratedPreset (preset).report, AiGenGenerator::nothingApplied) << preset;
    // mix still holds the 50 applied earlier in this test, and input its default 0.
    EXPECT_EQ (value ("mix"), 50.0f);
    EXPECT_EQ (value ("input"), 0.0f);
}

TEST_F (AiGenGeneration, ReportTexts)
{
    AiGenGenerator generator (&processor.apvts, 1);

    struct Case
    {
        const char* preset;
        juce::String report;
        int numApplied;
    };
    // nothingRecognised means no line held an assignment; nothingApplied means some did, but none
    // named a known parameter.
    const Case cases[] = {
        { "", AiGenGenerator::nothingRecognised, 0 },
        { "  \r\n\n\t ", AiGenGenerator::nothingRecognised, 0 },
        { "no assignment here", AiGenGenerator::nothingRecognised, 0 },
        { "notAParameter=3", AiGenGenerator::nothingApplied, 0 },
        { "mix=50\nnotAParameter=3", "1 parameters applied:\nmix = 50.00\n", 1 },
        { "  mix = 12.5 \r\n\r\ninput=-3\routput=+1",
          "3 parameters applied:\nmix = 12.50\ninput = -3.00\noutput = 1.00\n", 3 },
    };
    for (const auto& c : cases)
    {
        const auto application = generator.applyGeneratedPreset (c.preset);
        EXPECT_EQ (application.report, c.report) << c.preset;
        EXPECT_EQ (application.numApplied, c.numApplied) << c.preset;
    }

    // All cases share one generator and processor, so these values are the ones left by the last
    // case.
    EXPECT_EQ (value ("mix"), 12.5f);
    EXPECT_EQ (value ("input"), -3.0f);

    // Without a parameter state nothing is set and nothing is reported.
    AiGenGenerator detached (nullptr, 1);
    const auto detachedApplication = detached.applyGeneratedPreset ("mix=50");
    EXPECT_EQ (detachedApplication.report, "");
    EXPECT_EQ (detachedApplication.numApplied, 0);
    EXPECT_EQ (value ("mix"), 12.5f);
}

TEST_F (AiGenGeneration, ADescriptionWithoutKeywordsChangesNothing)
{
    AiGenGenerator generator (&processor.apvts, 1);
    juce::MemoryBlock before;
    // Serialises the whole processor state, so the comparison below catches a change to any
    // parameter.
    processor.getStateInformation (before);

    // No word matches a keyword, so the preset is empty, and applying empty text counts as
    // recognising nothing.
    const auto preset = generator.generatePreset ("qwerty zxcv");
    EXPECT_EQ (preset, "");
    EXPECT_EQ (generator.applyGeneratedPreset (preset).report, AiGenGenerator::nothingRecognised);

    juce::MemoryBlock after;
    processor.getStateInformation (after);
    EXPECT_EQ (before, after);
}

TEST (AiGenPresetLines, KeepsTrimmedLinesThatHoldAnAssignment)
{
    // Each line is trimmed, lines without '=' are dropped, and the kept ones are joined by '\n'
    // with no trailing newline; "=" alone and "x==y" both count as assignments.
    const std::pair<const char*, const char*> cases[] = {
        { "a=1\nb=2\n", "a=1\nb=2" },
        { "  a=1 \r\n\r\n b = 2\rjunk\n=\n", "a=1\nb = 2\n=" },
        { "\n\n", "" },
        { "no equals", "" },
        { "x==y", "x==y" },
    };
    for (const auto& [text, cleaned] : cases)
        EXPECT_EQ (AiGenGenerator::filterPresetLines (text), cleaned) << text;
}

TEST_F (AiGenGeneration, GeneratesAndAppliesOnAWorkerThread)
{
    struct Watcher : juce::AudioProcessorValueTreeState::Listener
    {
        // Records which thread delivered the last change to mix.
        void parameterChanged (const juce::String&, float) override { thread = std::this_thread::get_id(); }
        std::thread::id thread;
    } watcher;
    // Registered before the worker starts, so the change made on it is seen.
    processor.apvts.addParameterListener ("mix", &watcher);

    // Uses the generator's own keyword table, which holds the "subtle" row.
    AiGenGenerator generator (&processor.apvts, 3);
    juce::String report;
    std::thread::id worker;
    std::thread thread (
        [&]
        {
            worker = std::this_thread::get_id();
            report = generator.applyGeneratedPreset (generator.generatePreset ("subtle")).report;
        });
    // Joining before reading report, worker and watcher.thread orders those writes before the
    // reads.
    thread.join();
    // Removed while the watcher is still in scope.
    processor.apvts.removeParameterListener ("mix", &watcher);

    // The row of "subtle" always proposes the overall mix from 15 to 40.
    EXPECT_TRUE (report.contains ("\nmix = ")) << report;
    EXPECT_GE (value ("mix"), 15.0f);
    EXPECT_LE (value ("mix"), 40.0f);
    // The listener ran on the worker thread itself, so applying notified listeners synchronously
    // on the calling thread.
    EXPECT_EQ (watcher.thread, worker);
}
