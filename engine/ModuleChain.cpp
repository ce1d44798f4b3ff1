/*
 * Builds each module's activity set from the parameter state, prepares the modules, and runs the
 * switched-on ones over audio. prepareModules first clears a module's active bit and reserves its
 * memory. It then sets the bit again only when the memory was had, the activity set is off its
 * defaults and prepare succeeds. The per-module preparing guard keeps this from overlapping an
 * activation on another thread. moduleSpec rebuilds the ProcessSpec from the stored atomics, so
 * reserve and prepare always use the last preparation's values.
 */
#include "engine/ModuleChain.h"

#include "parameters/Parameters.h"

#include <thread>

using namespace modulesupport;

ModuleChain::ModuleChain (juce::AudioProcessorValueTreeState* parameterState)
{
    // The activity sets, read from the parameter state whenever a module may switch on.
    for (const auto& info : parameterTable())
    {
        if (! info.inActivitySet)
            continue;

        auto& set = activitySets[(size_t) info.module];
        auto* parameter = parameterState != nullptr ? parameterState->getParameter (info.id) : nullptr;

        if (parameter == nullptr)
        {
            // An incomplete set makes isModuleAtDefault return false, so the module counts as off
            // its defaults.
            set.complete = false;
            continue;
        }

        // The normalised default is kept so that isModuleAtDefault can compare it with getValue
        // within the tolerance.
        set.members[(size_t) set.size++] = { parameter, parameter->getDefaultValue() };
    }
}

//==============================================================================
void ModuleChain::prepareModules (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    maximumBlockSize = processSpec.maximumBlockSize;
    numChannels = static_cast<int> (processSpec.numChannels);

    for (int i = 0; i < numModules; ++i)
    {
        const auto module = static_cast<ModuleId> (i);
        auto& guard = preparing[(size_t) i];

        // Wait for an activation running on another thread (a parameter set from a worker
        // while the host prepares): it prepared for the old settings and is redone here.
        while (guard.exchange (true))
            std::this_thread::yield();

        // Every module's memory is made now, whether or not the module is on: switching it on
        // later, on whichever thread, must not allocate.
        activeModules.fetch_and (~bitOf (module));
        // A failed reserve leaves hasMemory false, which keeps the module off here and in
        // activateModule until the next preparation.
        hasMemory[(size_t) i] = reserveModule (module);

        // The checks short-circuit, so prepare runs only for a module that has its memory and is
        // off its defaults.
        if (hasMemory[(size_t) i].load() && ! isModuleAtDefault (module) && prepareModule (module))
            activeModules.fetch_or (bitOf (module));

        // Releasing the guard lets activateModule claim it again for this module.
        guard = false;
    }
}

juce::dsp::ProcessSpec ModuleChain::moduleSpec() const noexcept
{
    return { static_cast<double> (sampleRate.load()), maximumBlockSize.load(),
             static_cast<juce::uint32> (numChannels.load()) };
}

bool ModuleChain::reserveModule (ModuleId module) noexcept
{
    const auto processSpec = moduleSpec();
    try
    {
        visitModule (module,
                     [&processSpec] (auto& m)
                     {
                         // A module without reserve holds no heap memory to size, so it counts as
                         // having its memory.
                         if constexpr (HasReserve<std::decay_t<decltype (m)>>::value)
                             m.reserve (processSpec);
                     });
        return true;
    }
    catch (...)
    {
        return false;
    }
}

bool ModuleChain::prepareModule (ModuleId module) noexcept
{
    const auto processSpec = moduleSpec();
    try
    {
        visitModule (module, [&processSpec] (auto& m) { m.prepare (processSpec); });
        // Counted only when prepare returned without throwing.
        preparations[(size_t) indexOf (module)].fetch_add (1);
        return true;
    }
    catch (...)
    {
        // A module that cannot be prepared stays off.
        return false;
    }
}

void ModuleChain::resetActiveModules() noexcept
{
    // Loaded once, so every module is checked against the same snapshot of the active bits.
    const auto flags = activeModules.load();

    forEachModule (
        [flags] (ModuleId id, auto& module)
        {
            if ((flags & bitOf (id)) != 0)
                module.reset();
        });
}

//==============================================================================
void ModuleChain::processModules (const ModuleBlock& block, juce::uint32 flags) noexcept
{
    if (flags == 0)
        return;

    forEachModule (
        [flags, &block] (ModuleId id, auto& module)
        {
            // Whole-block modules are left out when the code is compiled; processWholeBlock runs
            // them afterwards.
            if constexpr (! ProcessesWholeBlocks<std::decay_t<decltype (module)>>::value)
                if ((flags & bitOf (id)) != 0)
                    module.process (block);
        });
}

void ModuleChain::processWholeBlock (const ModuleBlock& block) noexcept
{
    const auto flags = activeModules.load (std::memory_order_relaxed);

    forEachModule (
        [flags, &block] (ModuleId id, auto& module)
        {
            if constexpr (ProcessesWholeBlocks<std::decay_t<decltype (module)>>::value)
                if ((flags & bitOf (id)) != 0)
                    module.process (block);
        });
}
