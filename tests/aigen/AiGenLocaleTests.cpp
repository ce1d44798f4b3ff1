#include "AiGenTestSupport.h"
#include "aigen/AiGenGenerator.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <string>
#include <vector>

using namespace aigentest;

namespace
{
// Sets the process's locale, as a host may, and restores the one before when it goes. The three
// are those whose case rules differ: the plain C locale maps ASCII only, C.UTF-8 all of Unicode,
// and the Turkish one maps I to a dotless i. scripts/setup.sh makes the Turkish one.
class ScopedLocale
{
public:
    explicit ScopedLocale (const char* name) : previous (std::setlocale (LC_ALL, nullptr))
    {
        installed = std::setlocale (LC_ALL, name) != nullptr;
    }

    ~ScopedLocale() { std::setlocale (LC_ALL, previous.c_str()); }

    bool installed = false;

private:
    std::string previous;
};

const char* const locales[] = { "C", "C.UTF-8", "tr_TR.UTF-8" };

struct LocaleCase
{
    const char* description; // UTF-8
    const char* normalised;
    std::vector<RowLabel> visits;
};

// Matched by hand against the keyword rows; the same in every locale.
const LocaleCase localeCases[] = {
    // Fast, glitchy and stutter, capitalised, with an exclamation mark.
    { "FAST GLITCHY STUTTER!",
      "fast glitchy stutter",
      { { "genre", 1 }, { "intensity", 6 }, { "speed", 3 }, { "speed", 36 } } },
    { "Fast, Glitchy, Stutter!",
      "fast glitchy stutter",
      { { "genre", 1 }, { "intensity", 6 }, { "speed", 3 }, { "speed", 36 } } },
    { "INSTANT", "instant", { { "speed", 1 } } },
    { "MICRO", "micro", { { "speed", 1 }, { "speed", 23 }, { "genre", 17 } } },
    { "DIGITAL", "digital", { { "tone", 10 }, { "texture", 2 }, { "intensity", 25 }, { "speed", 43 } } },
    { "DRUM,  AND   BASS", "drum and bass", { { "genre", 7 } } },
    // Capital I with a dot above lower-cases to a plain i (Unicode's simple mapping).
    { "\xc4\xb0NSTANT", "instant", { { "speed", 1 } } },
    // A dotless small i is another letter.
    { "\xc4\xb1nstant", "\xc4\xb1nstant", {} },
    // The Kelvin sign lower-cases to k.
    { "\xe2\x84\xaa"
      "EVLAR",
      "kevlar",
      { { "texture", 76 } } },
    { "\xe2\x84\xaa"
      "EVLAR, \xc4\xb0NSTANT",
      "kevlar instant",
      { { "speed", 1 }, { "texture", 76 } } },
    // Letters beyond ASCII: lower-cased everywhere, matching nothing here.
    { "\xc3\x89"
      "CHO \xce\xa3\xce\x9f\xce\xa6\xce\x99\xce\x91\xce\xa3 \xe1\xba\x9e \xef\xbc\xa1", // ÉCHO ΣΟΦΙΑΣ ẞ Ａ
      "\xc3\xa9"
      "cho \xcf\x83\xce\xbf\xcf\x86\xce\xb9\xce\xb1\xcf\x83 \xc3\x9f \xef\xbd\x81", // écho σοφιασ ß ａ
      {} },
    // Only ASCII white space is trimmed: the ideographic space stays, in every locale.
    { " \t\xe3\x80\x80qwerty\xe3\x80\x80\r\n", "\xe3\x80\x80qwerty\xe3\x80\x80", {} },
};

std::vector<RowLabel> visitedRows (const AiGenGenerator& generator, const juce::String& description)
{
    std::vector<RowLabel> rows;
    for (const auto* entry : generator.matchKeywords (AiGenGenerator::normaliseDescription (description)))
        rows.push_back (labelOf (generator.getKeywordTable(), entry));
    return rows;
}
} // namespace

TEST (AiGenLocale, NormalisesAndMatchesTheSameInEveryLocale)
{
    const AiGenGenerator generator (nullptr, 1);

    for (const auto* name : locales)
    {
        SCOPED_TRACE (name);
        const ScopedLocale locale (name);
        ASSERT_TRUE (locale.installed) << "the locale " << name
                                       << " is not installed; scripts/setup.sh makes it (locales, localedef)";

        // The locale is in force: the C library's own case mapping shows its rules.
        const auto libraryLower = [] (std::wint_t c) { return std::towlower (c); };
        if (std::string (name) == "tr_TR.UTF-8")
        {
            ASSERT_EQ (libraryLower (L'I'), (std::wint_t) 0x131);
        }
        else if (std::string (name) == "C.UTF-8")
        {
            ASSERT_EQ (libraryLower (0x212a), (std::wint_t) L'k');
        }
        else
        {
            ASSERT_EQ (libraryLower (0xc9), (std::wint_t) 0xc9);
        }

        for (const auto& c : localeCases)
        {
            const auto description = juce::String::fromUTF8 (c.description);
            EXPECT_EQ (AiGenGenerator::normaliseDescription (description), juce::String::fromUTF8 (c.normalised))
                << c.description;
            EXPECT_EQ (visitedRows (generator, description), c.visits) << c.description;
        }
    }
}

TEST (AiGenLocale, TheSameSeedAndDescriptionGenerateTheSameInEveryLocale)
{
    const auto description = juce::String::fromUTF8 ("FAST GLITCHY STUTTER! \xc4\xb0NSTANT, DIGITAL \xe2\x84\xaa"
                                                     "EVLAR");

    std::vector<juce::String> presets;
    for (const auto* name : locales)
    {
        const ScopedLocale locale (name);
        ASSERT_TRUE (locale.installed) << name;
        AiGenGenerator generator (nullptr, 2024);
        presets.push_back (generator.generatePreset (description) + "|" + generator.generatePreset (description));
    }

    // The speed rows of "fast" and "instant" always propose a stutter division.
    EXPECT_TRUE (presets[0].contains ("stutterTimeBpm=")) << presets[0];
    for (size_t i = 1; i < presets.size(); ++i)
        EXPECT_EQ (presets[i], presets[0]) << locales[i];
}
