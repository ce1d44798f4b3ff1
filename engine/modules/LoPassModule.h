#pragma once

#include "engine/modules/PassFilterModule.h"

// Resonant low-pass: four low-pass stages per channel, the first carrying the resonance. Every
// setting glides, the input and output gains included.
class LoPassModule : public PassFilterModule<PassFilterKind::lowPass>
{
};
