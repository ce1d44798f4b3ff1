#pragma once

#include "engine/EdgeFade.h"
#include "parameters/ModuleId.h"
#include "engine/RelaxedAtomic.h"
#include "engine/modules/BitcrushModule.h"
#include "engine/modules/ChorusModule.h"
#include "engine/modules/CompModule.h"
#include "engine/modules/DeEssModule.h"
#include "engine/modules/DelayModule.h"
#include "engine/modules/DistortModule.h"
#include "engine/modules/ExciteModule.h"
#include "engine/modules/FadeModule.h"
#include "engine/modules/FlangerModule.h"
#include "engine/modules/GateModule.h"
#include "engine/modules/HiPassModule.h"
#include "engine/modules/LimiterModule.h"
#include "engine/modules/LoPassModule.h"
#include "engine/modules/LofiModule.h"
#include "engine/modules/PhaserModule.h"
#include "engine/modules/PhoneModule.h"
#include "engine/modules/ReverbModule.h"
#include "engine/modules/SaturateModule.h"
#include "engine/modules/SidechainModule.h"
#include "engine/modules/SpreadModule.h"
#include "engine/modules/TapeSimModule.h"
#include "engine/modules/TremoloModule.h"
#include "engine/modules/VibratoModule.h"
#include "engine/modules/VinylModule.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// The slice-repeat core. In every refresh cycle it records the first slice of the input while
// letting it through, then repeats the recording until the cycle ends; every sample runs
// through the active effect modules in chain order.
class StutterEngine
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

    //==============================================================================
    // Settings transfer, from any thread (EngineParameters.cpp).

    // Stores the raw value of the module parameter at this layout index into its module
    // setting, bounded as the parameter table says, with the parameter's extra effect. A
    // non-finite value is refused. Global parameters are not the engine's and are ignored.
    void setParameter (int parameterIndex, float rawValue) noexcept;

    // Switches on the module that owns the parameter when its activity set is off its
    // defaults. False when no module owns the ID (global parameters, follow choices).
    bool activateModuleForParameter (const juce::String& parameterId);
    bool activateModuleForParameter (int parameterIndex);

    bool isModuleAtDefault (ModuleId module) const noexcept;
    bool isModuleActive (ModuleId module) const noexcept { return (activeModules.load() & bitOf (module)) != 0; }

    // How often the module has been prepared since construction.
    int getPreparationCount (ModuleId module) const noexcept { return preparations[(size_t) indexOf (module)].load(); }

    //==============================================================================
    // The 24 modules in chain order, named by their parameter prefixes.
    GateModule gate;
    SidechainModule sidechain;
    FadeModule fade;
    LoPassModule lopass;
    HiPassModule hipass;
    PhoneModule telephone;
    SaturateModule saturation;
    DistortModule distortion;
    ExciteModule exciter;
    BitcrushModule bitcrusher;
    LofiModule lofi;
    VinylModule vinyl;
    VibratoModule vibrato;
    TremoloModule tremolo;
    TapeSimModule tapesim;
    ChorusModule chorus;
    FlangerModule flanger;
    PhaserModule phaser;
    DeEssModule deesser;
    DelayModule delay;
    ReverbModule reverb;
    SpreadModule spread;
    CompModule compressor;
    LimiterModule limiter;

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

    // Where a module parameter's value goes.
    struct Binding
    {
        Setting* setting = nullptr;
        FollowChoice* follow = nullptr;
    };

    struct ActivityParameter
    {
        juce::RangedAudioParameter* parameter = nullptr;
        float normalisedDefault = 0.0f;
    };

    struct ActivitySet
    {
        std::array<ActivityParameter, 6> members {};
        int size = 0;
        bool complete = true; // false when the state lacks one of the set's parameters
    };

    int lengthInSamples (const TimingParameters& timing) const noexcept;
    void startCycle() noexcept;
    void restart() noexcept;
    void updateLatencyCompensation() noexcept;
    void resetActiveModules() noexcept;
    void updateActiveModules();
    void activateModule (ModuleId module);
    juce::dsp::ProcessSpec moduleSpec() const noexcept;
    bool reserveModule (ModuleId module) noexcept;
    bool prepareModule (ModuleId module) noexcept;
    void resetModule (ModuleId module) noexcept;
    void applyEffect (int parameterIndex, float value) noexcept;
    void updateDisplay (int slicePosition, int refreshPos) noexcept;
    void advanceSlice (float* const* samples, int channels, int start, int length) noexcept;
    void processModules (float* const* samples, int channels, int start, int length) noexcept;

    RelaxedAtomic<float> displayStutterProgress { 0.0f };
    RelaxedAtomic<float> displayRefreshProgress { 0.0f };
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> stutterProgressDelay;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> refreshProgressDelay;

    juce::AudioProcessorValueTreeState* apvts;
    // The 24 module-activity flags, one bit per module in chain order, so the chain reads all of
    // them with one load per sample.
    std::atomic<juce::uint32> activeModules { 0 };
    static constexpr juce::uint32 bitOf (ModuleId module) noexcept { return 1u << indexOf (module); }

    // A module is prepared by one thread at a time; its flag is set only after its preparation.
    std::array<std::atomic<bool>, numModules> preparing {};

    // Whether the module holds the memory the last engine preparation asked for: every module's
    // memory is made there, so that switching one on later allocates nothing. A module whose
    // memory could not be had stays off until the next preparation.
    std::array<std::atomic<bool>, numModules> hasMemory {};
    std::array<std::atomic<int>, numModules> preparations {};

    // Read by whichever thread switches a module on.
    RelaxedAtomic<float> sampleRate { 44100.0f };
    RelaxedAtomic<juce::uint32> maximumBlockSize { 0 };
    RelaxedAtomic<int> numChannels { 0 };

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

    // Where each sample of the piece being processed lies in its slice and cycle.
    struct Frame
    {
        int slicePosition = 0;
        int stutterLength = 0;
        int refreshPosition = 0;
        int refreshLength = 0;
    };
    std::vector<Frame> frames { Frame {} };

    TimingParameters stutterTiming, refreshTiming;
    std::array<Binding, 277> bindings {};
    std::array<ActivitySet, numModules> activitySets {};

    JUCE_DECLARE_NON_COPYABLE (StutterEngine)
};
