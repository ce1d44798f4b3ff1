#pragma once

// What every layer knows of the plug-in's parameters: their IDs, names and layout positions,
// and one record per parameter with its kind, range, default, owning module and what the engine
// does with its value. Expanded from the parameter table; nothing here depends on the framework
// beyond its strings.

#include "parameters/ModuleId.h"
#include "parameters/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>

#include <array>

// The 277 parameter IDs as program-wide constants (ParamIDs::gateThreshold == "gateThreshold").
namespace ParamIDs
{
#define RIVETFALL_ID_GLOBAL(id, name, kind, mn, mx, st, def) inline const juce::String id { #id };
#define RIVETFALL_ID_FOLLOW(module, suffix, name, rule) \
    inline const juce::String module##suffix { RIVETFALL_ID_STRING (module, suffix) };
#define RIVETFALL_ID_PAIR(module, suffix, member, name, mn, mx, st, def, scale, lo, hi, role) \
    inline const juce::String module##suffix { RIVETFALL_ID_STRING (module, suffix) }; \
    inline const juce::String module##suffix##Range { RIVETFALL_TWIN_ID_STRING (module, suffix) };
#define RIVETFALL_ID_SELECTOR(module, suffix, member, name, mn, mx, def, lo, hi, conversion) \
    inline const juce::String module##suffix { RIVETFALL_ID_STRING (module, suffix) };
RIVETFALL_PARAMETERS (RIVETFALL_ID_GLOBAL, RIVETFALL_ID_FOLLOW, RIVETFALL_ID_PAIR, RIVETFALL_ID_SELECTOR)
#undef RIVETFALL_ID_GLOBAL
#undef RIVETFALL_ID_FOLLOW
#undef RIVETFALL_ID_PAIR
#undef RIVETFALL_ID_SELECTOR
} // namespace ParamIDs

// The 277 display names, named like the IDs (ParamNames::gateThreshold == "Gate Threshold").
namespace ParamNames
{
#define RIVETFALL_NAME_GLOBAL(id, name, kind, mn, mx, st, def) inline const juce::String id { name };
#define RIVETFALL_NAME_FOLLOW(module, suffix, name, rule) inline const juce::String module##suffix { name };
#define RIVETFALL_NAME_PAIR(module, suffix, member, name, mn, mx, st, def, scale, lo, hi, role) \
    inline const juce::String module##suffix { name }; \
    inline const juce::String module##suffix##Range { name " Range" };
#define RIVETFALL_NAME_SELECTOR(module, suffix, member, name, mn, mx, def, lo, hi, conversion) \
    inline const juce::String module##suffix { name };
RIVETFALL_PARAMETERS (RIVETFALL_NAME_GLOBAL, RIVETFALL_NAME_FOLLOW, RIVETFALL_NAME_PAIR, RIVETFALL_NAME_SELECTOR)
#undef RIVETFALL_NAME_GLOBAL
#undef RIVETFALL_NAME_FOLLOW
#undef RIVETFALL_NAME_PAIR
#undef RIVETFALL_NAME_SELECTOR
} // namespace ParamNames

// Layout positions by parameter (ParamIndex::gateThreshold), for lookups that must not search.
namespace ParamIndex
{
#define RIVETFALL_INDEX_GLOBAL(id, name, kind, mn, mx, st, def) id,
#define RIVETFALL_INDEX_FOLLOW(module, suffix, name, rule) module##suffix,
#define RIVETFALL_INDEX_PAIR(module, suffix, member, name, mn, mx, st, def, scale, lo, hi, role) \
    module##suffix, module##suffix##Range,
#define RIVETFALL_INDEX_SELECTOR(module, suffix, member, name, mn, mx, def, lo, hi, conversion) module##suffix,
enum : int
{
    RIVETFALL_PARAMETERS (RIVETFALL_INDEX_GLOBAL, RIVETFALL_INDEX_FOLLOW, RIVETFALL_INDEX_PAIR,
                          RIVETFALL_INDEX_SELECTOR) count
};
#undef RIVETFALL_INDEX_GLOBAL
#undef RIVETFALL_INDEX_FOLLOW
#undef RIVETFALL_INDEX_PAIR
#undef RIVETFALL_INDEX_SELECTOR
} // namespace ParamIndex

enum class ParameterKind
{
    integer,
    toggle,
    choice,
    continuous
};

enum class ParameterScale
{
    linear,
    logarithmic
};

// How the engine takes a module parameter's raw value over.
enum class EngineConversion
{
    notPassed,  // global parameters: the processor or the engine's timing reads them itself
    anyNonZero, // follow choice: "Refresh" for any value other than 0
    aboveHalf,  // follow choice: "Refresh" for a value above 0.5
    bounded,    // stored within [engineLow, engineHigh]; an infinite bound leaves that side open
    boolean     // stored as 1 when above 0.5, else 0
};

struct ParameterInfo
{
    const char* id;
    const char* name;
    ParameterKind kind;
    float minimum;
    float maximum;
    float step; // 0: continuous
    float defaultValue;
    ParameterScale scale;
    int module; // chain index of the owning module; -1 for the ten global parameters
    bool isRangeTwin;
    bool inActivitySet;
    EngineConversion conversion;
    float engineLow;
    float engineHigh;
};

constexpr int numParameters = 277;
static_assert (ParamIndex::count == numParameters);
constexpr int numGlobalParameters = 10;

// Every parameter in layout (host) order.
const std::array<ParameterInfo, numParameters>& parameterTable() noexcept;

// Index of an ID in the layout, or -1.
int parameterIndexOf (const juce::String& id) noexcept;

// The ID of a module control's range twin; empty for an unknown ID and for a parameter without
// a twin (a twin has none itself).
juce::String rangeTwinIdOf (const juce::String& id);
