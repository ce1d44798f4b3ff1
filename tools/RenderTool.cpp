// Loads the built VST3 bundle through the framework's VST3 hosting, the path a host takes, and
// renders audio through it with a play head. Errors print one line and exit with status 2.

#include "ConsoleTool.h"
#include "ParameterText.h"
#include "PluginHosting.h"
#include "TestSignal.h"
#include "processor/Parameters.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <iostream>
#include <optional>

namespace
{

struct Options
{
    juce::String pluginPath { RIVETFALL_DEFAULT_PLUGIN_PATH };
    juce::String inputPath, outputPath, stateIn, stateOut;
    double bpm = 120.0;
    std::optional<double> sampleRate;
    int blockSize = 512;
    bool stopped = false;
    bool listParameters = false;
    juce::StringArray assignments;
};

const char* const usage =
    "usage: rivetfall_render [--plugin PATH] [--in FILE.wav] [--out FILE.wav] [--bpm N] [--sample-rate N]\n"
    "                        [--block N] [--stopped] [--set ID=VALUE]... [--state-in FILE] [--state-out FILE]\n"
    "                        [--list-params]";

// Trims the text and requires strtod to consume all of it, so "120bpm" stops at 'b' and is
// rejected, as are empty text, "inf" and "nan"; both bounds are inclusive.
double parseNumber (const juce::String& flag, const juce::String& text, double minimum, double maximum)
{
    const auto utf8 = text.trim().toStdString();
    char* end = nullptr;
    const auto value = std::strtod (utf8.c_str(), &end);

    if (utf8.empty() || end != utf8.c_str() + utf8.size() || ! std::isfinite (value) || value < minimum ||
        value > maximum)
        throw UsageError { flag + ": not a number from " + juce::String (minimum) + " to " + juce::String (maximum) +
                           ": \"" + text + "\"" };

    return value;
}

// Flags are read left to right and a repeated flag overwrites the earlier one, except --set, which
// accumulates; no flag is required here.
Options parseOptions (const juce::StringArray& args)
{
    Options options;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto flag = args[i];
        // Advancing i here means the value is consumed and never mistaken for the next flag; a
        // flag given last with no value throws instead of reading past the end.
        auto next = [&]
        {
            if (i + 1 >= args.size())
                throw UsageError { flag + " needs a value" };
            return args[++i];
        };

        if (flag == "--plugin")
            options.pluginPath = next();
        else if (flag == "--in")
            options.inputPath = next();
        else if (flag == "--out")
            options.outputPath = next();
        else if (flag == "--bpm")
            options.bpm = parseNumber (flag, next(), 1.0, 999.0);
        else if (flag == "--sample-rate")
            options.sampleRate = parseNumber (flag, next(), 8000.0, 384000.0);
        else if (flag == "--block")
            options.blockSize = static_cast<int> (parseNumber (flag, next(), 1.0, 65536.0));
        else if (flag == "--stopped")
            options.stopped = true;
        else if (flag == "--set")
            options.assignments.add (next());
        else if (flag == "--state-in")
            options.stateIn = next();
        else if (flag == "--state-out")
            options.stateOut = next();
        else if (flag == "--list-params")
            options.listParameters = true;
        else if (flag == "--help" || flag == "-h")
            throw UsageError { usage };
        else
            throw UsageError { "unknown option \"" + flag + "\"" };
    }

    return options;
}

// Reports a constant tempo and playing state; run sets position to each block's first sample
// before processing it, so the plug-in sees time advance in block-sized steps.
class FixedPlayHead : public juce::AudioPlayHead
{
public:
    FixedPlayHead (double bpmToUse, bool isPlayingToUse) : bpm (bpmToUse), playing (isPlayingToUse) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeInSamples (position);
        info.setIsPlaying (playing);
        return info;
    }

    juce::int64 position = 0;

private:
    double bpm;
    bool playing;
};

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::String& path, double sampleRate, int blockSize)
{
    juce::String error;
    auto instance = hosting::loadVst3 (path, sampleRate, blockSize, error);
    if (instance == nullptr)
        throw UsageError { error };

    return instance;
}

// Resolves the ID through the tool's own parameter table and then checks that the plug-in's
// parameter at that index has the same name, so a plug-in built with a different parameter order
// fails instead of setting the wrong parameter.
juce::AudioProcessorParameter& parameterFor (juce::AudioPluginInstance& instance, const juce::String& id)
{
    const auto index = parameterIndexOf (id);
    const auto parameters = hosting::pluginParameters (instance);

    if (index < 0)
        throw UsageError { "unknown parameter ID \"" + id + "\"" };

    if (index >= parameters.size() || parameters[index]->getName (256) != parameterTable()[(size_t) index].name)
        throw UsageError { "the plug-in's parameters do not match this tool's table" };

    return *parameters[index];
}

// Each assignment splits at its first '=', so a value may itself contain '='; the ID is trimmed
// but the value is not, and assignments apply in order, so a later one for the same ID wins.
void applyAssignments (juce::AudioPluginInstance& instance, const juce::StringArray& assignments)
{
    for (const auto& assignment : assignments)
    {
        if (! assignment.containsChar ('='))
            throw UsageError { "--set needs ID=VALUE: \"" + assignment + "\"" };

        const auto id = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
        const auto text = assignment.fromFirstOccurrenceOf ("=", false, false);
        auto& parameter = parameterFor (instance, id);
        // parameterIndexOf cannot be negative here because parameterFor has already thrown for an
        // unknown ID.
        const auto& info = parameterTable()[(size_t) parameterIndexOf (id)];
        juce::String error;
        const auto value = normalisedValueForText (parameter, info, text, error);
        if (! value)
            throw UsageError { error };

        parameter.setValueNotifyingHost (*value);
    }
}

juce::MemoryBlock readFile (const juce::String& path)
{
    juce::MemoryBlock data;
    // Checking existsAsFile first makes a directory or missing path produce the same one-line
    // error as an unreadable file.
    if (! juce::File (path).existsAsFile() || ! juce::File (path).loadFileAsData (data))
        throw UsageError { "cannot read \"" + path + "\"" };
    return data;
}

// The block on disk is the bare state; it is wrapped into the form the hosted instance accepts,
// and savePluginState unwraps the other way, so a --state-out file can be fed back through
// --state-in.
void loadPluginState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& block)
{
    const auto wrapped = hosting::wrapPluginState (block);
    instance.setStateInformation (wrapped.getData(), static_cast<int> (wrapped.getSize()));
}

juce::MemoryBlock savePluginState (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock wrapped;
    instance.getStateInformation (wrapped);

    const auto block = hosting::unwrapPluginState (wrapped);
    if (! block)
        throw UsageError { "the plug-in returned no state" };

    return *block;
}

// Sets sampleRate through the reference; with no --in it generates four bars of drum loop at
// --bpm, at --sample-rate or 48000 Hz, and with a file, --sample-rate only replaces the reported
// rate, since the samples are used as read.
juce::AudioBuffer<float> readInput (const Options& options, double& sampleRate)
{
    if (options.inputPath.isEmpty())
    {
        sampleRate = options.sampleRate.value_or (48000.0);
        return makeDrumLoop (sampleRate, options.bpm, 4);
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juce::File (options.inputPath)));

    // AudioBuffer sizes are int, so longer files are refused rather than truncated.
    if (reader == nullptr || reader->lengthInSamples > std::numeric_limits<int>::max() || reader->numChannels < 1)
        throw UsageError { "cannot read audio from \"" + options.inputPath + "\"" };

    // The plug-in's layouts are mono and stereo; a file keeps its own, so mono stays mono.
    if (reader->numChannels > 2)
        throw UsageError { "\"" + options.inputPath + "\" has " + juce::String (reader->numChannels) +
                           " channels: the plug-in takes mono or stereo" };

    sampleRate = options.sampleRate.value_or (reader->sampleRate);
    const auto channels = static_cast<int> (reader->numChannels);
    juce::AudioBuffer<float> input (channels, static_cast<int> (reader->lengthInSamples));
    // The left channel is always read and the right only for stereo, so a mono file fills its
    // single channel.
    reader->read (&input, 0, input.getNumSamples(), 0, true, channels > 1);
    return input;
}

void writeOutput (const juce::String& path, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const juce::File file (path);
    // Deleted first because an output stream on an existing file continues at its end, which would
    // leave stale data after the new file.
    file.deleteFile();
    auto stream = file.createOutputStream();

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    if (stream != nullptr)
        writer.reset (wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));

    if (writer == nullptr)
        throw UsageError { "cannot write \"" + path + "\"" };

    // The writer now deletes the stream itself, so the unique_ptr must give it up; the writer's
    // destruction at the end of this function finishes the file.
    stream.release(); // the writer owns it now
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

// RMS is taken over every sample of every channel together; count is at least 1 so an empty buffer
// gives 0 rather than dividing by zero, e.g. stereo samples {1, 0} and {0, 0} give sum 1, count 4,
// RMS 0.5.
juce::String levels (const char* label, const juce::AudioBuffer<float>& audio)
{
    double sum = 0.0;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            sum += static_cast<double> (audio.getSample (ch, i)) * audio.getSample (ch, i);

    const auto count = std::max (1, audio.getNumChannels() * audio.getNumSamples());
    const auto peak = audio.getNumSamples() > 0 ? audio.getMagnitude (0, audio.getNumSamples()) : 0.0f;
    return juce::String (label) + " RMS " + juce::String (std::sqrt (sum / count), 6) + " peak " +
           juce::String (peak, 6);
}

int run (const juce::StringArray& args)
{
    const auto options = parseOptions (args);

    double sampleRate = 48000.0;
    // Listing skips reading input, so --list-params needs no audio and the plug-in loads at the
    // default 48000 Hz.
    auto input = options.listParameters ? juce::AudioBuffer<float>() : readInput (options, sampleRate);
    auto instance = loadPlugin (options.pluginPath, sampleRate, options.blockSize);

    if (options.listParameters)
    {
        const auto parameters = hosting::pluginParameters (*instance);
        for (int i = 0; i < parameters.size(); ++i)
        {
            auto* parameter = parameters[i];
            // The plug-in may report more parameters than the tool's table holds; those beyond it
            // are shown with ID "?".
            const auto id = i < numParameters ? juce::String (parameterTable()[(size_t) i].id) : juce::String ("?");
            std::cout << i << '\t' << id << '\t' << parameter->getName (256) << '\t'
                      << parameter->getText (parameter->getDefaultValue(), 256) << '\n';
        }
        return 0;
    }

    // State is loaded before the --set assignments so that the assignments override values from
    // the state file.
    if (options.stateIn.isNotEmpty())
        loadPluginState (*instance, readFile (options.stateIn));

    applyAssignments (*instance, options.assignments);

    // The plug-in runs in the input's own layout: a mono file through the mono layout.
    const auto channels = input.getNumChannels();
    const auto channelSet = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet);
    layout.outputBuses.add (channelSet);
    // The layout must be set before prepareToPlay so the plug-in prepares for the channel count it
    // will receive.
    if (! instance->setBusesLayout (layout))
        throw UsageError { "the plug-in refuses the " + channelSet.getDescription() + " layout" };

    instance->prepareToPlay (sampleRate, options.blockSize);

    FixedPlayHead playHead (options.bpm, ! options.stopped);
    instance->setPlayHead (&playHead);

    juce::AudioBuffer<float> output (channels, input.getNumSamples());
    // Allocated once at full block size; setSize below with avoidReallocating shrinks it for the
    // final partial block, e.g. 100000 samples at 512 give 195 full blocks and a last block of
    // 160.
    juce::AudioBuffer<float> block (channels, options.blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < input.getNumSamples(); start += options.blockSize)
    {
        const auto length = std::min (options.blockSize, input.getNumSamples() - start);
        block.setSize (channels, length, false, false, true);

        for (int ch = 0; ch < channels; ++ch)
            block.copyFrom (ch, 0, input, ch, start, length);

        playHead.position = start;
        instance->processBlock (block, midi);

        for (int ch = 0; ch < channels; ++ch)
            output.copyFrom (ch, start, block, ch, 0, length);
    }

    // Rendering ends before the state is read, so --state-out holds the parameters as they stand
    // after processing.
    instance->releaseResources();

    if (options.stateOut.isNotEmpty())
    {
        const auto state = savePluginState (*instance);
        if (! juce::File (options.stateOut).replaceWithData (state.getData(), state.getSize()))
            throw UsageError { "cannot write \"" + options.stateOut + "\"" };
    }

    if (options.outputPath.isNotEmpty())
        writeOutput (options.outputPath, output, sampleRate);

    // Prints RMS and peak of the unprocessed input and the rendered output on one line, whether or
    // not --out was given.
    std::cout << levels ("input", input) << ", " << levels ("output", output) << std::endl;
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    return runConsoleTool ("rivetfall_render", argc, argv, run);
}
