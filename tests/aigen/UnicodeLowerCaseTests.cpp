/*
 * Checks toSimpleLowerCase against the simple lower-case mapping in the system's UnicodeData.txt
 * and against a fixed list of pairs. readSimpleLowerCase turns the file into a map from code point
 * to lower case. The first test walks every code point, treating any code point missing from the
 * map as mapping to itself. The second test checks single letters, including compatibility signs
 * and neighbours of capital ranges.
 */
#include "aigen/UnicodeLowerCase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Debian's unicode-data package (scripts/setup.sh installs it); the table was made from it.
const char* const unicodeDataFile = "/usr/share/unicode/UnicodeData.txt";

// Field 13 of every line that has one: the simple lower-case mapping.
std::map<char32_t, char32_t> readSimpleLowerCase (std::ifstream& file)
{
    std::map<char32_t, char32_t> mapping;
    std::string line;
    while (std::getline (file, line))
    {
        std::vector<std::string> fields;
        std::stringstream stream (line);
        std::string field;
        while (std::getline (stream, field, ';'))
            fields.push_back (field);

        // Lines without a non-empty field 13 add nothing. Fields 0 and 13 are hex, so a line whose
        // field 0 is 0041 and field 13 is 0061 maps 0x41 to 0x61.
        if (fields.size() > 13 && ! fields[13].empty())
            mapping[(char32_t) std::stoul (fields[0], nullptr, 16)] = (char32_t) std::stoul (fields[13], nullptr, 16);
    }
    return mapping;
}
} // namespace

TEST (UnicodeLowerCase, FollowsUnicodeDataForEveryCodePoint)
{
    std::ifstream file (unicodeDataFile);
    ASSERT_TRUE (file.good()) << unicodeDataFile << " is missing: install Debian's unicode-data (scripts/setup.sh)";

    const auto mapping = readSimpleLowerCase (file);
    // Guards against a file that parsed to few entries, which would let the loop below pass
    // against an almost empty map.
    ASSERT_GT (mapping.size(), 1400u);

    int mismatches = 0;
    // 0x10ffff is the last code point. The loop stops after 20 mismatches so that a broad failure
    // reports a bounded list.
    for (char32_t c = 0; c <= 0x10ffff && mismatches < 20; ++c)
    {
        const auto found = mapping.find (c);
        // A code point with no field-13 entry is expected to stay unchanged.
        const auto expected = found != mapping.end() ? found->second : c;
        if ((char32_t) toSimpleLowerCase ((juce::juce_wchar) c) != expected)
        {
            ++mismatches;
            ADD_FAILURE() << std::hex << "U+" << (unsigned) c << " gives U+"
                          << (unsigned) toSimpleLowerCase ((juce::juce_wchar) c) << ", UnicodeData.txt U+"
                          << (unsigned) expected;
        }
    }
}

TEST (UnicodeLowerCase, MapsTheLettersThatLocalesDisagreeOn)
{
    // Each pair is input then expected output. Pairs whose two values are equal check that
    // non-capitals and neighbours of capital ranges are left alone.
    const std::pair<char32_t, char32_t> cases[] = {
        { U'A', U'a' },       { U'I', U'i' },       { U'Z', U'z' },         { U'a', U'a' },
        { U'@', U'@' },       { U'[', U'[' },       { 0x0130, U'i' }, // I with dot above: simple mapping
        { 0x0131, 0x0131 },                                           // dotless i is already small
        { 0x212a, U'k' },                                             // Kelvin sign
        { 0x212b, 0x00e5 },                                           // Angstrom sign
        { 0x2126, 0x03c9 },                                           // Ohm sign
        { 0x00c9, 0x00e9 },   { 0x00d7, 0x00d7 },                     // multiplication sign between the capitals
        { 0x0100, 0x0101 },   { 0x0101, 0x0101 },   { 0x012e, 0x012f },     { 0x0178, 0x00ff },
        { 0x03a3, 0x03c3 },   { 0x1e9e, 0x00df },   { 0x01c4, 0x01c6 },     { 0x01c5, 0x01c6 }, // title case
        { 0x0410, 0x0430 },   { 0xff21, 0xff41 },   { 0x2160, 0x2170 },     { 0x10400, 0x10428 },
        { 0x1e921, 0x1e943 }, { 0x1e922, 0x1e922 }, { 0x10ffff, 0x10ffff },
    };
    for (const auto& [upper, lower] : cases)
        EXPECT_EQ ((char32_t) toSimpleLowerCase ((juce::juce_wchar) upper), lower) << std::hex << (unsigned) upper;
}
