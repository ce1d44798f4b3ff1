// Descriptions holding ill-formed UTF-8, as the console tool receives them in its arguments or a
// juce::String made from unchecked bytes holds them: each ill-formed part reads as one U+FFFD,
// and nothing else in the text is lost or changed, so the keywords around it still match.

#include "AiGenTestSupport.h"
#include "aigen/AiGenGenerator.h"
#include "text/Utf8Text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace aigentest;

namespace
{
struct InvalidTextCase
{
    const char* what;
    std::string bytes;
    std::u32string decoded;       // worked out by hand
    std::vector<RowLabel> visits; // the matched rows, in visit order
};

// "glitchy stutter" matches the genre row with "glitch", the intensity row with "glitchy" and
// the speed row with "stutter", in this order of score.
const std::vector<RowLabel> glitchyStutter { { "genre", 1 }, { "intensity", 6 }, { "speed", 36 } };

const InvalidTextCase invalidTextCases[] {
    { "a lone continuation byte", "glitchy \x80 stutter", U"glitchy \uFFFD stutter", glitchyStutter },
    { "one at the start of a text", "\x80glitchy stutter", U"\uFFFDglitchy stutter", glitchyStutter },
    { "0xA3 alone, which read as \"#\"", "glitchy \xA3 stutter", U"glitchy \uFFFD stutter", glitchyStutter },
    { "an overlong NUL: neither byte starts a character", "glitchy \xC0\x80 stutter", U"glitchy \uFFFD\uFFFD stutter",
      glitchyStutter },
    { "an overlong two-byte form", "glitchy \xC1\xBF stutter", U"glitchy \uFFFD\uFFFD stutter", glitchyStutter },
    { "an overlong three-byte form: E0 needs A0 to BF next", "glitchy \xE0\x80\xAF stutter",
      U"glitchy \uFFFD\uFFFD\uFFFD stutter", glitchyStutter },
    { "an overlong four-byte form: F0 needs 90 to BF next", "glitchy \xF0\x80\x80\xAF stutter",
      U"glitchy \uFFFD\uFFFD\uFFFD\uFFFD stutter", glitchyStutter },
    { "a three-byte sequence cut short by a letter, glued to both words", "glitchy\xE2\x82stutter",
      U"glitchy\uFFFDstutter", glitchyStutter },
    { "a four-byte sequence cut short by a space", "glitchy \xF0\x9F\x98 stutter", U"glitchy \uFFFD stutter",
      glitchyStutter },
    { "a sequence cut short by the end of the text", "glitchy stutter \xF0\x9F\x98", U"glitchy stutter \uFFFD",
      glitchyStutter },
    { "a cut sequence followed by a whole one", "glitchy \xE2\x82\xE2\x82\xAC stutter", U"glitchy \uFFFD\u20AC stutter",
      glitchyStutter },
    { "an encoded surrogate: ED needs 80 to 9F next", "glitchy \xED\xA0\x80 stutter",
      U"glitchy \uFFFD\uFFFD\uFFFD stutter", glitchyStutter },
    { "above U+10FFFF", "glitchy \xF4\x90\x80\x80 stutter", U"glitchy \uFFFD\uFFFD\uFFFD\uFFFD stutter",
      glitchyStutter },
    { "bytes that never occur", "glitchy \xF5 \xFE\xFF stutter", U"glitchy \uFFFD \uFFFD\uFFFD stutter",
      glitchyStutter },
    { "the last code points before the ill-formed ranges are whole",
      "glitchy\xED\x9F\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBFstutter", U"glitchy\uD7FF\uFFFF\U0010FFFFstutter",
      glitchyStutter },
    // No keyword matches across a replacement: these words match together only with a space.
    { "a keyword is not joined across it",
      "drum\x80"
      "and bass",
      U"drum\uFFFD"
      "and bass",
      {} },
};

// The code points of a string that is well-formed UTF-8.
std::u32string codePoints (const juce::String& text)
{
    std::u32string points;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        points.push_back (static_cast<char32_t> (p.getAndAdvance()));
    return points;
}

std::vector<RowLabel> visitsFor (AiGenGenerator& generator, const juce::String& description)
{
    std::vector<RowLabel> visits;
    for (const auto& scored : generator.scoreKeywords (AiGenGenerator::normaliseDescription (description)))
        visits.push_back (labelOf (generator.getKeywordTable(), scored.entry));
    return visits;
}

// Runs the console tool with these arguments, passed on as bytes; its standard output and its
// exit status.
std::pair<std::string, int> runTool (const std::vector<std::string>& arguments)
{
    std::vector<std::string> words { RIVETFALL_AIGEN_TOOL };
    words.insert (words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);

    int output[2];
    if (pipe2 (output, O_CLOEXEC) != 0)
        return { {}, -1 };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, output[1], STDOUT_FILENO);
    pid_t pid = 0;
    const auto spawned = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    close (output[1]);

    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read (output[0], buffer, sizeof (buffer))) != 0;)
    {
        if (n > 0)
            text.append (buffer, static_cast<size_t> (n));
        else if (errno != EINTR)
            break;
    }
    close (output[0]);

    int status = 0;
    if (spawned != 0 || waitpid (pid, &status, 0) != pid || ! WIFEXITED (status))
        return { text, -1 };
    return { text, WEXITSTATUS (status) };
}
} // namespace

TEST (AiGenInvalidText, EachIllFormedPartReadsAsOneReplacementAndTheRestIsKept)
{
    AiGenGenerator generator (nullptr, 1);

    for (const auto& c : invalidTextCases)
    {
        SCOPED_TRACE (c.what);

        const auto decoded = Utf8Text::decode (c.bytes.c_str());
        EXPECT_EQ (codePoints (decoded), c.decoded);
        EXPECT_EQ (Utf8Text::decode (c.bytes.data(), c.bytes.size()), decoded);

        // A juce::String that holds the bytes unchecked: the generator reads it the same way.
        const juce::String unchecked (juce::CharPointer_UTF8 (c.bytes.data()),
                                      juce::CharPointer_UTF8 (c.bytes.data() + c.bytes.size()));
        ASSERT_EQ (std::strlen (unchecked.toRawUTF8()), c.bytes.size());
        EXPECT_EQ (AiGenGenerator::normaliseDescription (unchecked), AiGenGenerator::normaliseDescription (decoded));

        EXPECT_EQ (visitsFor (generator, decoded), c.visits);
        EXPECT_EQ (visitsFor (generator, unchecked), c.visits);
    }
}

// The tool prints the rows it visits, one per line (group, row, score, keywords), before a blank
// line.
TEST (AiGenInvalidText, TheConsoleToolReadsItsArgumentsTheSameWay)
{
    for (const auto& c : invalidTextCases)
    {
        SCOPED_TRACE (c.what);
        const auto [output, status] = runTool ({ "--seed", "1", c.bytes });
        ASSERT_EQ (status, 0);

        std::vector<RowLabel> visits;
        for (const auto& line :
             juce::StringArray::fromLines (juce::String::fromUTF8 (output.data(), (int) output.size())))
        {
            if (line.isEmpty())
                break;
            const auto fields = juce::StringArray::fromTokens (line, "\t", {});
            visits.push_back ({ fields[0].toStdString(), fields[1].getIntValue() });
        }
        EXPECT_EQ (visits, c.visits);
    }
}
