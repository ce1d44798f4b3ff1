#pragma once

#include "parameters/ParameterTable.h"

// The 24 effect modules in chain order.
enum class ModuleId : int
{
#define RIVETFALL_MODULE_ENUM(member, ModuleClass) member,
    RIVETFALL_MODULES (RIVETFALL_MODULE_ENUM)
#undef RIVETFALL_MODULE_ENUM
};

// Counted from the module list the enum and the parameter table are made from, so the three
// cannot disagree (the table's order is checked where it is defined).
#define RIVETFALL_COUNT_MODULE(member, ModuleClass) +1
constexpr int numModules = 0 RIVETFALL_MODULES (RIVETFALL_COUNT_MODULE);
#undef RIVETFALL_COUNT_MODULE
static_assert (numModules == 24, "the chain has 24 modules");

constexpr int indexOf (ModuleId module) noexcept
{
    return static_cast<int> (module);
}

// The module's parameter prefix, which is also its member name in the engine ("gate").
const char* moduleName (ModuleId module) noexcept;
