/*
 * Keeps the preset entry behind a mutex and counts every set in an atomic counter. writeTo and
 * readFrom move the entry to and from two attributes of a state's XML root. readFrom builds a
 * fresh entry and hands it to set, so a restore also counts as a change.
 */
#include "processor/PresetSelection.h"

namespace
{
const juce::Identifier nameAttribute { "presetName" };
const juce::Identifier indexAttribute { "presetIndex" };
} // namespace

const juce::StringArray& PresetSelection::factoryPresetNames()
{
    // Built once, on the first call; its size bounds which restored factory indices readFrom
    // accepts.
    static const juce::StringArray names { "Factory Preset 1", "Factory Preset 2", "Factory Preset 3" };
    return names;
}

PresetSelection::Entry PresetSelection::get() const
{
    const std::scoped_lock guard (lock);
    return entry;
}

void PresetSelection::set (Entry newEntry)
{
    {
        const std::scoped_lock guard (lock);
        entry = std::move (newEntry);
    }
    // Counts up even when the new entry equals the old one.
    ++changeCount;
}

void PresetSelection::writeTo (juce::XmlElement& stateRoot) const
{
    const auto current = get();
    stateRoot.setAttribute (nameAttribute, current.name);
    stateRoot.setAttribute (indexAttribute, current.factoryIndex);
}

void PresetSelection::readFrom (const juce::XmlElement& stateRoot)
{
    Entry restored;

    if (stateRoot.hasAttribute (nameAttribute.toString()))
    {
        restored.name = stateRoot.getStringAttribute (nameAttribute);

        // Any factory index is kept, also beside another name: a reset keeps the index under
        // "Default", so the next arrow goes on from the preset before it.
        const auto indexText = stateRoot.getStringAttribute (indexAttribute);
        const auto index = indexText.getIntValue();
        // The round trip refuses text that only starts with a number. "2" is kept, while "02",
        // "2x" or an empty attribute (read as 0, which prints "0") is dropped; with three names
        // only 0 to 2 pass.
        if (indexText == juce::String (index) && juce::isPositiveAndBelow (index, factoryPresetNames().size()))
            restored.factoryIndex = index;
    }

    set (std::move (restored));
}

void PresetSelection::removeFrom (juce::XmlElement& stateRoot)
{
    stateRoot.removeAttribute (nameAttribute);
    stateRoot.removeAttribute (indexAttribute);
}
