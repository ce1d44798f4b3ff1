/*
 * Explicitly instantiates the low-pass kind of the pass-filter module template in this translation
 * unit.
 */
#include "engine/modules/LoPassModule.h"

template class PassFilterModule<PassFilterKind::lowPass>;
