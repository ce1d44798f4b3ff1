// The engine side of the parameter transfer: bounding and storing module settings, their
// extra effects, and switching modules on.

#include "engine/StutterEngine.h"

#include "parameters/Parameters.h"

#include <cmath>
#include <thread>

namespace
{
constexpr float storeTolerance = 0.001f;
constexpr float activityTolerance = 0.001f;

float bound (const ParameterInfo& info, float value) noexcept
{
    // Infinite bounds leave a side open.
    return value < info.engineLow ? info.engineLow : std::min (info.engineHigh, value);
}
} // namespace

void StutterEngine::setParameter (int parameterIndex, float rawValue) noexcept
{
    if (parameterIndex < 0 || parameterIndex >= numParameters || ! std::isfinite (rawValue))
        return;

    const auto& info = parameterTable()[(size_t) parameterIndex];
    const auto& binding = bindings[(size_t) parameterIndex];

    switch (info.conversion)
    {
        case EngineConversion::notPassed:
            return;

        case EngineConversion::anyNonZero:
        case EngineConversion::aboveHalf:
        {
            const auto refresh = info.conversion == EngineConversion::anyNonZero ? rawValue != 0.0f : rawValue > 0.5f;
            const auto newMode = refresh ? 1 : 0;

            if (info.module == indexOf (ModuleId::sidechain))
            {
                // The sidechain restarts its ramps when its follow choice changes.
                if (binding.follow->load() != newMode)
                {
                    binding.follow->store (newMode);
                    sidechain.requestReset();
                }
                return;
            }

            binding.follow->store (newMode);
            return;
        }

        case EngineConversion::boolean:
            binding.setting->store (rawValue > 0.5f ? 1.0f : 0.0f);
            return;

        case EngineConversion::bounded:
            applyEffect (parameterIndex, bound (info, rawValue));
            return;
    }
}

void StutterEngine::applyEffect (int parameterIndex, float value) noexcept
{
    const auto& info = parameterTable()[(size_t) parameterIndex];
    auto& setting = *bindings[(size_t) parameterIndex].setting;

    switch (info.effect)
    {
        case EngineEffect::none:
            setting = value;
            return;

        case EngineEffect::compressorThreshold:
            setting = value;
            compressor.thresholdGain = std::pow (10.0f, 0.05f * value);
            return;

        case EngineEffect::compressorRatio:
            setting = value;
            compressor.slope = 1.0f / value;
            return;

        case EngineEffect::flangerRate:
            setting = value;
            flanger.requestLfoRateUpdate();
            return;

        case EngineEffect::reverbRebuild:
            if (std::abs (value - setting) > storeTolerance)
            {
                setting = value;
                reverb.needsUpdate = true;
            }
            return;

        case EngineEffect::reverbMix:
            if (std::abs (value - setting) > storeTolerance)
            {
                setting = value;
                reverb.wetLevel = value * 0.01f / 3.0f;
                reverb.dryLevel = (100.0f - value) * 0.01f * 0.5f;
            }
            return;
    }
}

//==============================================================================
bool StutterEngine::isModuleAtDefault (ModuleId module) const noexcept
{
    const auto& set = activitySets[(size_t) indexOf (module)];

    if (! set.complete)
        return false;

    for (int i = 0; i < set.size; ++i)
    {
        const auto& member = set.members[(size_t) i];
        if (std::abs (member.parameter->getValue() - member.normalisedDefault) >= activityTolerance)
            return false;
    }

    return true;
}

bool StutterEngine::activateModuleForParameter (const juce::String& parameterId)
{
    return activateModuleForParameter (parameterIndexOf (parameterId));
}

bool StutterEngine::activateModuleForParameter (int parameterIndex)
{
    if (parameterIndex < 0 || parameterIndex >= numParameters)
        return false;

    const auto& info = parameterTable()[(size_t) parameterIndex];
    if (info.module < 0 || info.conversion == EngineConversion::anyNonZero ||
        info.conversion == EngineConversion::aboveHalf)
        return false;

    const auto module = static_cast<ModuleId> (info.module);

    // A module that is already on stays on until the next preparation, so its activity set
    // need not be read again.
    if (isModuleActive (module) || isModuleAtDefault (module))
        return true;

    activateModule (module);
    return true;
}

void StutterEngine::activateModule (ModuleId module)
{
    auto& guard = preparing[(size_t) indexOf (module)];

    if (isModuleActive (module))
        return;

    // Whoever claims the guard prepares the module; a second thread switching on the same
    // module meanwhile returns at once, and the flag follows the preparation.
    if (guard.exchange (true))
        return;

    // Checked again under the guard: an engine preparation may have switched it on meanwhile,
    // and from then on the audio thread may be running it.
    if (! isModuleActive (module))
    {
        // Before the engine's first preparation the flag is set without preparing; the
        // preparation then prepares every active module. After it, the module's memory is
        // already there, so its preparation allocates nothing.
        const auto engineIsPrepared = sampleRate > 0.0f && maximumBlockSize.load() != 0;
        if (! engineIsPrepared || (hasMemory[(size_t) indexOf (module)].load() && prepareModule (module)))
            activeModules.fetch_or (bitOf (module));
    }

    guard = false;
}

void StutterEngine::updateActiveModules()
{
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
        hasMemory[(size_t) i] = reserveModule (module);

        if (hasMemory[(size_t) i].load() && ! isModuleAtDefault (module) && prepareModule (module))
            activeModules.fetch_or (bitOf (module));

        guard = false;
    }
}
