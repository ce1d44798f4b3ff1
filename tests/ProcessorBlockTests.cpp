#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <set>

using namespace testsupport;

namespace
{
juce::AudioProcessor::BusesLayout layoutOf (juce::AudioChannelSet input, juce::AudioChannelSet output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

float gainOf (float decibels)
{
    return std::pow (10.0f, decibels / 20.0f);
}
} // namespace

TEST (ProcessorBuses, AcceptsOnlyMatchingMonoOrStereo)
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
        { "disabled input, stereo out", Set::disabled(), Set::stereo(), false },
        { "disabled input, mono out", Set::disabled(), Set::mono(), false },
        { "three channels", Set::createLCR(), Set::createLCR(), false },
        { "surround", Set::create5point1(), Set::create5point1(), false },
    };

    QNRivetfallAudioProcessor processor;
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (c.input, c.output)), c.accepted) << c.what;
}

TEST (ProcessorIdentity, AnswersTheHostsQueries)
{
    QNRivetfallAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Rivetfall");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "x");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
}

TEST (ProcessorFrame, StoppedTransportPassesTheBlockUntouched)
{
    ProcessorHarness harness;
    harness.playHead.playing = false;
    auto block = noise (2, 512);
    const auto input = block;
    harness.process (block);
    EXPECT_TRUE (identical (block, input));

    // No play head at all counts as stopped.
    harness.processor->setPlayHead (nullptr);
    harness.process (block);
    EXPECT_TRUE (identical (block, input));

    // Nor does a play head that gives no position.
    harness.processor->setPlayHead (&harness.playHead);
    harness.playHead.playing = true;
    harness.playHead.givesPosition = false;
    harness.process (block);
    EXPECT_TRUE (identical (block, input));
}

TEST (ProcessorFrame, InputAndOutputGainsFrameTheBlock)
{
    ProcessorHarness harness;
    harness.playHead.playing = false; // the engine leaves the block as it is
    harness.set ("input", 6.0f);
    harness.set ("output", -9.5f);

    auto block = noise (2, 256, 0.25f);
    const auto input = block;
    harness.process (block);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            EXPECT_NEAR (block.getSample (ch, i), input.getSample (ch, i) * gainOf (6.0f) * gainOf (-9.5f), 1.0e-6f);
}

TEST (ProcessorFrame, MixBlendsDryAndProcessed)
{
    // Two identical processors, one fully wet: the other's output at a given mix is the
    // blend of the input and the wet output.
    for (const auto mix : { 0.0f, 50.0f, 37.5f })
    {
        SCOPED_TRACE (mix);
        ProcessorHarness wet (44100.0, 512), blended (44100.0, 512);
        blended.set ("mix", mix);
        blended.set ("output", 3.0f);
        wet.set ("output", 3.0f);

        for (int b = 0; b < 60; ++b)
        {
            auto input = noise (2, 512, 0.5f, b);
            auto wetBlock = input, blendedBlock = input;
            wet.process (wetBlock);
            blended.process (blendedBlock);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; i += 7)
                {
                    const auto dry = input.getSample (ch, i) * gainOf (3.0f);
                    const auto expected = dry + (wetBlock.getSample (ch, i) - dry) * (mix / 100.0f);
                    ASSERT_NEAR (blendedBlock.getSample (ch, i), expected, 1.0e-5f);
                }
        }
    }
}

TEST (ProcessorFrame, AtFullMixTheOutputIsWhatTheEngineMade)
{
    ProcessorHarness harness (44100.0, 512);
    auto block = noise (2, 512);
    auto expected = block;
    harness.process (block);

    // The same block through a bare engine, prepared the same way, with the same tempo.
    QNRivetfallAudioProcessor reference;
    reference.prepareToPlay (44100.0, 512);
    reference.getEngine().process (expected, 120.0f, true);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR (block.getSample (ch, i), expected.getSample (ch, i), 1.0e-7f); // dry + (wet - dry) rounds
    EXPECT_FALSE (identical (block, noise (2, 512)));
}

TEST (ProcessorFrame, LevelsAreTheRmsOfTheFirstTwoChannels)
{
    ProcessorHarness harness;
    harness.playHead.playing = false;
    harness.set ("input", 6.0f);

    juce::AudioBuffer<float> block (2, 400);
    block.clear();
    juce::FloatVectorOperations::fill (block.getWritePointer (0), 0.25f, 400);
    juce::FloatVectorOperations::fill (block.getWritePointer (1), -0.125f, 400);
    harness.process (block);

    EXPECT_NEAR (harness.processor->getInputLevel (0), 0.25f * gainOf (6.0f), 1.0e-6f);
    EXPECT_NEAR (harness.processor->getInputLevel (1), 0.125f * gainOf (6.0f), 1.0e-6f);
    EXPECT_NEAR (harness.processor->getOutputLevel (0), 0.25f * gainOf (6.0f), 1.0e-6f);

    // A block without samples stores 0.
    juce::AudioBuffer<float> empty (2, 0);
    harness.process (empty);
    EXPECT_EQ (harness.processor->getInputLevel (0), 0.0f);
    EXPECT_EQ (harness.processor->getOutputLevel (1), 0.0f);
}

TEST (ProcessorFrame, MonoBlockUpdatesOnlyTheFirstLevel)
{
    ProcessorHarness stereo;
    stereo.playHead.playing = false;
    juce::AudioBuffer<float> block (2, 128);
    block.clear();
    juce::FloatVectorOperations::fill (block.getWritePointer (1), 0.5f, 128);
    stereo.process (block);
    ASSERT_NEAR (stereo.processor->getInputLevel (1), 0.5f, 1.0e-6f);

    // The same processor switched to mono keeps its channel-1 levels.
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (stereo.processor->setBusesLayout (mono));
    stereo.processor->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> monoBlock (1, 128);
    juce::FloatVectorOperations::fill (monoBlock.getWritePointer (0), 0.1f, 128);
    stereo.process (monoBlock);
    EXPECT_NEAR (stereo.processor->getInputLevel (0), 0.1f, 1.0e-6f);
    EXPECT_NEAR (stereo.processor->getInputLevel (1), 0.5f, 1.0e-6f);
    EXPECT_NEAR (stereo.processor->getOutputLevel (1), 0.5f, 1.0e-6f);
}

//==============================================================================
class FreezeGate : public testing::Test
{
protected:
    // Freeze is armed at host sample 1000 in `frozen`; `reference` runs without freeze, so
    // its output is what the engine made.
    void SetUp() override
    {
        frozen.playHead.timeInSamples = 1000;
        reference.playHead.timeInSamples = 1000;
        frozen.processor->setFreezeEnabled (true);
        EXPECT_TRUE (frozen.processor->isFreezeEnabled());
        EXPECT_FALSE (frozen.processor->isFreezeStartCaptured()); // taken by the next block

        // The first block takes the position and is processed in full.
        expectBlockAt (1000, 0);
        EXPECT_TRUE (frozen.processor->isFreezeStartCaptured());
        EXPECT_EQ (frozen.processor->getFreezeStartSample(), 1000.0);
    }

    // Processes one block at a host position; samples before `firstProcessed` must be the
    // unprocessed input, the rest the engine's output (-1: the whole block unprocessed).
    void expectBlockAt (juce::int64 position, int firstProcessed)
    {
        frozen.playHead.timeInSamples = position;
        reference.playHead.timeInSamples = position;
        auto input = noise (2, 512, 0.5f, position);
        auto frozenBlock = input, referenceBlock = input;
        frozen.process (frozenBlock);
        reference.process (referenceBlock);

        const auto boundary = firstProcessed < 0 ? 512 : firstProcessed;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (frozenBlock.getSample (ch, i),
                           i < boundary ? input.getSample (ch, i) : referenceBlock.getSample (ch, i))
                    << "at " << position << " + " << i;
    }

    ProcessorHarness frozen { 44100.0, 512 }, reference { 44100.0, 512 };
};

TEST_F (FreezeGate, LetsProcessedAudioThroughFromTheCapturedSample)
{
    expectBlockAt (768, 232);
    expectBlockAt (1024, 0);
    expectBlockAt (0, -1);
    expectBlockAt (999, 1);
}

TEST_F (FreezeGate, SwitchingOffReleasesTheGateAtOnce)
{
    frozen.processor->setFreezeEnabled (false);
    EXPECT_FALSE (frozen.processor->isFreezeStartCaptured());
    expectBlockAt (0, 0);
}

TEST_F (FreezeGate, AHostWithoutTimeHoldsEveryBlockBeforeTheStart)
{
    frozen.playHead.givesTime = false;
    reference.playHead.givesTime = false;
    expectBlockAt (5000, -1);
}

TEST (Freeze, SwitchedOnWithoutHostTimeCapturesNothing)
{
    ProcessorHarness harness;
    harness.playHead.givesTime = false;
    harness.processor->setFreezeEnabled (true);
    auto block = noise (2, 512);
    harness.process (block);
    EXPECT_TRUE (harness.processor->isFreezeEnabled());
    EXPECT_FALSE (harness.processor->isFreezeStartCaptured());

    // A later block with a position does not capture either: switching on asks once.
    harness.playHead.givesTime = true;
    harness.process (block);
    EXPECT_FALSE (harness.processor->isFreezeStartCaptured());
}

namespace
{
// The sound card of the framework's processor player, as far as the player asks: its rate, its
// block size and its active channels. The test calls the player's audio callback itself.
class StandInAudioDevice : public juce::AudioIODevice
{
public:
    StandInAudioDevice() : juce::AudioIODevice ("stand-in", "test") {}

    juce::StringArray getOutputChannelNames() override { return { "L", "R" }; }
    juce::StringArray getInputChannelNames() override { return { "L", "R" }; }
    juce::Array<double> getAvailableSampleRates() override { return { sampleRate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { blockSize }; }
    int getDefaultBufferSize() override { return blockSize; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    void start (juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return true; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 3; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 480;
};

struct PlayerRun
{
    juce::AudioBuffer<float> output;
    bool progressMoved = false;
};

constexpr int playedBlocks = 200; // two seconds

juce::AudioBuffer<float> inputBlock (int index)
{
    return noise (2, StandInAudioDevice::blockSize, 0.5f, index);
}

// Plays two seconds of noise through a processor made as the given plug-in type, driven by the
// framework's processor player: the play head the Standalone app gives it, with a time in
// samples but no transport.
PlayerRun playThroughProcessorPlayer (juce::AudioProcessor::WrapperType type)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<QNRivetfallAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    auto& engine = processor->getEngine();
    StandInAudioDevice device;
    juce::AudioProcessorPlayer player;
    player.setProcessor (processor.get());
    player.audioDeviceAboutToStart (&device);

    PlayerRun run;
    run.output.setSize (2, playedBlocks * StandInAudioDevice::blockSize);
    std::set<float> progress;

    for (int b = 0; b < playedBlocks; ++b)
    {
        const auto input = inputBlock (b);
        juce::AudioBuffer<float> output (2, StandInAudioDevice::blockSize);
        player.audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), 2, output.getArrayOfWritePointers(), 2,
                                                 StandInAudioDevice::blockSize, {});

        for (int ch = 0; ch < 2; ++ch)
            run.output.copyFrom (ch, b * StandInAudioDevice::blockSize, output, ch, 0, StandInAudioDevice::blockSize);
        progress.insert (engine.getDisplayStutterProgress());
        progress.insert (engine.getDisplayRefreshProgress());
    }

    run.progressMoved = progress.size() > 1;
    player.audioDeviceStopped();
    player.setProcessor (nullptr);
    return run;
}

// The same input through a plug-in whose host plays from the start at the given transport.
juce::AudioBuffer<float> playThroughHost (bool playing)
{
    ProcessorHarness harness (StandInAudioDevice::sampleRate, StandInAudioDevice::blockSize);
    harness.playHead.bpm = 120.0;
    harness.playHead.playing = playing;

    juce::AudioBuffer<float> output (2, playedBlocks * StandInAudioDevice::blockSize);
    for (int b = 0; b < playedBlocks; ++b)
    {
        auto block = inputBlock (b);
        harness.process (block);
        for (int ch = 0; ch < 2; ++ch)
            output.copyFrom (ch, b * StandInAudioDevice::blockSize, block, ch, 0, StandInAudioDevice::blockSize);
    }
    return output;
}
} // namespace

// The Standalone app's player reports where it is in samples but no transport, tempo or playing
// state. The app plays for as long as its audio runs, at 120 BPM, as a host playing from the
// start would; a plug-in whose host reports the same stays stopped and passes the audio untouched.
TEST (ProcessorFrame, TheStandaloneAppPlaysThroughItsPlayersPlayHead)
{
    const auto standalone = playThroughProcessorPlayer (juce::AudioProcessor::wrapperType_Standalone);
    EXPECT_TRUE (standalone.progressMoved);
    EXPECT_FALSE (identical (standalone.output, playThroughHost (false)));
    EXPECT_TRUE (identical (standalone.output, playThroughHost (true)));

    for (const auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Undefined })
    {
        SCOPED_TRACE (type);
        const auto plugin = playThroughProcessorPlayer (type);
        EXPECT_FALSE (plugin.progressMoved);
        EXPECT_TRUE (identical (plugin.output, playThroughHost (false)));
    }
}
