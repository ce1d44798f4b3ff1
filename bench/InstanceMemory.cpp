// Heap memory one plug-in instance holds once the host has prepared it, at several sample
// rates (stereo, 512-sample blocks): the C allocator's bytes in use after making and preparing
// a processor, less those in use before.
//
//     build/bench/rivetfall_instance_memory

#include "processor/PluginProcessor.h"

#include <malloc.h>

#include <cstdio>
#include <memory>

namespace
{
std::size_t heapInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;

    // Whatever the framework sets up once per process is made before the first measurement.
    std::make_unique<QNRivetfallAudioProcessor>()->prepareToPlay (48000.0, 512);

    for (const auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        const auto before = heapInUse();
        auto processor = std::make_unique<QNRivetfallAudioProcessor>();
        const auto made = heapInUse();
        processor->prepareToPlay (rate, 512);
        const auto prepared = heapInUse();

        std::printf ("%6.1f kHz: %5.1f MB once prepared (%4.1f MB of it made with the instance)\n", rate / 1000.0,
                     static_cast<double> (prepared - before) / (1024.0 * 1024.0),
                     static_cast<double> (made - before) / (1024.0 * 1024.0));
    }

    return 0;
}
