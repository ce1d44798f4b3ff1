#pragma once

#include "engine/modules/PassFilterModule.h"

// Resonant high-pass: four high-pass stages per channel, the first carrying the resonance. The
// cut-off, resonance and mix glide; the input and output gains stay at their own values.
class HiPassModule : public PassFilterModule<PassFilterKind::highPass>
{
};
