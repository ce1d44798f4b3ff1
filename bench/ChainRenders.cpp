// Renders the processor with all 24 modules switched on over a fixed sweep, in several set-ups,
// and prints a hash of every render. A change meant to keep the audio path bit for bit shows
// the same hashes before and after; the hashes belong to one compiler and build type.
//
//     build/bench/rivetfall_chain_renders [--write FOLDER]
//
// --write also stores every render as raw little-endian floats, channel after channel.

#include "BenchSupport.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iomanip>
#include <iostream>

namespace
{
struct Render
{
    const char* name;
    double sampleRate;
    int preparedBlock; // the block size announced to prepareToPlay
    int block;         // the block size played
    std::function<void (QNRivetfallAudioProcessor&)> configure;
};

void set (QNRivetfallAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Every module on through its mix; gliding sends every range twin to the far end of its range
// from its control, otherwise every twin equals its control.
void switchAllOn (QNRivetfallAudioProcessor& processor, bool gliding)
{
    const auto& table = parameterTable();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& info = table[i];
        if (info.module < 0)
            continue;

        const juce::String id (info.id);
        if (id.endsWith ("Mix") || id.endsWith ("MixRange"))
        {
            if (! (gliding && info.isRangeTwin))
                set (processor, id, 100.0f);
        }
        else if (info.isRangeTwin)
        {
            const auto control = processor.apvts.getRawParameterValue (table[i - 1].id)->load();
            const auto far = control < (info.minimum + info.maximum) / 2 ? info.maximum : info.minimum;
            set (processor, id, gliding ? far : control);
        }
    }
}

// Every module parameter (follow choices and selectors too) and the timing drawn at random, with
// every mix at least 1 % so that every module is on.
void drawAll (QNRivetfallAudioProcessor& processor, juce::int64 seed)
{
    juce::Random random (seed);
    for (const auto& info : parameterTable())
    {
        const juce::String id (info.id);
        if (info.module < 0 && ! id.containsIgnoreCase ("time") && ! id.endsWith ("Sync"))
            continue;

        auto* parameter = processor.apvts.getParameter (id);
        auto value = random.nextFloat();
        if (id.endsWith ("Mix") || id.endsWith ("MixRange"))
            value = std::max (value, 0.01f);
        parameter->setValueNotifyingHost (value);
    }
}

// A logarithmic sine sweep from 20 Hz to 20 kHz with a little noise; the right channel has the
// sweep's cosine and its own noise.
float sweepSample (int channel, juce::int64 n, double sampleRate, double seconds, juce::Random& random)
{
    const auto t = static_cast<double> (n) / sampleRate;
    const auto k = std::log (1000.0) / seconds;
    const auto phase = 2.0 * juce::MathConstants<double>::pi * 20.0 * (std::exp (k * t) - 1.0) / k;
    const auto tone = channel == 0 ? std::sin (phase) : std::cos (phase);
    const auto swell = 0.45 + 0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 0.7 * t);
    return static_cast<float> (swell * tone) + 0.05f * (2.0f * random.nextFloat() - 1.0f);
}

std::uint64_t fnv1a (std::uint64_t hash, const float* samples, int count)
{
    for (int i = 0; i < count; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, samples + i, sizeof (bits));
        for (int b = 0; b < 4; ++b)
        {
            hash ^= (bits >> (8 * b)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

std::uint64_t render (const Render& r, const juce::File& folder)
{
    constexpr double seconds = 6.0;
    QNRivetfallAudioProcessor processor;
    PlayingHead head;
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (r.sampleRate, r.preparedBlock);
    processor.prepareToPlay (r.sampleRate, r.preparedBlock);
    r.configure (processor);

    const auto total = static_cast<juce::int64> (seconds * r.sampleRate);
    juce::AudioBuffer<float> block (2, r.block), output (2, static_cast<int> (total));
    juce::MidiBuffer midi;
    juce::Random noise (11);

    for (juce::int64 start = 0; start < total; start += r.block)
    {
        const auto n = static_cast<int> (std::min<juce::int64> (r.block, total - start));
        block.setSize (2, n, false, false, true);
        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < 2; ++ch)
                block.setSample (ch, i, sweepSample (ch, start + i, r.sampleRate, seconds, noise));

        processor.processBlock (block, midi);
        head.position += n;

        for (int ch = 0; ch < 2; ++ch)
            output.copyFrom (ch, static_cast<int> (start), block, ch, 0, n);
    }

    std::uint64_t hash = 14695981039346656037ull;
    for (int ch = 0; ch < 2; ++ch)
        hash = fnv1a (hash, output.getReadPointer (ch), output.getNumSamples());

    if (folder != juce::File())
    {
        juce::FileOutputStream stream (folder.getChildFile (juce::String (r.name) + ".f32"));
        stream.setPosition (0);
        stream.truncate();
        for (int ch = 0; ch < 2; ++ch)
            stream.write (output.getReadPointer (ch), sizeof (float) * (size_t) output.getNumSamples());
    }

    return hash;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::File folder;
    if (argc == 3 && juce::String (argv[1]) == "--write")
    {
        folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
        folder.createDirectory();
    }

    const Render renders[] = {
        { "steady", 48000.0, 512, 512, [] (auto& p) { switchAllOn (p, false); } },
        { "gliding", 48000.0, 512, 512, [] (auto& p) { switchAllOn (p, true); } },
        { "gliding-44k1-odd-blocks", 44100.0, 333, 333, [] (auto& p) { switchAllOn (p, true); } },
        { "gliding-blocks-beyond-prepared", 48000.0, 256, 700, [] (auto& p) { switchAllOn (p, true); } },
        { "random-1", 48000.0, 512, 512, [] (auto& p) { drawAll (p, 1); } },
        { "random-2", 48000.0, 512, 512, [] (auto& p) { drawAll (p, 2); } },
        { "random-3", 44100.0, 256, 256, [] (auto& p) { drawAll (p, 3); } },
        { "random-4", 96000.0, 1024, 1024, [] (auto& p) { drawAll (p, 4); } },
    };

    for (const auto& r : renders)
        std::cout << std::left << std::setw (34) << r.name << std::hex << std::setw (16) << std::setfill ('0')
                  << std::right << render (r, folder) << std::setfill (' ') << std::dec << "\n";

    return 0;
}
