#pragma once

#include "engine/EdgeFade.h"
#include "engine/ModuleChain.h"
#include "engine/RelaxedAtomic.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// The slice-repeat core. In every refresh cycle it records the first slice of the input while
// letting it through, then repeats the recording until the cycle ends; every sample runs
// through the active effect modules in chain order. The engine is the module chain (its
// modules, their switching on and their settings) with the timing, the capture and the display
// around it.
class StutterEngine : public ModuleChain
{
public:
    // The parameter state is the source of the timing parameters and of the module activity
    // checks; it must outlive the engine.
    explicit StutterEngine (juce::AudioProcessorValueTreeState* parameterState);

    // Not concurrent with process().
    void prepare (const juce::dsp::ProcessSpec& processSpec);

    // Audio thread. Leaves the block untouched while stopped and on a block whose tempo
    // differs from the last accepted one.
    void process (juce::AudioBuffer<float>& block, float bpm, bool isPlaying) noexcept;

    float getDisplayStutterProgress() const noexcept { return displayStutterProgress; }
    float getDisplayRefreshProgress() const noexcept { return displayRefreshProgress; }
    int getLatencySamples() const noexcept;

    // Length of each note division in beats; indices 0 to 22 are the timing parameters' range.
    static const std::array<float, 25> divisionBeats;

    // Slice and cycle lengths in samples of the current cycle (for tests and display).
    int getStutterLength() const noexcept { return stutterLength; }
    int getRefreshLength() const noexcept { return refreshLength; }
    int getCaptureCapacity() const noexcept { return captureBuffer.getNumSamples(); }

private:
    struct TimingParameters
    {
        std::atomic<float>* free = nullptr;
        std::atomic<float>* bpm = nullptr;
        std::atomic<float>* sync = nullptr;
    };

    int lengthInSamples (const TimingParameters& timing) const noexcept;
    void startCycle() noexcept;
    void restart() noexcept;
    void updateLatencyCompensation() noexcept;
    void updateDisplay (int slicePosition, int refreshPos) noexcept;
    // withProgress: record each frame's progress through its periods as well as its positions
    // (only modules read the progress).
    void advanceSlice (float* const* samples, int channels, int start, int length, bool withProgress) noexcept;

    RelaxedAtomic<float> displayStutterProgress { 0.0f };
    RelaxedAtomic<float> displayRefreshProgress { 0.0f };
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> stutterProgressDelay;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> refreshProgressDelay;

    float sampleRate = 44100.0f;
    int numChannels = 0;

    float lastBpm = 120.0f;
    juce::AudioBuffer<float> captureBuffer;
    int stutterLength = 0;
    int captureIndex = 0;
    int playIndex = 0;
    int refreshLength = 0;
    int refreshPosition = 0;
    bool capturing = true;
    bool running = false;
    bool restartPending = false;
    EdgeFade sliceFade;
    int lastLatencySamples = -1;

    // Where each sample of the piece being processed lies in its slice and cycle, for the
    // modules; sized for the announced block size.
    std::vector<Frame> frames { Frame {} };

    // Where each channel's samples of the piece being processed begin.
    std::vector<float*> pieceChannels;

    TimingParameters stutterTiming, refreshTiming;

    JUCE_DECLARE_NON_COPYABLE (StutterEngine)
};
