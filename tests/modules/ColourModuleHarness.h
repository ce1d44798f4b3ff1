#pragma once

// Drives the telephone, saturation, distortion, exciter, bitcrusher, lo-fi and vinyl modules
// through one call shape, so the rules they share can be checked in tables.

#include "engine/modules/BitcrushModule.h"
#include "engine/modules/DistortModule.h"
#include "engine/modules/ExciteModule.h"
#include "engine/modules/LofiModule.h"
#include "engine/modules/PhoneModule.h"
#include "engine/modules/SaturateModule.h"
#include "engine/modules/VinylModule.h"

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace colourtest
{
inline juce::dsp::ProcessSpec specFor (double rate, int channels = 2)
{
    return { rate, 512, static_cast<juce::uint32> (channels) };
}

// Positions deep inside a long slice and cycle: no edge fade, and no glide while every range
// value equals its value.
inline PeriodPositions steadyPositions (int n = 0)
{
    return { 1000 + n, 1 << 30, 1000 + n, 1 << 30 };
}

class ColourModule
{
public:
    virtual ~ColourModule() = default;

    virtual void prepare (const juce::dsp::ProcessSpec& processSpec) = 0;
    virtual void reset() = 0;
    virtual float process (float x, int channel, const PeriodPositions& p, int sampleIndex) = 0;
    virtual std::unique_ptr<ColourModule> clone() const = 0;

    virtual Setting& mix() = 0;
    virtual Setting& mixRange() = 0;
    virtual Setting& input() = 0;
    virtual Setting& inputRange() = 0;
    virtual Setting& output() = 0;
    virtual Setting& outputRange() = 0;
    virtual FollowChoice& followMode() = 0;

    // Processes one sample of a stereo frame: channel 0, then channel 1.
    std::pair<float, float> processFrame (float left, float right, const PeriodPositions& p, int sampleIndex)
    {
        const auto l = process (left, 0, p, sampleIndex);
        const auto r = process (right, 1, p, sampleIndex);
        return { l, r };
    }
};

template <typename Module>
class Adapted : public ColourModule
{
public:
    void prepare (const juce::dsp::ProcessSpec& processSpec) override { module.prepare (processSpec); }
    void reset() override { module.reset(); }

    float process (float x, int channel, const PeriodPositions& p, int sampleIndex) override
    {
        if constexpr (std::is_same_v<Module, VinylModule>)
            return module.processSample (x, channel, p.slicePosition, p.stutterLength, p.refreshPosition,
                                         p.refreshLength, sampleIndex);
        else
            return module.processSample (x, channel, p.slicePosition, p.stutterLength, p.refreshPosition,
                                         p.refreshLength);
    }

    // A copy carries the whole processing state, the noise generators included.
    std::unique_ptr<ColourModule> clone() const override { return std::make_unique<Adapted> (*this); }

    Setting& mix() override { return module.mix; }
    Setting& mixRange() override { return module.mixRange; }
    Setting& input() override { return module.input; }
    Setting& inputRange() override { return module.inputRange; }
    Setting& output() override { return module.output; }
    Setting& outputRange() override { return module.outputRange; }
    FollowChoice& followMode() override { return module.followMode; }

    Module module;
};

// Sets a value and its range twin together, so it does not glide.
inline void setSteady (Setting& value, Setting& rangeValue, float v)
{
    value = v;
    rangeValue = v;
}

// Where the dry part of the mix comes from and what the output gain scales.
enum class MixForm
{
    rawDryOutputGainOnWet,    // raw input; the output gain scales the wet part only
    gainedDryOutputGainOnAll, // clamped, input-gained sample; the output gain scales the sum
    rawDryOutputGainOnAll     // raw input; the output gain scales the sum
};

// One module as the tables see it, with the facts each one states about itself.
struct ModuleCase
{
    std::string name;
    std::function<std::unique_ptr<ColourModule>()> make;
    std::function<void (ColourModule&, float value, float rangeValue)> setFirstControl;
    float workingValue = 0.0f; // a first-control value at which the module audibly works
    float otherValue = 0.0f;   // another legal value, for glides
    RefreshItemFollows refreshItemFollows = RefreshItemFollows::slice;
    MixForm mixForm = MixForm::rawDryOutputGainOnWet;
    bool gainsGlide = false;

    // A module switched on and doing its work, with steady settings.
    std::unique_ptr<ColourModule> makeWorking() const
    {
        auto module = make();
        setFirstControl (*module, workingValue, workingValue);
        return module;
    }
};

template <typename Module>
ModuleCase caseFor (std::string name, Setting Module::*value, Setting Module::*rangeValue, float working, float other,
                    MixForm form, bool gainsGlide)
{
    ModuleCase c;
    c.name = std::move (name);
    c.make = [] { return std::make_unique<Adapted<Module>>(); };
    c.setFirstControl = [value, rangeValue] (ColourModule& m, float v, float r)
    {
        auto& module = dynamic_cast<Adapted<Module>&> (m).module;
        module.*value = v;
        module.*rangeValue = r;
    };
    c.workingValue = working;
    c.otherValue = other;
    c.refreshItemFollows = Module::refreshItemFollows;
    c.mixForm = form;
    c.gainsGlide = gainsGlide;
    return c;
}

inline std::vector<ModuleCase> colourModules()
{
    using F = MixForm;
    return {
        caseFor ("telephone", &PhoneModule::peak, &PhoneModule::peakRange, 80.0f, 10.0f, F::rawDryOutputGainOnWet,
                 false),
        caseFor ("saturation", &SaturateModule::drive, &SaturateModule::driveRange, 70.0f, 5.0f,
                 F::rawDryOutputGainOnWet, false),
        caseFor ("distortion", &DistortModule::drive, &DistortModule::driveRange, 60.0f, 0.0f, F::rawDryOutputGainOnWet,
                 false),
        caseFor ("exciter", &ExciteModule::freq, &ExciteModule::freqRange, 3000.0f, 12000.0f,
                 F::gainedDryOutputGainOnAll, true),
        caseFor ("bitcrusher", &BitcrushModule::bit, &BitcrushModule::bitRange, 4.0f, 12.0f,
                 F::gainedDryOutputGainOnAll, false),
        caseFor ("lofi", &LofiModule::degrade, &LofiModule::degradeRange, 75.0f, 20.0f, F::rawDryOutputGainOnAll, true),
        caseFor ("vinyl", &VinylModule::age, &VinylModule::ageRange, 100.0f, 30.0f, F::gainedDryOutputGainOnAll, true),
    };
}

// Deterministic noise in [-amplitude, amplitude].
inline std::vector<float> noiseSignal (int length, float amplitude, unsigned seed = 7)
{
    juce::Random random (static_cast<juce::int64> (seed));
    std::vector<float> signal (static_cast<size_t> (length));

    for (auto& x : signal)
        x = amplitude * (2.0f * random.nextFloat() - 1.0f);

    return signal;
}

// Analytic responses of the second-order sections as the bilinear transform of their analogue
// prototypes, pre-warped at the section's frequency. s is the normalised analogue frequency
// j·tan(pi f / fs) / tan(pi f0 / fs).
namespace analytic
{
using Complex = std::complex<double>;

inline Complex normalisedS (double frequency, double centre, double sampleRate)
{
    const auto pi = 3.141592653589793;
    return { 0.0, std::tan (pi * frequency / sampleRate) / std::tan (pi * centre / sampleRate) };
}

inline Complex lowPass (double f, double f0, double q, double fs)
{
    const auto s = normalisedS (f, f0, fs);
    return 1.0 / (s * s + s / q + 1.0);
}

inline Complex highPass (double f, double f0, double q, double fs)
{
    const auto s = normalisedS (f, f0, fs);
    return s * s / (s * s + s / q + 1.0);
}

// gainFactor is the linear gain at the centre.
inline Complex peak (double f, double f0, double q, double gainFactor, double fs)
{
    const auto a = std::sqrt (gainFactor);
    const auto s = normalisedS (f, f0, fs);
    return (s * s + s * (a / q) + 1.0) / (s * s + s / (a * q) + 1.0);
}

// gainFactor is the linear gain far below (low shelf) or above (high shelf) the corner.
inline Complex lowShelf (double f, double f0, double q, double gainFactor, double fs)
{
    const auto a = std::sqrt (gainFactor);
    const auto s = normalisedS (f, f0, fs);
    return a * (s * s + std::sqrt (a) / q * s + a) / (a * s * s + std::sqrt (a) / q * s + 1.0);
}

inline Complex highShelf (double f, double f0, double q, double gainFactor, double fs)
{
    const auto a = std::sqrt (gainFactor);
    const auto s = normalisedS (f, f0, fs);
    return a * (a * s * s + std::sqrt (a) / q * s + 1.0) / (s * s + std::sqrt (a) / q * s + a);
}

inline double decibels (double gainFactor)
{
    return 20.0 * std::log10 (gainFactor);
}

inline double gainOfDecibels (double db)
{
    return std::pow (10.0, db / 20.0);
}
} // namespace analytic
} // namespace colourtest
