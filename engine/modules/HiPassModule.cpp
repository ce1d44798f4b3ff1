/*
 * Explicitly instantiates the high-pass kind of the pass-filter module template in this
 * translation unit.
 */
#include "engine/modules/HiPassModule.h"

template class PassFilterModule<PassFilterKind::highPass>;
