/*
 * Maps a skin page and one of its slots to the parameter IDs its two knobs bind and to the unit
 * its value knob shows. One fixed table holds one entry per module, in chain order, with
 * references to the module's value and mix ID constants and a unit suffix. slotParametersFor
 * rejects a page or slot outside the grid, picks the entry at 3 × (page − 1) + slot, and derives
 * the two range IDs from the value and mix IDs.
 */
#include "editor/PageSlots.h"

#include "processor/Parameters.h"

#include <array>

namespace
{
// References, not copies: an entry stays valid only while the ID strings it names live, and the
// suffix is a string literal.
struct ModuleSlot
{
    const juce::String& valueId;
    const juce::String& mixId;
    const char* valueSuffix;
};

// In chain order. Built on first use: the IDs are constants of another unit.
const std::array<ModuleSlot, numModules>& moduleSlots()
{
    // The order of these entries decides which page shows which module: entries 0 to 2 are page 1,
    // 21 to 23 are page 8.
    static const std::array<ModuleSlot, numModules> slots { {
        { ParamIDs::gateThreshold, ParamIDs::gateMix, " dB" },
        { ParamIDs::sidechainVol, ParamIDs::sidechainMix, " dB" },
        { ParamIDs::fadeVol, ParamIDs::fadeMix, " dB" },
        { ParamIDs::lopassFreq, ParamIDs::lopassMix, " Hz" },
        { ParamIDs::hipassFreq, ParamIDs::hipassMix, " Hz" },
        { ParamIDs::telephonePeak, ParamIDs::telephoneMix, " %" },
        { ParamIDs::saturationDrive, ParamIDs::saturationMix, " dB" },
        { ParamIDs::distortionDrive, ParamIDs::distortionMix, " dB" },
        { ParamIDs::exciterFreq, ParamIDs::exciterMix, " Hz" },
        { ParamIDs::bitcrusherBit, ParamIDs::bitcrusherMix, "" },
        { ParamIDs::lofiDegrade, ParamIDs::lofiMix, " %" },
        { ParamIDs::vinylAge, ParamIDs::vinylMix, " %" },
        { ParamIDs::vibratoRate, ParamIDs::vibratoMix, " Hz" },
        { ParamIDs::tremoloSpeed, ParamIDs::tremoloMix, " Hz" },
        { ParamIDs::tapesimWow, ParamIDs::tapesimMix, " %" },
        { ParamIDs::chorusDepth, ParamIDs::chorusMix, " %" },
        { ParamIDs::flangerDepth, ParamIDs::flangerMix, " %" },
        { ParamIDs::phaserDepth, ParamIDs::phaserMix, " %" },
        { ParamIDs::deesserFreq, ParamIDs::deesserMix, " Hz" },
        { ParamIDs::delayTime, ParamIDs::delayMix, " ms" },
        { ParamIDs::reverbTail, ParamIDs::reverbMix, " s" },
        { ParamIDs::spreadWidth, ParamIDs::spreadMix, " %" },
        { ParamIDs::compressorThreshold, ParamIDs::compressorMix, " dB" },
        { ParamIDs::limiterThreshold, ParamIDs::limiterMix, " dB" },
    } };
    return slots;
}
} // namespace

std::optional<SlotParameters> slotParametersFor (int page, int slot)
{
    if (page < 1 || page > numPages || slot < 0 || slot >= slotsPerPage)
        return std::nullopt;

    // Worked example: page 3, slot 1 gives 3 × 2 + 1 = 7, the distortion entry; page 8, slot 2
    // gives 23, the last one. The check above keeps the index within the table.
    const auto& module = moduleSlots()[(size_t) (slotsPerPage * (page - 1) + slot)];
    // The range IDs are derived, not looked up: each is the value or mix ID with "Range" appended,
    // so a twin parameter must keep that naming to be found.
    return SlotParameters { module.valueId, module.valueId + "Range", module.mixId, module.mixId + "Range",
                            module.valueSuffix };
}
