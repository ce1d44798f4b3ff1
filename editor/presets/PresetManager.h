#pragma once

#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The preset bar's model: the name the preset box shows, the selected factory preset, the
// "Default" state, and preset files: the parameter state's XML as a text file ending ".rf2p".
// A factory preset is such a file built into the program (resources/presets), loaded as a
// preset file is. The name and index are the processor's (PresetSelection), so a window opened
// again, or a session loaded again, shows what was last chosen. Message thread only.
class PresetManager
{
public:
    static constexpr const char* fileExtension = ".rf2p";

    // Preset files hold 277 short entries (about 15 kB); anything larger than this is not one.
    static constexpr juce::int64 maxFileSize = 1 << 20;

    enum class SaveResult
    {
        saved,
        // Nothing written: the file exists, and replacing it was not allowed. The caller asks
        // the user about presetFileFor (the file chosen) and saves again with replacing allowed.
        fileExists,
        // Nothing written, or the write failed: an existing file is left as it was.
        failed
    };

    explicit PresetManager (QNRivetfallAudioProcessor& processor);

    juce::StringArray getFactoryPresetNames() const { return PresetSelection::factoryPresetNames(); }
    juce::String getCurrentPresetName() const { return selection().get().name; }
    int getCurrentPresetIndex() const { return selection().get().factoryIndex; }

    // Every parameter to its default, as resetToDefaults does; the name becomes "Default" and
    // the index −1.
    void loadDefault();

    // Loads the factory preset at this index (0 <= index < number of names) as a preset file
    // is loaded, and takes its name and index. False, with values, name and index unchanged,
    // for any other index (or an embedded file that would not load).
    bool selectFactoryPreset (int index);

    // "Default" → the first factory preset → … → the last → "Default".
    void nextPreset();

    // The last factory preset → … → the first → "Default". Where the box names "Default" already
    // nothing happens: no wrap, and no defaults installed over the sound there.
    void previousPreset();

    // Every parameter (all 277, the page number and the range twins too) to its default, with
    // host notification; the name becomes "Default", the index stays.
    void resetToDefaults();

    // What the box names after the description generator set parameters (the editor sets it in
    // the processor's entry, index −1): not a preset whose values are gone; the arrows go on as
    // from a loaded file.
    static inline const juce::String generatedName { "AI GEN" };

    // Loads a preset file and takes its name (without extension). False, with values, name and
    // index unchanged, for a file that does not exist, is a directory, lacks the extension
    // (letter case aside), is larger than maxFileSize, is not UTF-8 text, declares a document
    // type, holds a processing instruction after the XML declaration (as a saved state may not),
    // is not well-formed XML or whose root is not "PARAMETERS" (letter case aside).
    // Entries that are not finite numbers leave their parameters as they are; values out of
    // range are clamped.
    bool loadPresetFromFile (const juce::File& file);

    // Saves the current state to presetFileFor (file). An existing file is replaced only with
    // replaceExisting, and then whole or not at all: the text goes to a temporary file beside
    // it, which is moved over it once written. On success the name becomes the file's (without
    // extension) and the index −1; otherwise name and index stay.
    SaveResult savePresetToFile (const juce::File& file, bool replaceExisting = false);

    // The file a save writes for the file chosen: the same file when its extension is ".rf2p"
    // (letter case aside), otherwise the extension replaced or added ("Mine.txt" →
    // "Mine.rf2p").
    static juce::File presetFileFor (const juce::File& chosen);
    static bool hasPresetExtension (const juce::File& file);

    // Where the load and save dialogs start: the user's Documents folder, made when missing.
    static juce::File getDefaultPresetFolder();

    // The embedded file of the factory preset at this index, byte for byte as a save wrote it;
    // empty for an index with no factory preset.
    static juce::MemoryBlock getFactoryPresetFile (int index);

private:
    // Installs the values of a preset file's bytes, refused (false, nothing changed) as
    // loadPresetFromFile refuses a file's content. Name and index are the caller's.
    bool installPreset (juce::MemoryBlock bytes);
    void setEveryParameterToItsDefault();
    PresetSelection& selection() const { return processor.getPresetSelection(); }

    QNRivetfallAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
