#pragma once

// What the tests of the de-esser, delay, reverb, spread, compressor and limiter modules share.

#include "engine/modules/CompModule.h"
#include "engine/modules/DeEssModule.h"
#include "engine/modules/DelayModule.h"
#include "engine/modules/LimiterModule.h"
#include "engine/modules/ReverbModule.h"
#include "engine/modules/SpreadModule.h"
#include "support/ModuleAdapter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using moduletest::processBlockAt;
using moduletest::processOne;

namespace dynamicsspace
{
inline juce::dsp::ProcessSpec specFor (double rate, int channels = 2, int blockSize = 512)
{
    return { rate, static_cast<juce::uint32> (blockSize), static_cast<juce::uint32> (channels) };
}

// Deep inside a long slice and cycle: nothing glides while every range value equals its value.
inline PeriodPositions steadyPositions()
{
    return { 1000, 1 << 30, 1000, 1 << 30 };
}

// A fresh set of the five per-sample modules.
inline std::vector<std::unique_ptr<moduletest::AnyModule>> perSampleModules()
{
    std::vector<std::unique_ptr<moduletest::AnyModule>> modules;
    for (const auto id :
         { ModuleId::deesser, ModuleId::delay, ModuleId::reverb, ModuleId::spread, ModuleId::compressor })
        modules.push_back (moduletest::makeModule (id));
    return modules;
}

inline float decibelsToGain (double decibels)
{
    return static_cast<float> (std::pow (10.0, decibels / 20.0));
}
} // namespace dynamicsspace
