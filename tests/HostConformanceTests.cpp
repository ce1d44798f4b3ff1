// The plug-in as hosts and plug-in validators drive it: the built VST3 bundle loaded through the
// framework's VST3 hosting, at every block size and sample rate a host may use, through
// preparation cycles, in both layouts, with random parameter values and states, and from several
// threads at once. Everything random is drawn from one seed per test, printed with any failure;
// RIVETFALL_SEED=n in the environment repeats a run.

#include "editor/DesignLayout.h"
#include "support/ScreenUser.h"
#include "support/TestSupport.h"

#include "../tools/PluginHosting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <thread>

using namespace testsupport;

namespace
{
juce::int64 drawSeed()
{
    if (const auto* text = std::getenv ("RIVETFALL_SEED"))
        return std::strtoll (text, nullptr, 10);

    std::random_device device;
    return (static_cast<juce::int64> (device()) << 32) ^ device();
}

// Sample rates a host may run at, from the lowest to the highest the plug-in must take.
const double standardRates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };

constexpr int largestHostBlock = 4096;

juce::AudioChannelSet channelSetFor (int channels)
{
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

juce::AudioProcessor::BusesLayout layoutOf (juce::AudioChannelSet input, juce::AudioChannelSet output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

// Finite, and no subnormal number that would slow a host's next plug-in down.
bool cleanOutput (const juce::AudioBuffer<float>& block)
{
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
        for (int i = 0; i < block.getNumSamples(); ++i)
            if (const auto x = block.getSample (ch, i); ! std::isfinite (x) || std::fpclassify (x) == FP_SUBNORMAL)
                return false;
    return true;
}

// A block buffer sized once for the largest block; each block is a view of its first samples.
class BlockSource
{
public:
    BlockSource (int channels, juce::int64 seed) : storage (channels, largestHostBlock), random (seed) {}

    juce::AudioBuffer<float>& next (int numSamples)
    {
        view.setDataToReferTo (storage.getArrayOfWritePointers(), storage.getNumChannels(), numSamples);
        for (int ch = 0; ch < view.getNumChannels(); ++ch)
            for (int i = 0; i < numSamples; ++i)
                view.setSample (ch, i, 0.8f * (2.0f * random.nextFloat() - 1.0f));
        input.makeCopyOf (view, true);
        return view;
    }

    // The last block as it was before processing.
    const juce::AudioBuffer<float>& lastInput() const { return input; }

private:
    juce::AudioBuffer<float> storage, view, input { storage };
    juce::Random random;
};

// How a parameter value is set: as a host sets a hosted plug-in's parameter, or with notification,
// as the plug-in's own editor or a restore sets its processor's.
enum class SetBy
{
    host,
    plugin
};

// Every parameter set to a random value, in a random order, as a validator does.
void setRandomValues (const juce::Array<juce::AudioProcessorParameter*>& parameters, juce::Random& random,
                      SetBy setBy = SetBy::host)
{
    std::vector<int> order ((size_t) parameters.size());
    std::iota (order.begin(), order.end(), 0);
    std::shuffle (order.begin(), order.end(), std::mt19937 ((unsigned) random.nextInt()));

    for (const auto index : order)
    {
        if (setBy == SetBy::host)
            parameters[index]->setValue (random.nextFloat());
        else
            parameters[index]->setValueNotifyingHost (random.nextFloat());
    }
}

std::vector<float> hostValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (auto* parameter : hosting::pluginParameters (plugin))
        values.push_back (parameter->getValue());
    return values;
}

// The parameters whose host values differ, with both values. Values on a grid must match
// exactly; a logarithmic control may differ in its last bit, since its host value is converted
// from the value in units by a logarithm and the instance that saved a state keeps the host value
// it was given.
std::string valueDifference (const std::vector<float>& actual, const std::vector<float>& expected)
{
    std::string text;
    for (size_t i = 0; i < std::min (actual.size(), expected.size()); ++i)
        if (const auto tolerance = parameterTable()[i].scale == ParameterScale::logarithmic ? 1.0e-6f : 0.0f;
            ! (std::abs (actual[i] - expected[i]) <= tolerance))
            text += std::string (parameterTable()[i].id) + " " + std::to_string (actual[i]) + " instead of " +
                    std::to_string (expected[i]) + "; ";

    if (actual.size() != expected.size())
        text += std::to_string (actual.size()) + " values instead of " + std::to_string (expected.size());

    return text;
}

juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

// The plug-in's own state block, checked: every parameter once, each with a finite value.
bool isCompleteState (const juce::MemoryBlock& pluginBlock)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (pluginBlock.getData(), (int) pluginBlock.getSize());
    if (xml == nullptr || ! xml->hasTagName ("PARAMETERS") || xml->getNumChildElements() != numParameters)
        return false;

    for (const auto* child : xml->getChildIterator())
        if (parameterIndexOf (child->getStringAttribute ("id")) < 0 ||
            ! std::isfinite (child->getDoubleAttribute ("value", std::nan (""))))
            return false;

    return true;
}

// The same state with its parameters listed in another order, which carries no meaning.
juce::MemoryBlock shuffled (const juce::MemoryBlock& pluginBlock, juce::Random& random)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (pluginBlock.getData(), (int) pluginBlock.getSize());
    std::vector<juce::XmlElement*> children;
    while (auto* child = xml->getFirstChildElement())
    {
        xml->removeChildElement (child, false);
        children.push_back (child);
    }

    std::shuffle (children.begin(), children.end(), std::mt19937 ((unsigned) random.nextInt()));
    for (auto* child : children)
        xml->addChildElement (child);

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

// Where two host records of the plug-in's state differ: the parameters whose saved values differ;
// when they agree and the bytes are asked for too, whether the records are byte for byte the same.
std::string stateDifference (const juce::MemoryBlock& actual, const juce::MemoryBlock& expected, bool bytesToo)
{
    auto values = [] (const juce::MemoryBlock& record)
    {
        std::map<juce::String, juce::String> result;
        if (const auto block = hosting::unwrapPluginState (record))
            if (const auto xml = juce::AudioProcessor::getXmlFromBinary (block->getData(), (int) block->getSize()))
                for (const auto* child : xml->getChildIterator())
                    result[child->getStringAttribute ("id")] = child->getStringAttribute ("value");
        return result;
    };

    const auto a = values (actual), e = values (expected);
    std::string text;
    for (const auto& [id, value] : e)
        if (a.count (id) == 0 || a.at (id) != value)
            text += (id + " " + (a.count (id) ? a.at (id) : "missing") + " instead of " + value + "; ").toStdString();

    if (a.size() != e.size())
        text += std::to_string (a.size()) + " parameters instead of " + std::to_string (e.size());

    if (text.empty() && bytesToo && actual != expected)
        text = "the same values in records that differ";

    return text;
}

class HostConformance : public testing::Test
{
protected:
    const juce::int64 seed = drawSeed();
    juce::Random random { seed };
    testing::ScopedTrace seedTrace { __FILE__, __LINE__,
                                     "seed " + std::to_string (seed) + ": RIVETFALL_SEED=" + std::to_string (seed) +
                                         " repeats this run" };
    FakePlayHead playHead;
    int blocksChanged = 0;

    // Loaded, prepared at 48 kHz for blocks up to maxBlock, and every parameter at a random
    // value: ready for a host's threads.
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared (int maxBlock)
    {
        auto plugin = load();
        if (plugin != nullptr)
        {
            plugin->prepareToPlay (48000.0, maxBlock);
            setRandomValues (hosting::pluginParameters (*plugin), random);
        }
        return plugin;
    }

    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::String error;
        auto plugin = hosting::loadVst3 (RIVETFALL_VST3_BUNDLE, 44100.0, 512, error);
        EXPECT_NE (plugin, nullptr) << error;
        if (plugin != nullptr)
            plugin->setPlayHead (&playHead);
        return plugin;
    }

    // Processes blocks of random lengths up to maxBlock until about the given duration has
    // passed; the first blocks are the edge lengths. False at the first unclean block.
    // blocksChanged counts the blocks that the plug-in changed.
    bool play (juce::AudioProcessor& processor, BlockSource& source, int maxBlock, int totalSamples)
    {
        juce::MidiBuffer midi;
        const int edges[] = { 1, maxBlock, std::max (1, maxBlock - 1), 3 };

        int done = 0;
        for (int b = 0; done < totalSamples; ++b)
        {
            const auto length = b < 4 ? edges[b] : 1 + random.nextInt (maxBlock);
            auto& block = source.next (length);
            processor.processBlock (block, midi);
            playHead.timeInSamples += length;
            done += length;
            blocksChanged += identical (block, source.lastInput()) ? 0 : 1;

            if (! cleanOutput (block))
            {
                ADD_FAILURE() << "block " << b << " of " << length << " samples at " << processor.getSampleRate()
                              << " Hz, " << block.getNumChannels() << " channels";
                return false;
            }
        }

        return true;
    }

    // A host's threads at once: an audio thread processes blocks of random lengths (the
    // transport stopping now and then), an automation thread moves random parameters until the
    // audio is done, and this thread, the message thread, calls messageThreadWork over and over
    // meanwhile, at least messageThreadRounds times; the audio goes on for at least 300 blocks
    // and until the last call returns. Returns the number of unclean blocks.
    int playWithAutomation (juce::AudioProcessor& processor,
                            const juce::Array<juce::AudioProcessorParameter*>& parameters, SetBy setBy, int maxBlock,
                            const std::function<void()>& messageThreadWork, int messageThreadRounds = 1)
    {
        constexpr int minimumBlocks = 300;
        std::atomic<bool> processing { true }, messageThreadDone { false };
        std::atomic<int> blocksDone { 0 }, uncleanBlocks { 0 };
        const auto audioSeed = random.nextInt64();
        const auto automationSeed = random.nextInt64();

        std::thread audio (
            [&]
            {
                juce::Random audioRandom (audioSeed);
                BlockSource source (processor.getTotalNumOutputChannels(), audioSeed);
                juce::MidiBuffer midi;

                for (int b = 0; b < minimumBlocks || ! messageThreadDone; ++b)
                {
                    // While the transport stops, the framework's VST3 controller passes the
                    // changes it receives straight on to the plug-in.
                    playHead.playing = (b / 40) % 3 != 2;
                    const auto length = 1 + audioRandom.nextInt (maxBlock);
                    auto& block = source.next (length);
                    processor.processBlock (block, midi);
                    playHead.timeInSamples += length;
                    if (! cleanOutput (block))
                        ++uncleanBlocks;
                    ++blocksDone;
                }

                processing = false;
            });

        std::thread automation (
            [&]
            {
                juce::Random automationRandom (automationSeed);
                for (int n = 0; processing && n < 200000; ++n)
                {
                    auto* parameter = parameters[automationRandom.nextInt (parameters.size())];
                    if (setBy == SetBy::host)
                        parameter->setValue (automationRandom.nextFloat());
                    else
                        parameter->setValueNotifyingHost (automationRandom.nextFloat());

                    if (n % 16 == 0)
                        std::this_thread::yield();
                }
            });

        for (int round = 0; round < messageThreadRounds || blocksDone < minimumBlocks; ++round)
            messageThreadWork();

        messageThreadDone = true;
        audio.join();
        automation.join();
        return uncleanBlocks;
    }
};
} // namespace

//==============================================================================
TEST_F (HostConformance, ProcessesRandomBlockSizesAtEverySampleRateInBothLayouts)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto parameters = hosting::pluginParameters (*plugin);

    auto rates = std::vector<double> (std::begin (standardRates), std::end (standardRates));
    rates.push_back (22050.0 + random.nextDouble() * (192000.0 - 22050.0));

    for (const auto channels : { 1, 2 })
    {
        for (const auto rate : rates)
        {
            SCOPED_TRACE (std::to_string (channels) + " channels at " + std::to_string (rate) + " Hz");
            plugin->releaseResources();
            ASSERT_TRUE (plugin->setBusesLayout (layoutOf (channelSetFor (channels), channelSetFor (channels))));

            const auto maxBlock = random.nextBool() ? largestHostBlock : 1 + random.nextInt (largestHostBlock);
            plugin->prepareToPlay (rate, maxBlock);
            ASSERT_EQ (plugin->getTotalNumOutputChannels(), channels);

            setRandomValues (parameters, random);
            playHead.bpm = 40.0 + random.nextInt (200);
            BlockSource source (channels, random.nextInt64());
            blocksChanged = 0;
            ASSERT_TRUE (play (*plugin, source, maxBlock, (int) (rate / 4)));
            EXPECT_GT (blocksChanged, 0) << "the parameter values did not reach the plug-in";
        }
    }
}

TEST_F (HostConformance, SurvivesPrepareReleaseAndResetCycles)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto parameters = hosting::pluginParameters (*plugin);

    auto channels = 2;
    auto maxBlock = 512;
    auto prepared = false;

    for (int step = 0; step < 40; ++step)
    {
        SCOPED_TRACE ("step " + std::to_string (step));

        switch (random.nextInt (5))
        {
            case 0: // a new preparation, released first or not, sometimes in the other layout
                if (random.nextBool())
                {
                    plugin->releaseResources();
                    channels = 1 + random.nextInt (2);
                    ASSERT_TRUE (
                        plugin->setBusesLayout (layoutOf (channelSetFor (channels), channelSetFor (channels))));
                }
                maxBlock = 1 + random.nextInt (largestHostBlock);
                plugin->prepareToPlay (standardRates[random.nextInt ((int) std::size (standardRates))], maxBlock);
                prepared = true;
                break;
            case 1:
                plugin->releaseResources();
                prepared = false;
                break;
            case 2:
                // Only while prepared, as hosts do: the framework's host switches a released
                // plug-in on again when it resets it, and a switched-on plug-in must then refuse
                // a new layout.
                if (prepared)
                    plugin->reset();
                break;
            case 3:
                setRandomValues (parameters, random);
                break;
            default:
                break;
        }

        if (prepared)
        {
            BlockSource source (channels, random.nextInt64());
            ASSERT_TRUE (play (*plugin, source, maxBlock, 4 * maxBlock));
        }
    }

    plugin->releaseResources();
}

TEST_F (HostConformance, CallsBeforePreparationAreHarmless)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    // A host may process, reset or release an instance it has not prepared yet.
    BlockSource source (2, random.nextInt64());
    juce::MidiBuffer midi;
    plugin->processBlock (source.next (256), midi);
    plugin->reset();
    plugin->releaseResources();

    plugin->prepareToPlay (48000.0, 256);
    ASSERT_TRUE (play (*plugin, source, 256, 48000));
}

TEST_F (HostConformance, AcceptsMatchingMonoOrStereoOnly)
{
    using Set = juce::AudioChannelSet;

    struct Case
    {
        const char* what;
        Set input, output;
        bool accepted;
    };

    const Case cases[] = {
        { "mono to mono", Set::mono(), Set::mono(), true },
        { "stereo to stereo", Set::stereo(), Set::stereo(), true },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "three channels", Set::createLCR(), Set::createLCR(), false },
    };

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    for (const auto& c : cases)
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layoutOf (c.input, c.output)), c.accepted) << c.what;
}

TEST_F (HostConformance, MonoLayoutPassesAStoppedTransportUntouched)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->setBusesLayout (layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));
    plugin->prepareToPlay (44100.0, 300);

    playHead.playing = false;
    BlockSource source (1, random.nextInt64());
    juce::MidiBuffer midi;
    for (int b = 0; b < 20; ++b)
    {
        auto& block = source.next (1 + random.nextInt (300));
        const auto input = juce::AudioBuffer<float> (block);
        plugin->processBlock (block, midi);
        ASSERT_TRUE (identical (block, input)) << "block " << b;
    }
}

TEST_F (HostConformance, StatesWithRandomValuesRestoreExactly)
{
    auto first = load();
    auto second = load();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    const auto firstParameters = hosting::pluginParameters (*first);
    const auto secondParameters = hosting::pluginParameters (*second);
    ASSERT_EQ (firstParameters.size(), numParameters);

    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));

        setRandomValues (firstParameters, random);
        const auto saved = stateOf (*first);
        const auto savedBlock = hosting::unwrapPluginState (saved);
        ASSERT_TRUE (savedBlock.has_value());
        ASSERT_TRUE (isCompleteState (*savedBlock));

        // What the state holds, as the host reads it back from another instance.
        restore (*second, saved);
        const auto restored = hostValues (*second);
        EXPECT_EQ (stateDifference (stateOf (*second), saved, true), "");

        for (int i = 0; i < numParameters; ++i)
        {
            if (parameterTable()[(size_t) i].kind == ParameterKind::toggle)
            {
                EXPECT_TRUE (restored[(size_t) i] == 0.0f || restored[(size_t) i] == 1.0f)
                    << parameterTable()[(size_t) i].id << " reads " << restored[(size_t) i];
            }
        }

        // Moved anywhere, then restored: the same values, whatever order the state lists its
        // parameters in (a state that lists them in another order is saved in that order).
        setRandomValues (secondParameters, random);
        restore (*second, hosting::wrapPluginState (shuffled (*savedBlock, random)));
        EXPECT_EQ (valueDifference (hostValues (*second), restored), "");
        EXPECT_EQ (stateDifference (stateOf (*second), saved, false), "");

        // And the same state, byte for byte, when the host gives back what it was given.
        setRandomValues (secondParameters, random);
        restore (*second, saved);
        EXPECT_EQ (valueDifference (hostValues (*second), restored), "");
        EXPECT_EQ (stateDifference (stateOf (*second), saved, true), "");

        restore (*first, saved);
        EXPECT_EQ (valueDifference (hostValues (*first), restored), "");
    }
}

// A host prepares a plug-in again before a bounce, on a new sample rate or block size and when it
// switches it on again: the same parameter state must then sound as it did the first time. The
// state is a session's: the reverb at a 20 % mix, with other modules on that derive levels, ramps
// and coefficients from their settings or hold samples. Modules whose noise generators run on
// (the bitcrusher's dither, the vinyl, the tape hiss) are left off: they draw on where they were.
TEST_F (HostConformance, TheSameStateSoundsTheSameAfterEveryPreparation)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    QNRivetfallAudioProcessor session;
    const std::pair<const char*, float> settings[] = {
        { "reverbMix", 20.0f },
        { "reverbTail", 4.0f },
        { "lofiMix", 70.0f },
        { "lofiDegrade", 60.0f },
        { "spreadMix", 80.0f },
        { "spreadWidth", 60.0f },
        { "limiterMix", 100.0f },
        { "limiterThreshold", -9.0f },
        { "lopassMix", 60.0f },
        { "lopassFreq", 3000.0f },
        { "lopassSlope", 3.0f },
        { "delayMix", 30.0f },
        { "delayTime", 120.0f },
        { "sidechainMix", 50.0f },
        { "sidechainVol", -12.0f },
        { "compressorMix", 60.0f },
        { "compressorThreshold", -24.0f },
    };
    for (const auto& [id, value] : settings)
        setParameter (session.apvts, id, value);

    restore (*plugin, hosting::wrapPluginState (stateOf (session)));

    // Two seconds of a tone with a little noise, from the transport's start; the output block
    // after block, channel after channel.
    const auto render = [&]
    {
        playHead.timeInSamples = 0;
        playHead.playing = true;
        playHead.bpm = 120.0;
        juce::Random noise (5);
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        std::vector<float> input, output;

        for (int b = 0; b < 190; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                {
                    const auto n = b * 512 + i;
                    const auto x =
                        0.4f * std::sin (0.031f * (float) n + (float) ch) + 0.1f * (2.0f * noise.nextFloat() - 1.0f);
                    block.setSample (ch, i, x);
                    input.push_back (x);
                }

            plugin->processBlock (block, midi);
            playHead.timeInSamples += 512;

            for (int ch = 0; ch < 2; ++ch)
                output.insert (output.end(), block.getReadPointer (ch), block.getReadPointer (ch) + 512);
        }

        EXPECT_NE (output, input) << "the state was not heard";
        return output;
    };

    const auto firstDifference = [] (const std::vector<float>& actual, const std::vector<float>& expected)
    {
        auto largest = 0.0f;
        size_t first = actual.size();
        for (size_t i = 0; i < actual.size() && i < expected.size(); ++i)
        {
            if (actual[i] != expected[i] && first == actual.size())
                first = i;
            largest = std::max (largest, std::abs (actual[i] - expected[i]));
        }

        if (first == actual.size())
            return std::string();

        return "block " + std::to_string (first / 1024) + ", channel " + std::to_string (first % 1024 / 512) +
               ", sample " + std::to_string (first % 512) + " differs first; largest difference " +
               std::to_string (largest);
    };

    const auto first = render();

    // Released and prepared again, then switched on again as the framework's host does on a reset.
    plugin->releaseResources();
    plugin->prepareToPlay (48000.0, 512);
    plugin->reset();
    EXPECT_EQ (firstDifference (render(), first), "") << "after a preparation at the same rate";

    // Played at another rate and block size in between.
    plugin->releaseResources();
    plugin->prepareToPlay (96000.0, 1024);
    render();
    plugin->releaseResources();
    plugin->prepareToPlay (48000.0, 512);
    EXPECT_EQ (firstDifference (render(), first), "") << "after working at another rate";
}

//==============================================================================
// A host's three threads at once: the audio thread processes, an automation thread moves
// parameters, and the message thread reads the state (the framework's host reads it there only).
TEST_F (HostConformance, ConcurrentAutomationAndStateReadsDuringProcessing)
{
    constexpr int maxBlock = 512;
    auto plugin = loadPrepared (maxBlock);
    ASSERT_NE (plugin, nullptr);
    const auto parameters = hosting::pluginParameters (*plugin);

    int reads = 0, incomplete = 0;
    const auto uncleanBlocks = playWithAutomation (*plugin, parameters, SetBy::host, maxBlock,
                                                   [&]
                                                   {
                                                       const auto block =
                                                           hosting::unwrapPluginState (stateOf (*plugin));
                                                       if (! block || ! isCompleteState (*block))
                                                           ++incomplete;
                                                       ++reads;
                                                       juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
                                                   });

    EXPECT_EQ (uncleanBlocks, 0);
    EXPECT_GT (reads, 0);
    EXPECT_EQ (incomplete, 0);
    plugin->releaseResources();
}

//==============================================================================
// A host opens and closes the plug-in's window again and again while its audio thread processes
// and an automation thread moves parameters: the hosted instance's own editor, which asks the
// bundle for its view and embeds the plug-in's window in a window on the display. In most rounds
// a user clicks the AI GEN button or a module's gear first, and the window closes with that
// popup open. The plug-in's window belongs to the bundle's own copy of the framework, so the
// clicks and the check that a popup opened go through the display, as a user's would.
TEST_F (HostConformance, ConcurrentEditorOpeningAndClosingOnScreen)
{
    constexpr int maxBlock = 512;
    auto plugin = loadPrepared (maxBlock);
    ASSERT_NE (plugin, nullptr);
    const auto parameters = hosting::pluginParameters (*plugin);

    ScreenUser user;
    ASSERT_TRUE (user.isAvailable()) << "no display that takes faked input";
    const XErrorCounter xErrors;

    auto* messageManager = juce::MessageManager::getInstance();
    auto waitFor = [messageManager] (const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < 3000 && ! condition(); waited += 10)
            messageManager->runDispatchLoopUntil (10);
        return condition();
    };

    // The popups' light panels cover this band across the middle of the window, where the main
    // page is dark.
    const auto band = MainPageLayout::aiGenButton.toRectangle().withX (200.0f).withWidth (400.0f).withY (140.0f);

    constexpr int rounds = 12;
    int round = 0, sized = 0, popupsClicked = 0, popupsSeen = 0;
    const auto uncleanBlocks = playWithAutomation (
        *plugin, parameters, SetBy::host, maxBlock,
        [&]
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            editor->addToDesktop (0);
            editor->setVisible (true);

            // The host's window takes the size of the plug-in's view once the view is attached.
            if (waitFor ([&] { return editor->getWidth() == 800 && editor->getHeight() == 600; }))
                ++sized;
            messageManager->runDispatchLoopUntil (50);

            const auto origin = editor->getScreenPosition();
            auto onScreen = [origin] (juce::Rectangle<float> designArea) { return designArea.toNearestInt() + origin; };

            if (round % 4 != 0)
            {
                const auto button =
                    round % 4 == 1 ? MainPageLayout::aiGenButton : MainPageLayout::gearButtons[(size_t) (round % 3)];
                const auto mainPage = user.meanBrightness (onScreen (band));
                user.click (onScreen (button.toRectangle()).getCentre());
                ++popupsClicked;
                if (waitFor ([&] { return user.meanBrightness (onScreen (band)) > mainPage + 0.3; }))
                    ++popupsSeen;
            }

            editor.reset();
            messageManager->runDispatchLoopUntil (20);
            ++round;
        },
        rounds);

    EXPECT_EQ (uncleanBlocks, 0);
    EXPECT_EQ (round, rounds);
    EXPECT_EQ (sized, round);
    EXPECT_EQ (popupsSeen, popupsClicked);
    EXPECT_EQ (xErrors.count(), 0);
    plugin->releaseResources();
}

//==============================================================================
// What the AudioProcessor contract allows beyond the VST3 one, on the processor itself.
class ProcessorConformance : public HostConformance
{
protected:
    std::unique_ptr<QNRivetfallAudioProcessor> makeProcessor (int channels)
    {
        auto processor = std::make_unique<QNRivetfallAudioProcessor>();
        processor->setBusesLayout (layoutOf (channelSetFor (channels), channelSetFor (channels)));
        processor->setPlayHead (&playHead);
        return processor;
    }
};

TEST_F (ProcessorConformance, ProcessesBeforePreparation)
{
    for (const auto channels : { 1, 2 })
    {
        SCOPED_TRACE (std::to_string (channels) + " channels");
        auto processor = makeProcessor (channels);
        setRandomValues (processor->getParameters(), random, SetBy::plugin);

        BlockSource source (channels, random.nextInt64());
        ASSERT_TRUE (play (*processor, source, 1024, 8192));

        processor->prepareToPlay (44100.0, 1024);
        ASSERT_TRUE (play (*processor, source, 1024, 44100));
    }
}

// The framework's AudioProcessor may receive blocks larger than the size it was prepared for.
// (The VST3 format forbids them: its wrapper copies each block into buffers of the announced
// size, so the hosted tests above stay within it.)
TEST_F (ProcessorConformance, ProcessesBlocksLargerThanPrepared)
{
    for (const auto channels : { 1, 2 })
    {
        SCOPED_TRACE (std::to_string (channels) + " channels");
        auto processor = makeProcessor (channels);
        const auto prepared = 1 + random.nextInt (64);
        processor->setRateAndBufferSizeDetails (48000.0, prepared);
        processor->prepareToPlay (48000.0, prepared);
        setRandomValues (processor->getParameters(), random, SetBy::plugin);

        BlockSource source (channels, random.nextInt64());
        ASSERT_TRUE (play (*processor, source, largestHostBlock, 48000));
    }
}

// Parameter changes on one thread, processing on another, and the state read and restored on
// the message thread, all at once, on the processor itself: each change runs the parameter
// transfer on the thread that made it.
TEST_F (ProcessorConformance, ConcurrentParameterChangesAndStateRestoresDuringProcessing)
{
    auto processor = makeProcessor (2);
    constexpr int maxBlock = 512;
    processor->setRateAndBufferSizeDetails (48000.0, maxBlock);
    processor->prepareToPlay (48000.0, maxBlock);
    const auto& parameters = processor->getParameters();
    setRandomValues (parameters, random, SetBy::plugin);
    const auto savedState = stateOf (*processor);

    int reads = 0, incomplete = 0;
    const auto uncleanBlocks = playWithAutomation (*processor, parameters, SetBy::plugin, maxBlock,
                                                   [&]
                                                   {
                                                       if (! isCompleteState (stateOf (*processor)))
                                                           ++incomplete;
                                                       if (++reads % 4 == 0)
                                                           restore (*processor, savedState);
                                                   });

    EXPECT_EQ (uncleanBlocks, 0);
    EXPECT_EQ (incomplete, 0);

    // Once the threads are done, a restore leaves exactly the saved state.
    restore (*processor, savedState);
    EXPECT_EQ (stateOf (*processor), savedState);
}
