#pragma once

// One call shape for the de-esser, delay, reverb, spread and compressor modules, so the rules
// they share can be checked in tables.

#include "engine/modules/CompModule.h"
#include "engine/modules/DeEssModule.h"
#include "engine/modules/DelayModule.h"
#include "engine/modules/LimiterModule.h"
#include "engine/modules/ReverbModule.h"
#include "engine/modules/SpreadModule.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

struct PerSampleModule
{
    std::string name;
    std::shared_ptr<void> owner;
    std::function<void (const juce::dsp::ProcessSpec&)> prepare;
    std::function<void()> reset;
    std::function<float (float, int, const PeriodPositions&)> process;
    Setting* mix = nullptr;
    Setting* mixRange = nullptr;
    Setting* input = nullptr;
    Setting* inputRange = nullptr;
    Setting* output = nullptr;
    Setting* outputRange = nullptr;
    FollowChoice* followMode = nullptr;

    // Which period the "Refresh" item of the follow choice selects, as the module's own rules
    // state it.
    bool refreshItemFollowsSlice = false;

    // Whether the module's state stands still while its mix is 0.
    bool standsStillAtMixZero = true;

    void setMix (float value) const
    {
        *mix = value;
        *mixRange = value;
    }

    float processSteady (float x, int channel) const { return process (x, channel, steadyPositions()); }
};

template <typename Module>
PerSampleModule adapt (std::string name, bool refreshItemFollowsSlice, bool standsStillAtMixZero)
{
    auto module = std::make_shared<Module>();

    PerSampleModule adapted;
    adapted.name = std::move (name);
    adapted.owner = module;
    adapted.prepare = [module] (const juce::dsp::ProcessSpec& processSpec) { module->prepare (processSpec); };
    adapted.reset = [module] { module->reset(); };
    adapted.process = [module] (float x, int channel, const PeriodPositions& p) {
        return module->processSample (x, channel, p.slicePosition, p.stutterLength, p.refreshPosition, p.refreshLength);
    };
    adapted.mix = &module->mix;
    adapted.mixRange = &module->mixRange;
    adapted.input = &module->input;
    adapted.inputRange = &module->inputRange;
    adapted.output = &module->output;
    adapted.outputRange = &module->outputRange;
    adapted.followMode = &module->followMode;
    adapted.refreshItemFollowsSlice = refreshItemFollowsSlice;
    adapted.standsStillAtMixZero = standsStillAtMixZero;
    return adapted;
}

// A fresh set of the five per-sample modules.
inline std::vector<PerSampleModule> perSampleModules()
{
    return {
        adapt<DeEssModule> ("deesser", false, true),   adapt<DelayModule> ("delay", true, true),
        adapt<ReverbModule> ("reverb", true, true),    adapt<SpreadModule> ("spread", false, false),
        adapt<CompModule> ("compressor", false, true),
    };
}

inline float decibelsToGain (double decibels)
{
    return static_cast<float> (std::pow (10.0, decibels / 20.0));
}
} // namespace dynamicsspace
