/*
 * Loads a VST3 bundle through the framework's VST3 format, and converts between a plug-in's own
 * state block and the XML record the host stores, where the block sits base64-encoded in an
 * IComponent child of a VST3PluginState root. wrapPluginState and unwrapPluginState are inverses
 * except for the bytes the plug-in format appends, which unwrapping trims using the length in the
 * block's header.
 */
#include "PluginHosting.h"

namespace hosting
{
namespace
{
const char* const recordTag = "VST3PluginState";
const char* const componentTag = "IComponent";
} // namespace

std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::String& bundlePath, double sampleRate, int blockSize,
                                                     juce::String& error)
{
    if (! juce::File (bundlePath).exists())
    {
        error = "no plug-in at \"" + bundlePath + "\"";
        return nullptr;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundlePath);

    if (types.isEmpty())
    {
        error = "not a VST3 plug-in: \"" + bundlePath + "\"";
        return nullptr;
    }

    juce::String loadError;
    // Only the first type the bundle reports is loaded.
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, loadError);
    if (instance == nullptr)
        error = "cannot load \"" + bundlePath + "\": " + loadError;

    return instance;
}

juce::Array<juce::AudioProcessorParameter*> pluginParameters (juce::AudioPluginInstance& instance)
{
    juce::Array<juce::AudioProcessorParameter*> parameters;

    for (auto* parameter : instance.getParameters())
        if (parameter != instance.getBypassParameter())
            parameters.add (parameter);

    return parameters;
}

juce::MemoryBlock wrapPluginState (const juce::MemoryBlock& pluginBlock)
{
    juce::XmlElement record (recordTag);
    record.createNewChildElement (componentTag)->addTextElement (pluginBlock.toBase64Encoding());

    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (record, wrapped);
    return wrapped;
}

std::optional<juce::MemoryBlock> unwrapPluginState (const juce::MemoryBlock& hostRecord)
{
    const auto record = juce::AudioProcessor::getXmlFromBinary (hostRecord.getData(), (int) hostRecord.getSize());

    juce::MemoryBlock block;
    // A record that is not XML, a child that is not valid base64, or an empty block all give
    // nothing.
    if (record == nullptr || ! block.fromBase64Encoding (record->getChildElementAllSubText (componentTag, {})) ||
        block.isEmpty())
        return std::nullopt;

    // The block's header gives its length: 8 header bytes, the text, a terminating zero.
    if (block.getSize() > 8)
    {
        // The length is read little-endian from bytes 4 to 7; with a length of 100 the block is
        // cut to 109 bytes. A header claiming more than the block holds, or a block of at most 8
        // bytes, leaves the block whole.
        const auto textLength = juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + 4);
        if (8 + (size_t) textLength + 1 <= block.getSize())
            block.setSize (8 + (size_t) textLength + 1);
    }

    return block;
}
} // namespace hosting
