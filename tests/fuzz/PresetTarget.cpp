// Fuzz target for preset files, which users trade and keep for years and which may be anything
// with the right extension. Whatever the bytes, loading them must either be refused with nothing
// changed or leave every parameter a legal value under the file's name; a preset saved then
// must load into a new instance to the same values and save again to the same text; and the
// processor must then play finite audio.

#include "FuzzTarget.h"

#include "editor/presets/PresetManager.h"
#include "processor/PluginProcessor.h"

#include <vector>

using fuzzsupport::check;
using fuzzsupport::checkParametersAreLegal;
using fuzzsupport::checkPlaysFiniteAudio;

namespace
{
std::vector<float> valuesOf (QNRivetfallAudioProcessor& processor)
{
    std::vector<float> values;
    for (const auto& info : parameterTable())
        values.push_back (processor.apvts.getRawParameterValue (info.id)->load());
    return values;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The framework is started and shut down around every input, so no input leaves anything
    // behind for the next one (and nothing of it outlives the program's exit).
    const juce::ScopedJuceInitialiser_GUI juce;

    const juce::TemporaryFile input (PresetManager::fileExtension);
    check (input.getFile().replaceWithData (data, size), "the input could not be written");

    QNRivetfallAudioProcessor processor;
    PresetManager presets (processor);
    presets.selectFactoryPreset (1);
    const auto before = valuesOf (processor);

    if (! presets.loadPresetFromFile (input.getFile()))
    {
        check (valuesOf (processor) == before, "a refused preset changed parameters");
        check (presets.getCurrentPresetName() == "Factory Preset 2" && presets.getCurrentPresetIndex() == 1,
               "a refused preset changed the preset shown");
        return 0;
    }

    check (presets.getCurrentPresetName() == input.getFile().getFileNameWithoutExtension() &&
               presets.getCurrentPresetIndex() == -1,
           "a loaded preset is not shown by its file's name");
    checkParametersAreLegal (processor);
    const auto loaded = valuesOf (processor);

    const juce::TemporaryFile saved (PresetManager::fileExtension);
    check (presets.savePresetToFile (saved.getFile(), true) == PresetManager::SaveResult::saved,
           "the loaded preset could not be saved");
    {
        QNRivetfallAudioProcessor other;
        PresetManager otherPresets (other);
        check (otherPresets.loadPresetFromFile (saved.getFile()), "a saved preset does not load");
        check (valuesOf (other) == loaded, "a saved preset does not load to the values saved");

        const juce::TemporaryFile savedAgain (PresetManager::fileExtension);
        check (otherPresets.savePresetToFile (savedAgain.getFile(), true) == PresetManager::SaveResult::saved,
               "a reloaded preset could not be saved");
        check (savedAgain.getFile().loadFileAsString() == saved.getFile().loadFileAsString(),
               "a saved preset does not save again to the same text");
    }

    checkPlaysFiniteAudio (processor);
    return 0;
}
