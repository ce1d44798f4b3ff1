/*
 * Expands the parameter table into a compile-time array of ParameterInfo entries and checks its
 * layout with static asserts. It then answers lookups on that array: a module's name from its enum
 * value, a parameter's index from its ID string, and a control's range twin ID. The index lookup
 * builds a hash map once and reuses it. The twin lookup depends on each twin sitting directly
 * after its control.
 */
#include "parameters/Parameters.h"

#include <limits>
#include <unordered_map>

namespace
{
// Must be declared before the table is expanded below, because rows use -unbounded and unbounded
// as their infinite engine bounds.
constexpr float unbounded = std::numeric_limits<float>::infinity();

#define RIVETFALL_INFO_GLOBAL(id, name, kind, mn, mx, st, def) \
    ParameterInfo { #id, \
                    name, \
                    ParameterKind::kind, \
                    mn, \
                    mx, \
                    st, \
                    def, \
                    ParameterScale::linear, \
                    -1, \
                    false, \
                    false, \
                    EngineConversion::notPassed, \
                    0.0f, \
                    0.0f },
#define RIVETFALL_INFO_FOLLOW(module, suffix, name, rule) \
    ParameterInfo { RIVETFALL_ID_STRING (module, suffix), \
                    name, \
                    ParameterKind::choice, \
                    0, \
                    1, \
                    1, \
                    0, \
                    ParameterScale::linear, \
                    indexOf (ModuleId::module), \
                    false, \
                    false, \
                    EngineConversion::rule, \
                    0.0f, \
                    1.0f },
// Each PAIR row yields two entries. The first is the control, whose activity flag is true only
// when role is activity, a string comparison made at compile time. The second is its twin, marked
// as twin with activity false and otherwise the same range, step, default, scale and bounds. The
// twin's name joins literals, so "Vinyl Age" " Range" becomes "Vinyl Age Range".
#define RIVETFALL_INFO_PAIR(module, suffix, member, name, mn, mx, st, def, sc, lo, hi, role) \
    ParameterInfo { RIVETFALL_ID_STRING (module, suffix), \
                    name, \
                    ParameterKind::continuous, \
                    mn, \
                    mx, \
                    st, \
                    def, \
                    ParameterScale::sc, \
                    indexOf (ModuleId::module), \
                    false, \
                    std::string_view (#role) == "activity", \
                    EngineConversion::bounded, \
                    lo, \
                    hi }, \
        ParameterInfo { RIVETFALL_TWIN_ID_STRING (module, suffix), \
                        name " Range", \
                        ParameterKind::continuous, \
                        mn, \
                        mx, \
                        st, \
                        def, \
                        ParameterScale::sc, \
                        indexOf (ModuleId::module), \
                        true, \
                        false, \
                        EngineConversion::bounded, \
                        lo, \
                        hi },
#define RIVETFALL_INFO_SELECTOR(module, suffix, member, name, mn, mx, def, lo, hi, conv) \
    ParameterInfo { RIVETFALL_ID_STRING (module, suffix), \
                    name, \
                    ParameterKind::continuous, \
                    mn, \
                    mx, \
                    1, \
                    def, \
                    ParameterScale::linear, \
                    indexOf (ModuleId::module), \
                    false, \
                    false, \
                    EngineConversion::conv, \
                    lo, \
                    hi },

// The outer braces belong to std::array and the inner ones to the array it holds. Each row macro
// ends in a comma, and a braced list accepts one at its end. Expanding to more rows than
// numParameters fails to compile.
constexpr std::array<ParameterInfo, numParameters> table { { RIVETFALL_PARAMETERS (
    RIVETFALL_INFO_GLOBAL, RIVETFALL_INFO_FOLLOW, RIVETFALL_INFO_PAIR, RIVETFALL_INFO_SELECTOR) } };

#undef RIVETFALL_INFO_GLOBAL
#undef RIVETFALL_INFO_FOLLOW
#undef RIVETFALL_INFO_PAIR
#undef RIVETFALL_INFO_SELECTOR

} // namespace

static_assert (table.front().kind == ParameterKind::integer, "the layout starts with the page number");

// The layout holds the global parameters first, then every module's parameters together, in
// chain order, with none left out.
constexpr bool modulesFollowInChainOrder() noexcept
{
    int previous = -1;
    for (const auto& info : table)
    {
        // Each entry's module may repeat the previous one or advance by one. For example, -1, -1,
        // 0, 0, 1 passes, while 0, 2 (a skipped module) or 1, 0 (a return) ends the check false.
        if (info.module != previous && info.module != previous + 1)
            return false;
        previous = info.module;
    }
    return previous == numModules - 1;
}
static_assert (modulesFollowInChainOrder(), "the table holds every module's parameters in chain order");

const char* moduleName (ModuleId module) noexcept
{
    static constexpr const char* names[] = {
#define RIVETFALL_MODULE_NAME(member, ModuleClass) #member,
        RIVETFALL_MODULES (RIVETFALL_MODULE_NAME)
#undef RIVETFALL_MODULE_NAME
    };
    // module must be one of the enumerators. names is built from the same list as the enum, so
    // each enumerator indexes its own name.
    return names[indexOf (module)];
}

const std::array<ParameterInfo, numParameters>& parameterTable() noexcept
{
    return table;
}

int parameterIndexOf (const juce::String& id) noexcept
{
    // Built once, on the first call, through a static local. If two entries shared an ID, emplace
    // would keep the first index.
    static const auto indices = []
    {
        std::unordered_map<juce::String, int> map;
        for (int i = 0; i < numParameters; ++i)
            map.emplace (table[(size_t) i].id, i);
        return map;
    }();

    const auto found = indices.find (id);
    return found == indices.end() ? -1 : found->second;
}

juce::String rangeTwinIdOf (const juce::String& id)
{
    // A twin stands right after its control in the layout.
    const auto index = parameterIndexOf (id);
    // Returns empty for an unknown ID, for the last entry, for a twin, and for entries not
    // followed by a twin, such as globals, follow choices and selectors. The bounds test comes
    // first, so index + 1 is read only when it is in range. For example, "vinylAge" yields
    // "vinylAgeRange".
    if (index < 0 || index + 1 >= numParameters || table[(size_t) index].isRangeTwin ||
        ! table[(size_t) index + 1].isRangeTwin)
        return {};
    return table[(size_t) index + 1].id;
}
