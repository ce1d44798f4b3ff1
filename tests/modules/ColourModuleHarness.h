#pragma once

// The telephone, saturation, distortion, exciter, bitcrusher, lo-fi and vinyl modules with the
// facts each states about itself, for the rules they share.

#include "engine/modules/BitcrushModule.h"
#include "engine/modules/DistortModule.h"
#include "engine/modules/ExciteModule.h"
#include "engine/modules/LofiModule.h"
#include "engine/modules/PhoneModule.h"
#include "engine/modules/SaturateModule.h"
#include "engine/modules/VinylModule.h"
#include "support/ModuleAdapter.h"

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

using moduletest::processBlockAt;
using moduletest::processOne;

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

using ColourModule = moduletest::AnyModule;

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

inline ModuleCase caseFor (std::string name, const char* firstControl, float working, float other, MixForm form,
                           bool gainsGlide)
{
    ModuleCase c;
    c.make = [name] { return moduletest::makeModule (juce::String (name)); };
    c.setFirstControl = [firstControl] (ColourModule& m, float v, float r) { m.setGlide (firstControl, v, r); };
    c.name = std::move (name);
    c.workingValue = working;
    c.otherValue = other;
    c.mixForm = form;
    c.gainsGlide = gainsGlide;
    return c;
}

inline std::vector<ModuleCase> colourModules()
{
    using F = MixForm;
    return {
        caseFor ("telephone", "Peak", 80.0f, 10.0f, F::rawDryOutputGainOnWet, false),
        caseFor ("saturation", "Drive", 70.0f, 5.0f, F::rawDryOutputGainOnWet, false),
        caseFor ("distortion", "Drive", 60.0f, 0.0f, F::rawDryOutputGainOnWet, false),
        caseFor ("exciter", "Freq", 3000.0f, 12000.0f, F::gainedDryOutputGainOnAll, true),
        caseFor ("bitcrusher", "Bit", 4.0f, 12.0f, F::gainedDryOutputGainOnAll, false),
        caseFor ("lofi", "Degrade", 75.0f, 20.0f, F::rawDryOutputGainOnAll, true),
        caseFor ("vinyl", "Age", 100.0f, 30.0f, F::gainedDryOutputGainOnAll, true),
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
