#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

// What a host does around a VST3 bundle: load it through the framework's VST3 hosting, and wrap
// or unwrap the plug-in's own state block in the record the framework's host keeps for it.
// Shared by the render tool and the tests that drive the real bundle.
namespace hosting
{
// The bundle's plug-in, not yet prepared; nullptr with the reason in error when it cannot load.
// A ScopedJuceInitialiser_GUI must be alive.
std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::String& bundlePath, double sampleRate, int blockSize,
                                                     juce::String& error);

// The host's parameters in layout order, without the bypass switch the plug-in format adds.
juce::Array<juce::AudioProcessorParameter*> pluginParameters (juce::AudioPluginInstance& instance);

// The framework's host record around a plug-in state block, as setStateInformation takes it.
juce::MemoryBlock wrapPluginState (const juce::MemoryBlock& pluginBlock);

// The plug-in's own block out of the host's record (getStateInformation), without what the
// plug-in format appends after it; nothing when the record holds no block.
std::optional<juce::MemoryBlock> unwrapPluginState (const juce::MemoryBlock& hostRecord);
} // namespace hosting
