// Each module alone through the processor at the sample rates hosts run at, with every setting at
// the ends of its range: no filter may be designed where it turns unstable, so the output stays
// finite, and within full scale where the module clamps its own output. A module whose setting
// leaves the range a rate allows and comes back plays on as if it had never left.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testsupport;

namespace
{
constexpr int blockSize = 512;

// Enough audio for the modules' ramps (50 to 150 ms) to settle and for an unstable filter to
// diverge, which takes a few hundred samples.
constexpr double secondsPlayed = 0.25;

const double sampleRates[] = { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 96000.0, 192000.0 };

struct ModuleCase
{
    ModuleId module;

    // Whether the module's last step limits its output to [-1, 1]. The gate, telephone,
    // saturation, distortion and lo-fi modules mix a raw or gained wet part in unclamped; the
    // limiter applies its output gain after its clamp.
    bool clampsOutput;
};

void PrintTo (const ModuleCase& c, std::ostream* out)
{
    *out << moduleName (c.module);
}

enum class RangeEnd
{
    lowest,
    highest
};

bool isMixControl (const ParameterInfo& info)
{
    const juce::String id (info.id);
    return id.endsWith ("Mix") || id.endsWith ("MixRange");
}

bool isFollowChoice (const ParameterInfo& info)
{
    return info.conversion == EngineConversion::anyNonZero || info.conversion == EngineConversion::aboveHalf;
}

// Mix and its range twin up; every other control, twin and selector of the module at one end of
// its range; the follow choice as it is. Global parameters stay at their defaults, so the
// processor's output is the module's.
void setModuleToRangeEnd (ProcessorHarness& harness, ModuleId module, RangeEnd end)
{
    for (const auto& info : parameterTable())
    {
        if (info.module != indexOf (module) || isFollowChoice (info))
            continue;

        if (isMixControl (info))
            harness.set (info.id, info.maximum);
        else
            harness.set (info.id, end == RangeEnd::lowest ? info.minimum : info.maximum);
    }
}

class ModuleSettingEnds : public testing::TestWithParam<ModuleCase>
{
};

TEST_P (ModuleSettingEnds, FiniteAtEveryRateAndWithinFullScaleWhereClamped)
{
    const auto& c = GetParam();

    // The processor's own dry/wet blend at 100 % may round a full-scale sample by an ulp.
    constexpr float fullScale = 1.0f + 1e-6f;

    for (const auto rate : sampleRates)
    {
        for (const auto end : { RangeEnd::lowest, RangeEnd::highest })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, every setting at its " +
                          (end == RangeEnd::lowest ? "lowest" : "highest"));

            ProcessorHarness harness (rate, blockSize);
            setModuleToRangeEnd (harness, c.module, end);

            for (int m = 0; m < numModules; ++m)
                ASSERT_EQ (harness.processor->getEngine().isModuleActive ((ModuleId) m), m == indexOf (c.module))
                    << moduleName ((ModuleId) m);

            const auto blocks = static_cast<int> (std::ceil (secondsPlayed * rate / blockSize));
            int nonFinite = 0;
            float peak = 0.0f;

            for (int b = 0; b < blocks; ++b)
            {
                auto block = noise (2, blockSize, 1.0f, 100 + b);
                harness.process (block);

                for (int ch = 0; ch < 2; ++ch)
                {
                    for (int i = 0; i < blockSize; ++i)
                    {
                        const auto x = block.getSample (ch, i);
                        if (! std::isfinite (x))
                            ++nonFinite;
                        else
                            peak = std::max (peak, std::abs (x));
                    }
                }
            }

            EXPECT_EQ (nonFinite, 0) << "of " << 2 * blocks * blockSize << " samples";

            if (c.clampsOutput)
            {
                EXPECT_LE (peak, fullScale);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    EveryModule, ModuleSettingEnds,
    testing::Values (ModuleCase { ModuleId::gate, false }, ModuleCase { ModuleId::sidechain, true },
                     ModuleCase { ModuleId::fade, true }, ModuleCase { ModuleId::lopass, true },
                     ModuleCase { ModuleId::hipass, true }, ModuleCase { ModuleId::telephone, false },
                     ModuleCase { ModuleId::saturation, false }, ModuleCase { ModuleId::distortion, false },
                     ModuleCase { ModuleId::exciter, true }, ModuleCase { ModuleId::bitcrusher, true },
                     ModuleCase { ModuleId::lofi, false }, ModuleCase { ModuleId::vinyl, true },
                     ModuleCase { ModuleId::vibrato, true }, ModuleCase { ModuleId::tremolo, true },
                     ModuleCase { ModuleId::tapesim, true }, ModuleCase { ModuleId::chorus, true },
                     ModuleCase { ModuleId::flanger, true }, ModuleCase { ModuleId::phaser, true },
                     ModuleCase { ModuleId::deesser, true }, ModuleCase { ModuleId::delay, true },
                     ModuleCase { ModuleId::reverb, true }, ModuleCase { ModuleId::spread, true },
                     ModuleCase { ModuleId::compressor, true }, ModuleCase { ModuleId::limiter, false }),
    [] (const testing::TestParamInfo<ModuleCase>& testInfo)
    { return std::string (moduleName (testInfo.param.module)); });

// ---------------------------------------------------------------------------------------------

struct ReturnCase
{
    const char* name;
    double rate;
    const char* mix;     // set to 100 with its range twin in both runs
    const char* control; // set together with its range twin
    float outside;       // past what the rate allows
    float inside;
};

void PrintTo (const ReturnCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingBackInRange : public testing::TestWithParam<ReturnCase>
{
};

// One processor plays with the control past what the rate allows, then back inside; another
// plays the same input with the control inside all along. Once the module's filters have let go
// of the earlier sound, the two play the same: nothing of the first setting lingers.
TEST_P (SettingBackInRange, PlaysAsIfItHadNeverLeft)
{
    const auto& c = GetParam();
    const auto blocksPerSecond = c.rate / blockSize;
    const auto blocksOutside = static_cast<int> (std::ceil (0.1 * blocksPerSecond));
    const auto blocksInside = static_cast<int> (std::ceil (0.2 * blocksPerSecond));
    const juce::String control (c.control);

    ProcessorHarness returning (c.rate, blockSize), steady (c.rate, blockSize);

    for (const auto& [harness, value] : { std::pair { &returning, c.outside }, std::pair { &steady, c.inside } })
    {
        harness->set (c.mix, 100.0f);
        harness->set (juce::String (c.mix) + "Range", 100.0f);
        harness->set (control, value);
        harness->set (control + "Range", value);
    }

    for (int b = 0; b < blocksOutside + blocksInside; ++b)
    {
        if (b == blocksOutside)
        {
            returning.set (control, c.inside);
            returning.set (control + "Range", c.inside);
        }

        auto played = noise (2, blockSize, 0.5f, 300 + b);
        auto reference = played;
        returning.process (played);
        steady.process (reference);

        ASSERT_TRUE (allFinite (played)) << "block " << b;

        if (b == blocksOutside + blocksInside - 1)
        {
            float largestDifference = 0.0f;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    largestDifference =
                        std::max (largestDifference, std::abs (played.getSample (ch, i) - reference.getSample (ch, i)));

            EXPECT_LT (largestDifference, 1e-5f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    FilterModules, SettingBackInRange,
    testing::Values (ReturnCase { "ExciterAt32kHz", 32000.0, "exciterMix", "exciterFreq", 20000.0f, 5000.0f },
                     ReturnCase { "DistortionAt22kHz", 22050.0, "distortionMix", "distortionTone", 0.0f, 50.0f },
                     ReturnCase { "TelephoneAt8kHz", 8000.0, "telephoneMix", "telephonePeak", 0.0f, 50.0f }),
    [] (const testing::TestParamInfo<ReturnCase>& testInfo) { return std::string (testInfo.param.name); });
} // namespace
