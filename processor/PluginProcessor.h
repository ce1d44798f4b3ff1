#pragma once

#include "engine/RelaxedAtomic.h"
#include "engine/StutterEngine.h"
#include "processor/Parameters.h"
#include "processor/PresetSelection.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>

// The host-facing processor: parameters and state, the bus rule, and the frame around the
// engine (input gain, levels, dry copy, freeze start, dry/wet mix, output gain).
class QNRivetfallAudioProcessor : public juce::AudioProcessor, public juce::AudioProcessorValueTreeState::Listener
{
public:
    QNRivetfallAudioProcessor();
    ~QNRivetfallAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Any parameter change, on the thread that made it: every value is passed on again.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Copies every module parameter into the engine and the three gains into the processor.
    void updateEngineParameters();

    // Freeze: while on, output before the host position at which it was switched on is the
    // unprocessed input. The position is taken by the next block, on the audio thread.
    bool isFreezeEnabled() const noexcept { return freezeEnabled; }
    void setFreezeEnabled (bool shouldBeEnabled) noexcept;
    bool isFreezeStartCaptured() const noexcept { return ! std::isnan (freezeStartSample.load()); }
    double getFreezeStartSample() const noexcept { return freezeStartSample; }

    // Where the host's transport stood at the start of the last processed block, in seconds;
    // nothing before the first block, when that block's play head gave no time in samples, or
    // before preparation. For the editor, which must not ask the play head itself (it may be
    // asked only inside processBlock).
    std::optional<double> getLastBlockPositionSeconds() const noexcept;

    // RMS of channels 0 and 1 of the last block, after input gain and at the final output.
    float getInputLevel (int channel) const noexcept { return inputLevel[(size_t) channel].load(); }
    float getOutputLevel (int channel) const noexcept { return outputLevel[(size_t) channel].load(); }

    float getInputGainDb() const noexcept { return inputGainDb; }
    float getMixPercent() const noexcept { return mixPercent; }
    float getOutputGainDb() const noexcept { return outputGainDb; }

    StutterEngine& getEngine() noexcept { return engine; }

    // What the preset box names; saved and restored with the state.
    PresetSelection& getPresetSelection() noexcept { return presetSelection; }

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    juce::AudioProcessorValueTreeState apvts;

private:
    static void storeLevels (const juce::AudioBuffer<float>& block, std::array<std::atomic<float>, 2>& levels) noexcept;
    static std::vector<juce::String> listenerOrder();

    juce::AudioBuffer<float> dryBuffer;
    RelaxedAtomic<float> inputGainDb { 0.0f };
    RelaxedAtomic<float> mixPercent { 100.0f };
    RelaxedAtomic<float> outputGainDb { 0.0f };
    StutterEngine engine;

    // NaN while no start position is captured: one value, so a reader never sees half of it.
    RelaxedAtomic<double> freezeStartSample { std::numeric_limits<double>::quiet_NaN() };
    RelaxedAtomic<bool> freezeEnabled { false };
    RelaxedAtomic<bool> freezeCaptureRequested { false };

    // NaN while the last block had no host time in samples; the rate is 0 until prepared.
    RelaxedAtomic<double> lastBlockPositionSamples { std::numeric_limits<double>::quiet_NaN() };
    RelaxedAtomic<double> preparedSampleRate { 0.0 };

    std::array<std::atomic<float>, 2> inputLevel {};
    std::array<std::atomic<float>, 2> outputLevel {};

    PresetSelection presetSelection;

    // The parameter state's raw values, resolved once, in layout order.
    std::array<std::atomic<float>*, numParameters> rawValues {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QNRivetfallAudioProcessor)
};
