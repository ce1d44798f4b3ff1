// The chain's side of the parameter transfer: bounding the values, handing them to their modules
// and switching modules on.

#include "engine/ModuleChain.h"

#include "parameters/Parameters.h"

#include <cmath>

namespace
{
constexpr float activityTolerance = 0.001f;

float bound (const ParameterInfo& info, float value) noexcept
{
    // Infinite bounds leave a side open.
    return value < info.engineLow ? info.engineLow : std::min (info.engineHigh, value);
}
} // namespace

void ModuleChain::setParameter (int parameterIndex, float rawValue) noexcept
{
    if (parameterIndex < 0 || parameterIndex >= numParameters || ! std::isfinite (rawValue))
        return;

    const auto& info = parameterTable()[(size_t) parameterIndex];

    switch (info.conversion)
    {
        case EngineConversion::notPassed:
            return;

        case EngineConversion::anyNonZero:
            storeFollowMode (info.module, rawValue != 0.0f ? 1 : 0);
            return;

        case EngineConversion::aboveHalf:
            storeFollowMode (info.module, rawValue > 0.5f ? 1 : 0);
            return;

        case EngineConversion::boolean:
            storeSetting (parameterIndex, rawValue > 0.5f ? 1.0f : 0.0f);
            return;

        case EngineConversion::bounded:
            storeSetting (parameterIndex, bound (info, rawValue));
            return;
    }
}

void ModuleChain::storeFollowMode (int module, int mode) noexcept
{
    visitModule (static_cast<ModuleId> (module), [mode] (auto& m) { m.setFollowMode (mode); });
}

// Every module setting reaches its module through the module's own setter, which stores it and
// derives whatever the module keeps from it.
void ModuleChain::storeSetting (int parameterIndex, float value) noexcept
{
    switch (parameterIndex)
    {
#define RIVETFALL_STORE_GLOBAL(id, name, kind, mn, mx, st, def)
#define RIVETFALL_STORE_FOLLOW(module, suffix, name, rule)
#define RIVETFALL_STORE_PAIR(module, suffix, member, name, mn, mx, st, def, scale, lo, hi, role) \
    case ParamIndex::module##suffix: \
        module.set (&std::decay_t<decltype (module)>::member, value); \
        return; \
    case ParamIndex::module##suffix##Range: \
        module.set (&std::decay_t<decltype (module)>::member##Range, value); \
        return;
#define RIVETFALL_STORE_SELECTOR(module, suffix, member, name, mn, mx, def, lo, hi, conversion) \
    case ParamIndex::module##suffix: \
        module.set (&std::decay_t<decltype (module)>::member, value); \
        return;
        RIVETFALL_PARAMETERS (RIVETFALL_STORE_GLOBAL, RIVETFALL_STORE_FOLLOW, RIVETFALL_STORE_PAIR,
                              RIVETFALL_STORE_SELECTOR)
#undef RIVETFALL_STORE_GLOBAL
#undef RIVETFALL_STORE_FOLLOW
#undef RIVETFALL_STORE_PAIR
#undef RIVETFALL_STORE_SELECTOR
        default:
            return;
    }
}

//==============================================================================
bool ModuleChain::isModuleAtDefault (ModuleId module) const noexcept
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

bool ModuleChain::activateModuleForParameter (const juce::String& parameterId)
{
    return activateModuleForParameter (parameterIndexOf (parameterId));
}

bool ModuleChain::activateModuleForParameter (int parameterIndex)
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

void ModuleChain::activateModule (ModuleId module)
{
    auto& guard = preparing[(size_t) indexOf (module)];

    if (isModuleActive (module))
        return;

    // Whoever claims the guard prepares the module; a second thread switching on the same
    // module meanwhile returns at once, and the flag follows the preparation.
    if (guard.exchange (true))
        return;

    // Checked again under the guard: a preparation of the chain may have switched it on
    // meanwhile, and from then on the audio thread may be running it.
    if (! isModuleActive (module))
    {
        // Before the chain's first preparation the flag is set without preparing; the
        // preparation then prepares every active module. After it, the module's memory is
        // already there, so its preparation allocates nothing.
        if (! isPrepared() || (hasMemory[(size_t) indexOf (module)].load() && prepareModule (module)))
            activeModules.fetch_or (bitOf (module));
    }

    guard = false;
}
