/*
 * Pins the generator's exact output for fixed seeds against its built-in keyword table. For each
 * seed, a fresh processor and generator run the listed descriptions in turn. Each must visit the
 * given table rows in order, produce the exact preset and report texts, and leave every parameter
 * at the value its preset line predicts after clamping and stepping. Generations within one case
 * share a generator, so each draws from where the previous one left the seeded sequence; seed 2024
 * repeats one description and so gets a different preset the second time.
 */
#include "aigen/AiGenGenerator.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One description run through the generator, with everything it must produce.
struct Generation
{
    const char* description;
    std::vector<int> visits; // table positions from 1, in visit order
    // The exact generated text, including the trailing newline after its last line.
    const char* preset;
    // The exact report text from applying that preset.
    const char* report;
};

struct GoldenCase
{
    // The seed the case's single generator is built with.
    std::uint32_t seed;
    std::vector<Generation> generations; // in a row, by one generator
};

// Worked out by golden_generation.py (next to this file) from the generation rules alone; see
// its header for how to rerun it. Every description matches only rows whose weights and ranges
// are fixed, so the script needs no copy of the authored rows.
const GoldenCase goldenCases[] = {
    { 1,
      {
          { "Tectonic, punchy GLITCH: aggressive kevlar!!",
            { 157, 238, 62, 276, 86, 54 },
            "bitcrusherBit=5.68\n"
            "bitcrusherMix=56.55\n"
            "compressorAttack=5.11\n"
            "compressorMix=76.76\n"
            "compressorRatio=6.58\n"
            "compressorRelease=71.06\n"
            "compressorThreshold=-5.76\n"
            "distortionDrive=62.61\n"
            "distortionMix=78.53\n"
            "exciterFreq=7003.72\n"
            "exciterMix=55.77\n"
            "limiterMix=79.05\n"
            "limiterThreshold=-2.79\n"
            "refreshTimeBpm=22.00\n"
            "refreshTimeFree=9092.80\n"
            "stutterTimeBpm=15.38\n"
            "stutterTimeFree=4558.07\n",
            "17 parameters applied:\n"
            "bitcrusherBit = 5.68\n"
            "bitcrusherMix = 56.55\n"
            "compressorAttack = 5.11\n"
            "compressorMix = 76.76\n"
            "compressorRatio = 6.58\n"
            "compressorRelease = 71.06\n"
            "compressorThreshold = -5.76\n"
            "distortionDrive = 62.61\n"
            "distortionMix = 78.53\n"
            "exciterFreq = 7003.72\n"
            "exciterMix = 55.77\n"
            "limiterMix = 79.05\n"
            "limiterThreshold = -2.79\n"
            "refreshTimeBpm = 22.00\n"
            "refreshTimeFree = 9092.80\n"
            "stutterTimeBpm = 15.38\n"
            "stutterTimeFree = 4558.07\n" },
      } },
    { 2024,
      {
          { "Fibonacci triplet cross-rhythm",
            { 14, 32, 44 },
            "refreshSync=1.00\n"
            "stutterSync=1.00\n"
            "stutterTimeBpm=8.11\n",
            "3 parameters applied:\n"
            "refreshSync = 1.00\n"
            "stutterSync = 1.00\n"
            "stutterTimeBpm = 8.11\n" },
          { "Fibonacci triplet cross-rhythm",
            { 14, 32, 44 },
            "refreshSync=1.00\n"
            "refreshTimeBpm=1.00\n"
            "stutterSync=1.00\n"
            "stutterTimeBpm=9.14\n",
            "4 parameters applied:\n"
            "refreshSync = 1.00\n"
            "refreshTimeBpm = 1.00\n"
            "stutterSync = 1.00\n"
            "stutterTimeBpm = 9.14\n" },
      } },
    { 7,
      {
          { "telephone fission horizon wide",
            { 60, 128, 91, 156 },
            "bitcrusherBit=3.04\n"
            "bitcrusherMix=90.41\n"
            "chorusDepth=68.13\n"
            "chorusMix=56.58\n"
            "distortionDrive=93.81\n"
            "distortionMix=84.82\n"
            "limiterMix=90.66\n"
            "limiterThreshold=-1.63\n"
            "lopassMix=38.64\n"
            "reverbMix=86.81\n"
            "reverbTail=23.82\n"
            "spreadMix=80.06\n"
            "spreadWidth=112.64\n"
            "stutterTimeFree=707.63\n"
            "telephoneMix=68.08\n"
            "telephonePeak=97.18\n",
            "16 parameters applied:\n"
            "bitcrusherBit = 3.04\n"
            "bitcrusherMix = 90.41\n"
            "chorusDepth = 68.13\n"
            "chorusMix = 56.58\n"
            "distortionDrive = 93.81\n"
            "distortionMix = 84.82\n"
            "limiterMix = 90.66\n"
            "limiterThreshold = -1.63\n"
            "lopassMix = 38.64\n"
            "reverbMix = 86.81\n"
            "reverbTail = 23.82\n"
            "spreadMix = 80.06\n"
            "spreadWidth = 112.64\n"
            "stutterTimeFree = 707.63\n"
            "telephoneMix = 68.08\n"
            "telephonePeak = 97.18\n" },
      } },
    { 99,
      {
          { "hardstyle jazz fusion, subtle",
            { 168, 185, 119 },
            "chorusDepth=41.43\n"
            "chorusMix=44.24\n"
            "compressorMix=85.48\n"
            "compressorThreshold=-7.53\n"
            "distortionDrive=92.81\n"
            "distortionMix=90.66\n"
            "limiterMix=94.94\n"
            "limiterThreshold=-1.52\n"
            "lopassMix=16.74\n"
            "mix=38.22\n"
            "reverbMix=35.41\n"
            "reverbTail=3.19\n"
            "saturationDrive=22.21\n"
            "saturationMix=54.35\n"
            "stutterSync=1.00\n"
            "stutterTimeBpm=9.10\n"
            "stutterTimeFree=613.72\n",
            "17 parameters applied:\n"
            "chorusDepth = 41.43\n"
            "chorusMix = 44.24\n"
            "compressorMix = 85.48\n"
            "compressorThreshold = -7.53\n"
            "distortionDrive = 92.81\n"
            "distortionMix = 90.66\n"
            "limiterMix = 94.94\n"
            "limiterThreshold = -1.52\n"
            "lopassMix = 16.74\n"
            "mix = 38.22\n"
            "reverbMix = 35.41\n"
            "reverbTail = 3.19\n"
            "saturationDrive = 22.21\n"
            "saturationMix = 54.35\n"
            "stutterSync = 1.00\n"
            "stutterTimeBpm = 9.10\n"
            "stutterTimeFree = 613.72\n" },
      } },
    { 5489,
      {
          { "Chiffon   sheer; bulletproof",
            { 224, 276 },
            "chorusDepth=20.57\n"
            "compressorMix=65.65\n"
            "compressorThreshold=-9.53\n"
            "exciterFreq=13950.17\n"
            "exciterMix=48.83\n"
            "limiterMix=79.89\n"
            "limiterThreshold=-2.14\n"
            "reverbMix=73.87\n"
            "reverbTail=4.95\n",
            "9 parameters applied:\n"
            "chorusDepth = 20.57\n"
            "compressorMix = 65.65\n"
            "compressorThreshold = -9.53\n"
            "exciterFreq = 13950.17\n"
            "exciterMix = 48.83\n"
            "limiterMix = 79.89\n"
            "limiterThreshold = -2.14\n"
            "reverbMix = 73.87\n"
            "reverbTail = 4.95\n" },
      } },
};

// What the parameter holds after a value in its own units: clamped into its range, then moved
// to the nearest step; a switch is on above one half.
float heldValue (const juce::String& id, float value)
{
    // Looks up the parameter's range and step by its position in the parameter table.
    const auto& info = parameterTable()[(size_t) parameterIndexOf (id)];
    value = std::min (std::max (value, info.minimum), info.maximum);
    // A step of zero marks a continuous parameter, which is only clamped.
    if (info.step > 0.0f)
        value = info.minimum + info.step * std::floor ((value - info.minimum) / info.step + 0.5f);
    return value;
}
} // namespace

TEST (AiGenGolden, FixedSeedsGiveTheWorkedOutPresetsReportsAndValues)
{
    for (const auto& golden : goldenCases)
    {
        // A fresh processor per seed, so no values carry over between cases.
        QNRivetfallAudioProcessor processor;
        AiGenGenerator generator (&processor.apvts, golden.seed);
        // The table's first row, so that subtracting it from a matched entry gives that row's
        // position.
        const auto* first = generator.getKeywordTable().data();

        for (const auto& generation : golden.generations)
        {
            // A label naming the seed and the quoted description, attached to every failure
            // message.
            const auto at = juce::String (golden.seed) + " \"" + generation.description + "\"";

            std::vector<int> visits;
            // Matching takes the normalised description and yields pointers into the generator's
            // table in visit order.
            for (const auto* entry :
                 generator.matchKeywords (AiGenGenerator::normaliseDescription (generation.description)))
                visits.push_back (static_cast<int> (entry - first) + 1);
            EXPECT_EQ (visits, generation.visits) << at;

            const auto preset = generator.generatePreset (generation.description);
            EXPECT_EQ (preset, generation.preset) << at;
            // Applying must succeed on exactly the generated text and echo its values unchanged.
            EXPECT_EQ (generator.applyGeneratedPreset (preset).report, generation.report) << at;

            // Walks the expected preset rather than the generated one, so the held values are
            // checked even when the texts differ.
            for (const auto& line : juce::StringArray::fromLines (juce::String (generation.preset).trimEnd()))
            {
                const auto id = line.upToFirstOccurrenceOf ("=", false, false);
                const auto expected = heldValue (id, line.fromFirstOccurrenceOf ("=", false, false).getFloatValue());
                // The tolerance grows with magnitude: 1e-4 for values up to 1, and about 1.4 for
                // 13950.17.
                EXPECT_NEAR (processor.apvts.getRawParameterValue (id)->load(), expected,
                             1e-4f * std::max (1.0f, std::abs (expected)))
                    << at << " " << id;
            }
        }
    }
}
