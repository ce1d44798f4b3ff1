// Writes a preset file through the preset manager, exactly as the preset bar's save writes it:
// every parameter at its default (or as a preset file given with --in left them, loaded as the
// preset bar loads one), then the values set with --set on top. The factory presets under
// resources/presets are written this way (scripts/write-factory-presets.sh). --state-out also
// writes the same values as the plug-in's state block, which the render tool's --state-in takes.
// Errors print one line and exit with status 2.

#include "ConsoleTool.h"
#include "ParameterText.h"
#include "editor/presets/PresetManager.h"

#include <iostream>

namespace
{
const char* const usage = "usage: rivetfall_preset [--out FILE.rf2p] [--in FILE.rf2p] [--set ID=VALUE]...\n"
                          "                        [--state-out FILE]";

struct Options
{
    juce::String inputPath, outputPath, stateOutPath;
    juce::StringArray assignments;
};

Options parseOptions (const juce::StringArray& args)
{
    Options options;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto flag = args[i];
        auto next = [&]
        {
            if (i + 1 >= args.size())
                throw UsageError { flag + " needs a value" };
            return args[++i];
        };

        if (flag == "--out")
            options.outputPath = next();
        else if (flag == "--in")
            options.inputPath = next();
        else if (flag == "--set")
            options.assignments.add (next());
        else if (flag == "--state-out")
            options.stateOutPath = next();
        else if (flag == "--help" || flag == "-h")
            throw UsageError { usage };
        else
            throw UsageError { "unknown option \"" + flag + "\"" };
    }

    if (options.outputPath.isEmpty() && options.stateOutPath.isEmpty())
        throw UsageError { usage };

    return options;
}

int parametersAwayFromTheirDefaults (QNRivetfallAudioProcessor& processor)
{
    int count = 0;
    for (auto* parameter : processor.getParameters())
        if (parameter->getValue() != parameter->getDefaultValue())
            ++count;
    return count;
}

int run (const juce::StringArray& args)
{
    const auto options = parseOptions (args);

    QNRivetfallAudioProcessor processor;
    PresetManager presets (processor);

    if (options.inputPath.isNotEmpty() &&
        ! presets.loadPresetFromFile (juce::File::getCurrentWorkingDirectory().getChildFile (options.inputPath)))
        throw UsageError { "not a preset file: \"" + options.inputPath + "\"" };

    applyAssignments (processor, options.assignments);

    if (options.outputPath.isNotEmpty())
    {
        const auto chosen = juce::File::getCurrentWorkingDirectory().getChildFile (options.outputPath);
        if (presets.savePresetToFile (chosen, true) != PresetManager::SaveResult::saved)
            throw UsageError { "cannot write \"" + PresetManager::presetFileFor (chosen).getFullPathName() + "\"" };

        std::cout << PresetManager::presetFileFor (chosen).getFullPathName() << ": ";
    }

    if (options.stateOutPath.isNotEmpty())
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (options.stateOutPath);
        if (! file.replaceWithData (state.getData(), state.getSize()))
            throw UsageError { "cannot write \"" + options.stateOutPath + "\"" };
    }

    std::cout << parametersAwayFromTheirDefaults (processor) << " parameters away from their defaults" << std::endl;
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    return runConsoleTool ("rivetfall_preset", argc, argv, run);
}
