#pragma once

// One way for tests to reach any of the 24 modules: the class behind a module ID, the setting
// behind a parameter, and one processed sample of one channel at given positions.

#include "engine/StutterEngine.h"
#include "parameters/Parameters.h"

#include <memory>
#include <type_traits>

namespace moduletest
{
// The class of each module, by its ID.
template <ModuleId id>
struct ModuleClassOf;

#define RIVETFALL_TEST_MODULE_CLASS(member, ModuleClass) \
    template <> \
    struct ModuleClassOf<ModuleId::member> \
    { \
        using type = ModuleClass; \
    };
RIVETFALL_MODULES (RIVETFALL_TEST_MODULE_CLASS)
#undef RIVETFALL_TEST_MODULE_CLASS

// Calls visit with the module's ID as a type (std::integral_constant) so that the visitor can
// name the module's class.
template <typename Visit>
void withModuleType (ModuleId module, Visit&& visit)
{
    switch (module)
    {
#define RIVETFALL_TEST_MODULE_CASE(member, ModuleClass) \
    case ModuleId::member: \
        visit (std::integral_constant<ModuleId, ModuleId::member> {}); \
        return;
        RIVETFALL_MODULES (RIVETFALL_TEST_MODULE_CASE)
#undef RIVETFALL_TEST_MODULE_CASE
    }
}

// The setting a module parameter is stored in (a value, its range twin or a selector), or
// nullptr when the parameter is not one of this module's settings.
template <typename Module>
Setting* settingOf (Module& module, int parameterIndex)
{
    Setting* found = nullptr;

#define RIVETFALL_TEST_GLOBAL(id, name, kind, mn, mx, st, def)
#define RIVETFALL_TEST_FOLLOW(prefix, suffix, name, rule)
#define RIVETFALL_TEST_PAIR(prefix, suffix, member, name, mn, mx, st, def, scale, lo, hi, role, effect, twinEffect) \
    if constexpr (std::is_same_v<Module, typename ModuleClassOf<ModuleId::prefix>::type>) \
    { \
        if (parameterIndex == ParamIndex::prefix##suffix) \
            found = &module.member; \
        if (parameterIndex == ParamIndex::prefix##suffix##Range) \
            found = &module.member##Range; \
    }
#define RIVETFALL_TEST_SELECTOR(prefix, suffix, member, name, mn, mx, def, lo, hi, conversion) \
    if constexpr (std::is_same_v<Module, typename ModuleClassOf<ModuleId::prefix>::type>) \
    { \
        if (parameterIndex == ParamIndex::prefix##suffix) \
            found = &module.member; \
    }
    RIVETFALL_PARAMETERS (RIVETFALL_TEST_GLOBAL, RIVETFALL_TEST_FOLLOW, RIVETFALL_TEST_PAIR, RIVETFALL_TEST_SELECTOR)
#undef RIVETFALL_TEST_GLOBAL
#undef RIVETFALL_TEST_FOLLOW
#undef RIVETFALL_TEST_PAIR
#undef RIVETFALL_TEST_SELECTOR

    return found;
}

// Sets a value and its range twin together, so that it does not glide.
template <typename Module>
void setSteady (Module& module, const juce::String& id, float value)
{
    *settingOf (module, parameterIndexOf (id)) = value;
    if (auto* twin = settingOf (module, parameterIndexOf (id + "Range")))
        *twin = value;
}

// One sample of one channel at the given positions; sampleIndex is the sample's place in its
// block. The limiter works on whole blocks only (processBlockAt).
template <typename Module>
float processOne (Module& module, float x, int channel, const PeriodPositions& p, int sampleIndex = 0)
{
    if constexpr (std::is_same_v<Module, SidechainModule>)
        return module.processSample (x, p.slicePosition, p.stutterLength, p.refreshPosition, p.refreshLength, true,
                                     p.stutterLength, p.refreshLength);
    else if constexpr (std::is_same_v<Module, FadeModule>)
        return module.processSample (x, p.slicePosition, p.stutterLength, p.refreshPosition, p.refreshLength);
    else if constexpr (std::is_same_v<Module, VinylModule>)
        return module.processSample (x, channel, p.slicePosition, p.stutterLength, p.refreshPosition, p.refreshLength,
                                     sampleIndex);
    else
        return module.processSample (x, channel, p.slicePosition, p.stutterLength, p.refreshPosition, p.refreshLength);
}

// A whole block through the limiter, which evaluates its settings at the positions given.
inline void processBlockAt (LimiterModule& limiter, juce::AudioBuffer<float>& block, const PeriodPositions& p)
{
    limiter.processBlock (block, p.slicePosition, p.stutterLength, p.refreshPosition, p.refreshLength);
}

} // namespace moduletest
