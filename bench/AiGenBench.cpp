// The time to read a description: normalising it, finding the table's keywords in it and
// generating from what matched. A pasted text can be long, and Generate stays disabled until
// the reading is done, so the time must grow in proportion to the text.

#include "AiGenBench.h"
#include "aigen/AiGenGenerator.h"

#include <benchmark/benchmark.h>

namespace
{
// The table's keywords in table order, each capitalised and followed by ", ", repeated until
// the text holds exactly length characters.
juce::String longDescription (int length)
{
    const AiGenGenerator generator (nullptr, 1);
    juce::StringArray words;
    for (const auto& entry : generator.getKeywordTable())
        for (const auto& keyword : entry.keywords)
            words.add (keyword.substring (0, 1).toUpperCase() + keyword.substring (1));

    std::string text;
    text.reserve ((size_t) length + 64);
    for (int i = 0; (int) text.size() < length; i = (i + 1) % words.size())
        text += words[i].toStdString() + ", ";
    text.resize ((size_t) length);
    return juce::String::fromUTF8 (text.data(), length);
}

void readDescription (benchmark::State& state)
{
    const auto length = (int) state.range (0);
    const auto description = longDescription (length);
    AiGenGenerator generator (nullptr, 1);

    for (auto _ : state)
        benchmark::DoNotOptimize (generator.generatePreset (description));

    state.SetBytesProcessed ((int64_t) state.iterations() * length);
    state.SetLabel ("keywords separated by \", \", normalised, matched and generated from");
}
} // namespace

void registerAiGenBenchmarks()
{
    benchmark::RegisterBenchmark ("AiGen/readDescription", readDescription)
        ->Arg (10000)
        ->Arg (100000)
        ->Arg (1000000)
        ->Unit (benchmark::kMillisecond);
}
