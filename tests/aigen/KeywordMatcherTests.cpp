/*
 * Checks that KeywordMatcher::find reports, for each word the matcher was built from and in that
 * word's order, whether the word occurs anywhere in a text. It tests this three ways: against
 * hand-worked cases, against a plain std::string::find per word over random words and texts, and
 * with no words at all. Each test builds one matcher from its word list and then queries it with
 * several texts.
 */
#include "aigen/KeywordMatcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{
// Hands the matcher the text's data pointer and byte count; the result holds one flag per word the
// matcher was built from.
std::vector<bool> findIn (const KeywordMatcher& matcher, const std::string& text)
{
    return matcher.find (text.data(), text.size());
}

// The plain search for each word on its own.
std::vector<bool> searchEach (const std::vector<std::string>& words, const std::string& text)
{
    std::vector<bool> found;
    for (const auto& word : words)
        found.push_back (text.find (word) != std::string::npos);
    return found;
}
} // namespace

TEST (KeywordMatcher, FindsWordsAnywhereAndWithinEachOther)
{
    // Words that are prefixes, suffixes and middles of one another, a repeated word, an empty
    // one, and words of several bytes per character.
    const std::vector<std::string> words {
        "he",       "she",           "his",  "hers", "s",    "e",   "he",
        "",         "drum and bass", "bass", "ab",   "abab", "bab", "\xc3\xa9t\xc3\xa9",
        "t\xc3\xa9"
    };
    const KeywordMatcher matcher (words);

    struct Case
    {
        std::string text;
        std::vector<bool> found;
    };
    // Each flag list follows the words in order. In "ushers" the words he, she, hers, s and e are
    // found, and so is the repeated he; his is not. The empty word is found in every text, the
    // empty text included. "drum  and bass", with two spaces, misses "drum and bass" but still
    // holds "bass".
    const Case cases[] = {
        { "",
          { false, false, false, false, false, false, false, true, false, false, false, false, false, false, false } },
        { "ushers",
          { true, true, false, true, true, true, true, true, false, false, false, false, false, false, false } },
        { "this",
          { false, false, true, false, true, false, false, true, false, false, false, false, false, false, false } },
        { "drum and bass",
          { false, false, false, false, true, false, false, true, true, true, false, false, false, false, false } },
        { "drum  and bass",
          { false, false, false, false, true, false, false, true, false, true, false, false, false, false, false } },
        { "aabab",
          { false, false, false, false, false, false, false, true, false, false, true, true, true, false, false } },
        { "abba",
          { false, false, false, false, false, false, false, true, false, false, true, false, false, false, false } },
        { "\xc3\xa9t\xc3\xa9",
          { false, false, false, false, false, false, false, true, false, false, false, false, false, true, true } },
        { "t\xc3\xa9t\xc3\xa9",
          { false, false, false, false, false, false, false, true, false, false, false, false, false, true, true } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (findIn (matcher, c.text), c.found) << c.text;
}

TEST (KeywordMatcher, AgreesWithASearchForEachWord)
{
    // Words and texts over a small alphabet, so that words overlap, nest and repeat a lot.
    std::mt19937 random (11);
    // A fixed seed makes every run draw the same words and texts, so a failing round repeats. An
    // alphabet of four characters, space among them, makes words overlap often.
    const std::string alphabet = "ab -";
    const auto randomText = [&] (size_t maxLength)
    {
        // The length is drawn from 0 to maxLength inclusive, so empty words and empty texts occur
        // too.
        std::string text (random() % (maxLength + 1), ' ');
        for (auto& c : text)
            c = alphabet[random() % alphabet.size()];
        return text;
    };

    for (int round = 0; round < 200; ++round)
    {
        std::vector<std::string> words;
        // Each round has 1 to 30 words of up to 6 characters; duplicates and empty words can
        // appear.
        for (int i = 0, n = 1 + (int) (random() % 30); i < n; ++i)
            words.push_back (randomText (6));
        const KeywordMatcher matcher (words);

        for (int t = 0; t < 20; ++t)
        {
            const auto text = randomText (60);
            ASSERT_EQ (findIn (matcher, text), searchEach (words, text))
                << "round " << round << " text \"" << text << "\"";
        }
    }
}

TEST (KeywordMatcher, WithoutWordsFindsNothing)
{
    // An empty word list gives an empty result vector, not a list of false flags.
    const KeywordMatcher matcher ({});
    EXPECT_TRUE (findIn (matcher, "anything").empty());
}
