#include "FuzzTarget.h"

#include "processor/PluginProcessor.h"

// The benchmarks' playing transport; the tests' fake play head lives in support code that needs
// GoogleTest, which the fuzz programs do not link.
#include "bench/BenchSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fuzzsupport
{
void fail (const char* what)
{
    std::fprintf (stderr, "fuzz target: %s\n", what);
    std::abort();
}

void checkParametersAreLegal (QNRivetfallAudioProcessor& processor)
{
    for (const auto& info : parameterTable())
    {
        const auto value = processor.apvts.getRawParameterValue (info.id)->load();
        check (std::isfinite (value), "a parameter is not finite");
        check (value >= info.minimum && value <= info.maximum, "a parameter lies outside its range");

        if (info.kind != ParameterKind::continuous || info.step == 1.0f)
            check (value == std::round (value), "a switch, choice or step parameter lies between its steps");
    }
}

void checkPlaysFiniteAudio (QNRivetfallAudioProcessor& processor)
{
    // A low rate and a small block keep the preparation cheap; the last block is larger than
    // the one prepared for, as hosts may send.
    constexpr double sampleRate = 22050.0;
    constexpr int blockSize = 64;
    PlayingHead head;
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::Random random (1);
    juce::MidiBuffer midi;

    for (const auto length : { blockSize, blockSize, 3 * blockSize + 1 })
    {
        juce::AudioBuffer<float> block (2, length);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                block.setSample (ch, i, 2.0f * random.nextFloat() - 1.0f);

        processor.processBlock (block, midi);
        head.position += length;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                check (std::isfinite (block.getSample (ch, i)), "the output is not finite");
    }

    processor.setPlayHead (nullptr);
}
} // namespace fuzzsupport
