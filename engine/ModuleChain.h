#pragma once

#include "engine/ModuleSupport.h"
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
#include "parameters/ModuleId.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <type_traits>

// The 24 effect modules in chain order, which of them are switched on, and the transfer of the
// parameter values into their settings.
//
// Every module has the same shape: prepare (a ProcessSpec), reset, and process (a ModuleBlock)
// with its per-sample step inline inside it; set (a setting and its value) and setFollowMode for
// its settings. A module that holds heap memory also has reserve (a ProcessSpec), which sizes
// that memory and allocates only when it does not fit. A module that works on whole blocks says
// so (processesWholeBlocks): it runs after the others, on the host's whole block.
class ModuleChain
{
public:
    // The parameter state is where the modules' activity sets are read; it must outlive the chain.
    explicit ModuleChain (juce::AudioProcessorValueTreeState* parameterState);

    //==============================================================================
    // Not concurrent with processing. Makes every module's memory for the ProcessSpec, whether
    // or not the module is on, so that switching one on later never allocates; then switches on
    // the modules whose activity set is off its defaults, and off the others, and prepares those
    // that are on.
    void prepareModules (const juce::dsp::ProcessSpec& processSpec);

    // Audio thread: clears the processing state of every module that is on.
    void resetActiveModules() noexcept;

    // Audio thread: the modules that are on, in chain order, each over the whole piece before the
    // next. Every module sees the same samples, channels and positions in the same order as
    // sample by sample through the chain, since no module reads another's state; running one
    // module's code over many samples at a time keeps it in the caches and the branch predictor.
    // flags are the chain's active set as activeModuleFlags gave it for this piece, so that the
    // piece's frames were recorded for the same modules that run over them.
    void processModules (const ModuleBlock& block, juce::uint32 flags) noexcept;

    // The modules that are on, one bit per module; 0 when none is.
    juce::uint32 activeModuleFlags() const noexcept { return activeModules.load (std::memory_order_relaxed); }

    // Audio thread: the whole-block modules that are on, over the host's whole block, after
    // processModules has run over all of it.
    void processWholeBlock (const ModuleBlock& block) noexcept;

    //==============================================================================
    // Settings transfer, from any thread.

    // Stores the raw value of the module parameter at this layout index into its module, bounded
    // or converted as the parameter table says; the module derives what it needs from it. A
    // non-finite value is refused. Global parameters are not the chain's and are ignored.
    void setParameter (int parameterIndex, float rawValue) noexcept;

    // Switches on the module that owns the parameter when its activity set is off its defaults.
    // False when no module owns the ID (global parameters, follow choices).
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

    // Calls visit (ModuleId, module) for every module in chain order: the list is fixed when the
    // program is compiled, so each call is made for the module's own type.
    template <typename Visit>
    void forEachModule (Visit&& visit)
    {
#define RIVETFALL_VISIT_MODULE(member, ModuleClass) visit (ModuleId::member, member);
        RIVETFALL_MODULES (RIVETFALL_VISIT_MODULE)
#undef RIVETFALL_VISIT_MODULE
    }

    // Calls visit (module) for the one module with the given ID.
    template <typename Visit>
    void visitModule (ModuleId module, Visit&& visit)
    {
        forEachModule (
            [module, &visit] (ModuleId id, auto& m)
            {
                if (id == module)
                    visit (m);
            });
    }

protected:
    bool isPrepared() const noexcept
    {
        return sampleRate.load() > 0.0f && maximumBlockSize.load() != 0;
    }

private:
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

    static constexpr juce::uint32 bitOf (ModuleId module) noexcept
    {
        return 1u << indexOf (module);
    }

    juce::dsp::ProcessSpec moduleSpec() const noexcept;
    bool reserveModule (ModuleId module) noexcept;
    bool prepareModule (ModuleId module) noexcept;
    void activateModule (ModuleId module);
    void storeSetting (int parameterIndex, float value) noexcept;
    void storeFollowMode (int module, int mode) noexcept;

    // The 24 module-activity flags, one bit per module in chain order, so the chain reads all of
    // them with one load per piece.
    std::atomic<juce::uint32> activeModules { 0 };

    // A module is prepared by one thread at a time; its flag is set only after its preparation.
    std::array<std::atomic<bool>, numModules> preparing {};
    std::array<std::atomic<int>, numModules> preparations {};

    // Whether the module holds the memory the last preparation asked for. A module whose memory
    // could not be had stays off until the next preparation.
    std::array<std::atomic<bool>, numModules> hasMemory {};

    // The sample rate, block size and channel count of the last preparation, read by whichever
    // thread switches a module on.
    RelaxedAtomic<float> sampleRate { 44100.0f };
    RelaxedAtomic<juce::uint32> maximumBlockSize { 0 };
    RelaxedAtomic<int> numChannels { 0 };

    std::array<ActivitySet, numModules> activitySets {};

    JUCE_DECLARE_NON_COPYABLE (ModuleChain)
};

namespace modulesupport
{
// Whether a module works on whole blocks after the others (the limiter) rather than on the
// pieces of the per-sample chain.
template <typename Module, typename = void>
struct ProcessesWholeBlocks : std::false_type
{
};

template <typename Module>
struct ProcessesWholeBlocks<Module, std::enable_if_t<Module::processesWholeBlocks>> : std::true_type
{
};

// Whether a module holds heap memory that reserve sizes.
template <typename Module, typename = void>
struct HasReserve : std::false_type
{
};

template <typename Module>
struct HasReserve<Module,
                  std::void_t<decltype (std::declval<Module&>().reserve (std::declval<juce::dsp::ProcessSpec>()))>>
    : std::true_type
{
};
} // namespace modulesupport
