/*
 * Gives the upper-case name shown for a module by reading a fixed table at the module's index, so
 * the table's order must match that index.
 */
#include "editor/ModuleNames.h"

#include <array>
#include <cstddef>

const char* moduleDisplayName (ModuleId module) noexcept
{
    static constexpr std::array<const char*, numModules> names {
        "GATE",    "SIDECHAIN", "FADE",  "LO PASS", "HI PASS", "PHONE",   "SATURATE", "DISTORT",
        "EXCITE",  "BITCRUSH",  "LOFI",  "VINYL",   "VIBRATO", "TREMOLO", "TAPESIM",  "CHORUS",
        "FLANGER", "PHASER",    "DEESS", "DELAY",   "REVERB",  "SPREAD",  "COMP",     "LIMITER"
    };
    return names[static_cast<std::size_t> (indexOf (module))];
}
