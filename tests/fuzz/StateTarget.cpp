// Fuzz target for the processor's state block, which hosts hand back from projects and presets
// of any age or origin. Whatever the bytes, restoring them must leave every parameter a legal
// value, the state saved afterwards must restore to exactly itself in a new instance, and the
// processor must then play finite audio.

#include "FuzzTarget.h"

#include "processor/PluginProcessor.h"

#include <climits>

using fuzzsupport::check;
using fuzzsupport::checkParametersAreLegal;
using fuzzsupport::checkPlaysFiniteAudio;

namespace
{
juce::MemoryBlock stateOf (QNRivetfallAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) INT_MAX)
        return 0;

    // The framework is started and shut down around every input, so no input leaves anything
    // behind for the next one (and nothing of it outlives the program's exit).
    const juce::ScopedJuceInitialiser_GUI juce;

    QNRivetfallAudioProcessor processor;
    processor.setStateInformation (data, static_cast<int> (size));
    checkParametersAreLegal (processor);

    const auto saved = stateOf (processor);
    {
        QNRivetfallAudioProcessor restored;
        restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        check (stateOf (restored) == saved, "a saved state does not restore to itself");
    }

    checkPlaysFiniteAudio (processor);
    return 0;
}
