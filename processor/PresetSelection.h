#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>

// What the preset box names: a factory preset (with its index), "Default", a preset file's name
// or a generated sound. It belongs to the instance, not to a window, so a window opened again
// shows what was last chosen, and it travels with the saved session (as two attributes of the
// state's root, which builds that do not know them carry along unread).
//
// Threads: the editor sets it on the message thread; a host may save or restore the state on
// another, so the entry is copied under a lock and every change counts up a counter that the
// editor polls. Never touched by the audio thread.
class PresetSelection
{
public:
    struct Entry
    {
        juce::String name { defaultName };
        int factoryIndex = -1; // −1: not a factory preset

        bool isDefault() const { return factoryIndex < 0 && name == defaultName; }
        bool operator== (const Entry& other) const { return name == other.name && factoryIndex == other.factoryIndex; }
    };

    static inline const juce::String defaultName { "Default" };
    static const juce::StringArray& factoryPresetNames();

    Entry get() const;
    void set (Entry entry);

    // Counts every set; the editor shows the entry again when it moved.
    std::uint32_t getChangeCount() const noexcept { return changeCount.load(); }

    // The saved state's root carries the entry; restoring reads it back. A state that names no
    // preset (one saved by an earlier build) restores as "Default"; an index that names no
    // factory preset as none.
    void writeTo (juce::XmlElement& stateRoot) const;
    void readFrom (const juce::XmlElement& stateRoot);

    // The root attributes that writeTo adds, which are not part of the parameter state.
    static void removeFrom (juce::XmlElement& stateRoot);

private:
    mutable std::mutex lock;
    Entry entry;
    std::atomic<std::uint32_t> changeCount { 0 };
};
