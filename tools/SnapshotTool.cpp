// Writes a PNG picture of the plug-in's window, made in this process from the library: a way to
// look at the editor at any size and page without a DAW, with a slot's module settings or the
// AI GEN popup open if asked. Optionally a stretch of the demo drum loop is played through the processor first, so the
// meters and progress bars show something. Errors print one line and exit with status 2.

#include "ConsoleTool.h"
#include "ParameterText.h"
#include "TestSignal.h"
#include "aigen/AiGenPopup.h"
#include "editor/PluginEditor.h"
#include "processor/ParameterAccess.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double bpm = 120.0;

const char* const usage =
    "usage: rivetfall_snapshot --out FILE.png [--size WxH] [--preset N] [--page N]\n"
    "                          [--set ID=VALUE]... [--audio MS] [--popup SLOT | --aigen DESCRIPTION]";

struct Options
{
    juce::String outputPath;
    int width = 800;
    int height = 600;
    int factoryPreset = 0; // none
    juce::String page;
    juce::StringArray assignments;
    double audioMilliseconds = 0.0;
    int popupSlot = -1; // none
    bool aiGen = false;
    juce::String aiGenDescription; // generated from when not empty
};

double parseNumber (const juce::String& flag, const juce::String& text, double minimum, double maximum)
{
    const auto value = parseFiniteNumber (text);
    if (! value || *value < minimum || *value > maximum)
        throw UsageError { flag + ": not a number from " + juce::String (minimum) + " to " + juce::String (maximum) +
                           ": \"" + text + "\"" };
    return *value;
}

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
        else if (flag == "--size")
        {
            const auto size = next();
            if (! size.containsChar ('x'))
                throw UsageError { "--size needs WxH: \"" + size + "\"" };
            options.width = (int) parseNumber (flag, size.upToFirstOccurrenceOf ("x", false, false), 1, 100000);
            options.height = (int) parseNumber (flag, size.fromFirstOccurrenceOf ("x", false, false), 1, 100000);
        }
        else if (flag == "--preset")
        {
            const auto text = next();
            const auto number = parseNumber (flag, text, 1.0, 3.0);
            if (number != std::floor (number))
                throw UsageError { "--preset: a factory preset is 1, 2 or 3: \"" + text + "\"" };
            options.factoryPreset = (int) number;
        }
        else if (flag == "--page")
            options.page = next();
        else if (flag == "--set")
            options.assignments.add (next());
        else if (flag == "--audio")
            options.audioMilliseconds = parseNumber (flag, next(), 0.0, 60000.0);
        else if (flag == "--popup")
        {
            const auto text = next();
            const auto slot = parseNumber (flag, text, 0.0, 2.0);
            if (slot != std::floor (slot))
                throw UsageError { "--popup: a slot is 0, 1 or 2: \"" + text + "\"" };
            options.popupSlot = (int) slot;
        }
        else if (flag == "--aigen")
        {
            options.aiGen = true;
            options.aiGenDescription = next();
        }
        else if (flag == "--help" || flag == "-h")
            throw UsageError { usage };
        else
            throw UsageError { "unknown option \"" + flag + "\"" };
    }

    if (options.outputPath.isEmpty() || (options.aiGen && options.popupSlot >= 0))
        throw UsageError { usage };

    return options;
}

class PlayingHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeInSamples (position);
        info.setIsPlaying (true);
        return info;
    }

    juce::int64 position = 0;
};

void playAudio (QNRivetfallAudioProcessor& processor, double milliseconds)
{
    const auto numSamples = (int) std::ceil (milliseconds / 1000.0 * sampleRate);
    const auto barsNeeded = 1 + (int) (milliseconds / 2000.0); // a bar lasts two seconds at 120 BPM
    const auto loop = makeDrumLoop (sampleRate, bpm, barsNeeded);

    PlayingHead head;
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const auto length = std::min (blockSize, numSamples - start);
        block.setSize (2, length, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, loop, ch, start, length);

        head.position = start;
        processor.processBlock (block, midi);
    }

    processor.setPlayHead (nullptr);
}

// Opens the AI GEN popup by its button and, given a description, generates from it as a click
// on Generate does, running the message loop until the popup is done with it: closed after
// setting parameters, or open with the reason why none were set.
juce::String openAiGenPopup (juce::Component& window, const juce::String& description)
{
    auto* button = dynamic_cast<juce::Button*> (window.findChildWithID ("aiGenButton"));
    auto* popup = dynamic_cast<AiGenPopup*> (window.findChildWithID ("aiGenPopup"));
    if (button == nullptr || popup == nullptr)
        throw UsageError { "the window has no AI GEN popup" };

    const auto runUntil = [] (const std::function<bool()>& done)
    {
        const auto limit = juce::Time::getMillisecondCounter() + 10000;
        while (! done() && juce::Time::getMillisecondCounter() < limit)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        if (! done())
            throw UsageError { "the AI GEN popup did not finish in 10 s" };
    };

    button->triggerClick();
    runUntil ([popup] { return popup->isPopupOpen(); });

    if (description.isEmpty())
        return ", AI GEN popup";

    popup->getDescriptionEditor().setText (description);
    popup->generateButtonClicked();
    runUntil ([popup] { return ! popup->isGenerationRunning() && ! popup->isTimerRunning(); });

    return popup->isPopupOpen() ? ", AI GEN popup open after generating" : ", AI GEN popup closed after generating";
}

int run (const juce::StringArray& args)
{
    const auto options = parseOptions (args);

    QNRivetfallAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    QNRivetfallAudioProcessorEditor* window = nullptr;
    const auto openWindow = [&]
    {
        editor.reset (processor.createEditorIfNeeded());
        window = dynamic_cast<QNRivetfallAudioProcessorEditor*> (editor.get());
        if (window == nullptr)
            throw UsageError { "the processor made no editor" };
    };

    // Chosen in the window's preset box, as a user does, so the box names it; the page and the
    // values set go on top of it.
    if (options.factoryPreset > 0)
    {
        openWindow();
        auto* box = dynamic_cast<juce::ComboBox*> (window->findChildWithID ("presetBox"));
        if (box == nullptr)
            throw UsageError { "the window has no preset box" };
        box->setSelectedId (QNRivetfallAudioProcessorEditor::firstFactoryPresetItemId + options.factoryPreset - 1,
                            juce::sendNotificationSync);
    }

    if (options.page.isNotEmpty())
        applyAssignments (processor, { "pageNum=" + options.page });
    applyAssignments (processor, options.assignments);

    if (options.audioMilliseconds > 0.0)
        playAudio (processor, options.audioMilliseconds);

    if (window == nullptr)
        openWindow();

    window->setSize (options.width, options.height);

    // A few ticks, as after opening the window: meters, bars and texts take their values.
    for (int tick = 0; tick < 3; ++tick)
        window->timerCallback();

    juce::String popupDescription;
    if (options.popupSlot >= 0)
    {
        auto* popup = dynamic_cast<FxModulePopup*> (window->findChildWithID ("fxModulePopup"));
        if (popup == nullptr)
            throw UsageError { "the window has no module popup" };

        window->openModulePopup (options.popupSlot);

        // The value texts follow their controls on a timer of their own; here they are filled at
        // once.
        for (int row = 0; row < popup->getNumRows(); ++row)
            popup->getRowValueLabel (row)->updateText();

        popupDescription = ", popup for slot " + juce::String (options.popupSlot) + " (" +
                           popup->getModuleName (options.popupSlot) + ")";
    }

    if (options.aiGen)
        popupDescription = openAiGenPopup (*window, options.aiGenDescription);

    const auto picture = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);

    const juce::File file (options.outputPath);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, stream))
        throw UsageError { "cannot write \"" + options.outputPath + "\"" };

    std::cout << file.getFullPathName() << ": " << picture.getWidth() << " x " << picture.getHeight() << ", page "
              << juce::roundToInt (processor.apvts.getRawParameterValue ("pageNum")->load()) << ", preset \""
              << window->getPresetManager().getCurrentPresetName() << "\"" << popupDescription << std::endl;

    editor.reset();
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    return runConsoleTool ("rivetfall_snapshot", argc, argv, run);
}
