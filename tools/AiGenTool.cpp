// Drives the description generator from the command line: lists the keyword table, or turns one
// description into preset text with a chosen seed and, on request, applies it to a fresh
// processor's parameters. Errors print one line and exit with status 2. The arguments are read as
// UTF-8, each ill-formed part as U+FFFD (text/Utf8Text.h), so stray bytes in a description neither
// end nor change the rest of it.

#include "aigen/AiGenGenerator.h"
#include "processor/PluginProcessor.h"
#include "tools/ConsoleTool.h"

#include <charconv>
#include <iostream>
#include <memory>
#include <optional>

namespace
{
const char* const usage = "usage: rivetfall_aigen --tables\n"
                          "       rivetfall_aigen --seed N [--apply] \"a description\"";

struct Options
{
    bool tables = false;
    bool apply = false;
    std::optional<std::uint32_t> seed;
    juce::StringArray descriptions;
};

// The shortest text that reads back as the same float, never with an exponent.
juce::String formatNumber (float value)
{
    char text[64];
    const auto [end, error] = std::to_chars (text, text + sizeof (text), value, std::chars_format::fixed);
    if (error != std::errc())
        return "?";
    return juce::String (text, static_cast<size_t> (end - text));
}

std::uint32_t parseSeed (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    std::uint32_t seed = 0;
    const auto [end, error] = std::from_chars (utf8.data(), utf8.data() + utf8.size(), seed);
    if (utf8.empty() || error != std::errc() || end != utf8.data() + utf8.size())
        throw UsageError { "--seed: not a whole number from 0 to 4294967295: \"" + text + "\"" };
    return seed;
}

Options parseOptions (const juce::StringArray& args)
{
    Options options;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        if (arg == "--tables")
            options.tables = true;
        else if (arg == "--apply")
            options.apply = true;
        else if (arg == "--seed")
        {
            if (i + 1 >= args.size())
                throw UsageError { "--seed needs a value" };
            options.seed = parseSeed (args[++i]);
        }
        else if (arg == "--help" || arg == "-h")
            throw UsageError { usage };
        else if (arg.startsWith ("--"))
            throw UsageError { "unknown option \"" + arg + "\"" };
        else
            options.descriptions.add (arg);
    }

    const auto generating = options.seed.has_value() || options.apply || ! options.descriptions.isEmpty();
    if (options.tables == generating)
        throw UsageError { usage };
    if (generating && (! options.seed.has_value() || options.descriptions.size() != 1))
        throw UsageError { usage };

    return options;
}

// Group name and row number (from 1) of every table row, in table order.
std::vector<std::pair<juce::String, int>> rowLabels()
{
    std::vector<std::pair<juce::String, int>> labels;
    for (const auto& group : keywordGroups)
    {
        std::vector<KeywordEntry> rows;
        group.addRows (rows);
        for (size_t row = 0; row < rows.size(); ++row)
            labels.emplace_back (group.name, static_cast<int> (row) + 1);
    }
    return labels;
}

juce::String describeRanges (const KeywordEntry& entry)
{
    juce::StringArray ranges;
    for (const auto& range : entry.ranges)
        ranges.add (range.paramID + ":" + formatNumber (range.min) + ":" + formatNumber (range.max) + ":" +
                    formatNumber (range.probability));
    return ranges.joinIntoString (" ");
}

void printTables()
{
    const AiGenGenerator generator (nullptr, 0);
    const auto& table = generator.getKeywordTable();
    const auto labels = rowLabels();

    for (size_t i = 0; i < table.size(); ++i)
        std::cout << labels[i].first << "\t" << labels[i].second << "\t" << formatNumber (table[i].weight) << "\t"
                  << table[i].keywords.joinIntoString ("|") << "\t" << describeRanges (table[i]) << "\n";
}

void generate (const Options& options)
{
    // Applying needs a parameter state: a processor of its own, as a host would make one.
    std::unique_ptr<QNRivetfallAudioProcessor> processor;
    if (options.apply)
        processor = std::make_unique<QNRivetfallAudioProcessor>();

    AiGenGenerator generator (processor != nullptr ? &processor->apvts : nullptr, *options.seed);
    const auto& description = options.descriptions[0];
    const auto normalised = AiGenGenerator::normaliseDescription (description);
    const auto labels = rowLabels();
    const auto* first = generator.getKeywordTable().data();

    const auto found = generator.findKeywords (normalised);

    for (const auto& scored : generator.scoreKeywords (normalised))
    {
        const auto row = static_cast<size_t> (scored.entry - first);
        const auto& label = labels[row];
        std::cout << label.first << "\t" << label.second << "\t" << formatNumber (scored.score) << "\t"
                  << found[row].joinIntoString ("|") << "\n";
    }

    const auto preset = generator.generatePreset (description);
    std::cout << "\n" << preset;

    if (options.apply)
        std::cout << "\n" << generator.applyGeneratedPreset (preset).report << "\n";
}
} // namespace

int main (int argc, char* argv[])
{
    return runConsoleTool ("rivetfall_aigen", argc, argv,
                           [] (const juce::StringArray& args)
                           {
                               const auto options = parseOptions (args);
                               if (options.tables)
                                   printTables();
                               else
                                   generate (options);
                               std::cout << std::flush;
                               return 0;
                           });
}
