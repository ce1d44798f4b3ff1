#pragma once

#include "parameters/ParameterTable.h"

// The 24 effect modules in chain order.
enum class ModuleId : int
{
#define RIVETFALL_MODULE_ENUM(member, ModuleClass) member,
    RIVETFALL_MODULES (RIVETFALL_MODULE_ENUM)
#undef RIVETFALL_MODULE_ENUM
};

constexpr int numModules = 24;

constexpr int indexOf (ModuleId module) noexcept
{
    return static_cast<int> (module);
}

// The module's parameter prefix, which is also its member name in the engine ("gate").
const char* moduleName (ModuleId module) noexcept;
