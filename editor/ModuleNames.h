#pragma once

#include "parameters/ModuleId.h"

// The name the editor shows for a module: above its slot on the skin pages and as the module
// popup's title ("GATE", "LO PASS", ... "LIMITER").
const char* moduleDisplayName (ModuleId module) noexcept;
