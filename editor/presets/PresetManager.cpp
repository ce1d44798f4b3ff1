#include "editor/presets/PresetManager.h"

#include "processor/ParameterAccess.h"
#include "processor/StateText.h"

#include <RivetfallResources.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace
{
// The factory presets' files (resources/presets), in the order of their names.
const std::array<std::pair<const char*, int>, 3> factoryPresetFiles { {
    { RivetfallResources::factorypreset1_rf2p, RivetfallResources::factorypreset1_rf2pSize },
    { RivetfallResources::factorypreset2_rf2p, RivetfallResources::factorypreset2_rf2pSize },
    { RivetfallResources::factorypreset3_rf2p, RivetfallResources::factorypreset3_rf2pSize },
} };

// The text of a preset file's bytes: at most maxFileSize bytes (a leading UTF-8 byte order mark
// left off) with no zero bytes. Nothing otherwise: a UTF-16 file, a binary file or one that grew
// past the limit while being read. (Whether they are UTF-8 is the parser's check.)
std::optional<juce::MemoryBlock> presetText (juce::MemoryBlock bytes)
{
    if (static_cast<juce::int64> (bytes.getSize()) > PresetManager::maxFileSize)
        return std::nullopt;

    if (bytes.getSize() >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes.getData()))
        bytes.removeSection (0, 3);

    const auto* data = static_cast<const char*> (bytes.getData());
    if (std::find (data, data + bytes.getSize(), '\0') != data + bytes.getSize())
        return std::nullopt;

    return bytes;
}

// The bytes of a file that may be a preset, read up to one byte past the size limit.
std::optional<juce::MemoryBlock> readPresetBytes (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > PresetManager::maxFileSize)
        return std::nullopt;

    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return std::nullopt;

    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes, static_cast<ssize_t> (PresetManager::maxFileSize + 1));
    return bytes;
}
} // namespace

PresetManager::PresetManager (QNRivetfallAudioProcessor& p) : processor (p) {}

void PresetManager::loadDefault()
{
    setEveryParameterToItsDefault();
    selection().set ({ PresetSelection::defaultName, -1 });
}

bool PresetManager::selectFactoryPreset (int index)
{
    const auto& names = PresetSelection::factoryPresetNames();
    if (! juce::isPositiveAndBelow (index, names.size()) || ! installPreset (getFactoryPresetFile (index)))
        return false;

    selection().set ({ names[index], index });
    return true;
}

void PresetManager::nextPreset()
{
    const auto count = PresetSelection::factoryPresetNames().size();
    const auto index = getCurrentPresetIndex();

    if (index < 0)
    {
        if (count > 0)
            selectFactoryPreset (0);
    }
    else if (index >= count - 1)
    {
        loadDefault();
    }
    else
    {
        selectFactoryPreset (index + 1);
    }
}

void PresetManager::previousPreset()
{
    // "Default" is the first entry. Installing the defaults again there would wipe whatever the
    // session built on them (or on a state restored while the box showed "Default").
    const auto current = selection().get();
    if (current.name == PresetSelection::defaultName)
        return;

    if (current.factoryIndex < 1)
        loadDefault();
    else
        selectFactoryPreset (current.factoryIndex - 1);
}

void PresetManager::resetToDefaults()
{
    setEveryParameterToItsDefault();
    selection().set ({ PresetSelection::defaultName, getCurrentPresetIndex() });
}

void PresetManager::setEveryParameterToItsDefault()
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());
}

bool PresetManager::loadPresetFromFile (const juce::File& file)
{
    if (! hasPresetExtension (file))
        return false;

    auto bytes = readPresetBytes (file);
    if (! bytes || ! installPreset (std::move (*bytes)))
        return false;

    selection().set ({ file.getFileNameWithoutExtension(), -1 });
    return true;
}

bool PresetManager::installPreset (juce::MemoryBlock bytes)
{
    const auto text = presetText (std::move (bytes));
    if (! text)
        return false;

    // Parsed as a saved state's text is: the same XML, refused for the same faults.
    const auto xml = parseStateText (static_cast<const char*> (text->getData()), static_cast<int> (text->getSize()));
    return xml != nullptr && restoreParameterState (processor.apvts, *xml);
}

PresetManager::SaveResult PresetManager::savePresetToFile (const juce::File& file, bool replaceExisting)
{
    const auto xml = processor.apvts.copyState().createXml();
    if (xml == nullptr)
        return SaveResult::failed;

    const auto target = presetFileFor (file);
    if (target == juce::File() || target.isDirectory())
        return SaveResult::failed;

    if (target.exists() && ! replaceExisting)
        return SaveResult::fileExists;

    // The framework writes to a temporary file beside the target and moves it over the target
    // only once the whole text is written, so a failed write leaves an old file whole.
    if (! xml->writeTo (target))
        return SaveResult::failed;

    selection().set ({ target.getFileNameWithoutExtension(), -1 });
    return SaveResult::saved;
}

juce::File PresetManager::presetFileFor (const juce::File& chosen)
{
    if (chosen == juce::File() || hasPresetExtension (chosen))
        return chosen;

    return chosen.withFileExtension (fileExtension);
}

bool PresetManager::hasPresetExtension (const juce::File& file)
{
    return file.getFileExtension().equalsIgnoreCase (fileExtension);
}

juce::File PresetManager::getDefaultPresetFolder()
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    if (documents != juce::File() && ! documents.isDirectory())
        documents.createDirectory();

    return documents;
}

juce::MemoryBlock PresetManager::getFactoryPresetFile (int index)
{
    if (! juce::isPositiveAndBelow (index, static_cast<int> (factoryPresetFiles.size())))
        return {};

    const auto& [data, size] = factoryPresetFiles[static_cast<size_t> (index)];
    return { data, static_cast<size_t> (size) };
}
