#pragma once

#include "engine/FastMaths.h"
#include "engine/IirStage.h"
#include "engine/ModuleSupport.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <limits>

// The low-pass and high-pass modules are one resonant filter: a cascade of four stages per
// channel whose first stage carries the resonance, with a soft shaper after it. They differ only
// in the type of their stages and in whether their input and output gains glide.
enum class PassFilterKind
{
    lowPass,
    highPass
};

template <PassFilterKind kind>
class PassFilterModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::refreshCycle;

    // The high-pass keeps its input and output gains at their own values; its range twins are
    // stored but not heard.
    static constexpr bool gainsGlide = kind == PassFilterKind::lowPass;

    void prepare (const juce::dsp::ProcessSpec& processSpec);
    void reset() noexcept;
    void process (const ModuleBlock& block) noexcept { run<ProcessingMaths> (block); }
    // process with the maths library's functions in place of the faster forms that process
    // takes: the reference that bounds their error.
    void processExactly (const ModuleBlock& block) noexcept { run<ExactMaths> (block); }

    // The settings, from whichever thread changes a parameter.
    void set (Setting PassFilterModule::*setting, float value) noexcept { this->*setting = value; }
    void setFollowMode (int mode) noexcept { followMode = mode; }

    // Limits the cut-off (20 Hz up to 0.45 of the sample rate, at most 20 kHz), the resonance
    // (0.1 to 18) and the cascade layout (0 to 4), then retunes both channels' cascades.
    void updateFilters (float frequency, float resonance, int slopeIndex) noexcept;

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting freq { 8000.0f }, freqRange { 8000.0f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting q { 0.707f }, qRange { 0.707f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };
    Setting slope { 2.0f };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;

    using Cascade = std::array<IirStage, 4>;

    // The stage designs of the last retune: every stage has the same cut-off, the first carries
    // the resonance and the layout (0 to 4, -1 before the first retune) decides the others.
    struct CascadeDesign
    {
        int layout = -1;
        IirStage::Normalised resonant, butterworth, fixedQ, firstOrder;
    };

    void clearFilterState() noexcept;
    void applyDesign (Cascade& chain) const noexcept;

    float sampleRate = 44100.0f;
    std::array<Cascade, 2> filterChains;
    juce::SmoothedValue<float> freqRamp { 0.0f }, qRamp { 0.0f };
    float lastFreq = 0.0f;
    float lastQ = 0.0f;

    // The tangent of the last cut-off the stages were designed for: while only the resonance
    // moves, the cut-off repeats and its tangent is reused. Forgotten with the sample rate.
    float tangentFrequency = std::numeric_limits<float>::quiet_NaN();
    float tangent = 0.0f;

    // A retune reaches each cascade when it next runs: while the cut-off glides a retune can
    // come on every call, and a cascade retuned twice before it runs needs only the second
    // design. A new layout changes the order of stages (which clears them), so it reaches both
    // cascades at once; until the next one, every design keeps the stages' orders.
    CascadeDesign design;
    std::array<bool, 2> designPending {};

    // The input and output gains, worked out again only when their decibels move.
    modulesupport::GainCache inputGains, outputGains;
};

//==============================================================================
namespace passfilter
{
// Ramps that smooth the glided cut-off and resonance run over 10 ms of calls.
constexpr double rampSeconds = 0.01;

// Moves of the smoothed values below these retune nothing.
constexpr float frequencyStep = 0.1f;
constexpr float resonanceStep = 0.001f;

constexpr float lowestFrequency = 20.0f;
constexpr float highestFrequency = 20000.0f;
constexpr float lowestResonance = 0.1f;
constexpr float highestResonance = 18.0f;
constexpr float stageResonance = 0.707f;

// A soft knee above two thirds of full scale; past the square root of 3 the curve turns over
// and the module's final clamp bounds it.
inline float shape (float v) noexcept
{
    const auto magnitude = std::abs (v);

    if (magnitude <= 0.667f)
        return v;

    const auto sign = v < 0.0f ? -1.0f : 1.0f;
    return sign * (1.5f * magnitude - 0.5f * magnitude * magnitude * magnitude);
}

// The framework's array makers (juce::dsp::IIR::ArrayCoefficients<float>) for the stages of
// this filter, split at the tangent of the cut-off: every stage of a cascade has the same
// cut-off, so its tangent is worked out once for all of them. The operations after it are the
// makers' own in the same order, so the coefficients are theirs bit for bit.

// tan (pi f / rate), as the makers compute it.
inline float designTangent (double rate, float frequency) noexcept
{
    return std::tan (juce::MathConstants<float>::pi * frequency / static_cast<float> (rate));
}

// The Q the makers give a second-order section when none is asked for.
constexpr float butterworthResonance = static_cast<float> (0.70710678118654752440L);

// makeLowPass / makeHighPass (rate, frequency, resonance) from the cut-off's tangent.
template <PassFilterKind kind>
std::array<float, 6> secondOrderDesign (float tangent, float resonance) noexcept
{
    const auto n = kind == PassFilterKind::lowPass ? 1.0f / tangent : tangent;
    const auto nSquared = n * n;
    const auto invQ = 1.0f / resonance;
    const auto c1 = 1.0f / (1.0f + invQ * n + nSquared);

    if constexpr (kind == PassFilterKind::lowPass)
        return { { c1, c1 * 2.0f, c1, 1.0f, c1 * 2.0f * (1.0f - nSquared), c1 * (1.0f - invQ * n + nSquared) } };
    else
        return { { c1, c1 * -2.0f, c1, 1.0f, c1 * 2.0f * (nSquared - 1.0f), c1 * (1.0f - invQ * n + nSquared) } };
}

// makeFirstOrderLowPass / makeFirstOrderHighPass (rate, frequency) from the cut-off's tangent.
template <PassFilterKind kind>
std::array<float, 4> firstOrderDesign (float tangent) noexcept
{
    if constexpr (kind == PassFilterKind::lowPass)
        return { { tangent, tangent, tangent + 1.0f, tangent - 1.0f } };
    else
        return { { 1.0f, -1.0f, tangent + 1.0f, tangent - 1.0f } };
}

// Nearest and truncated integers of a layout value, limited before the conversion so that no
// value can overflow it.
inline int roundedLayout (float value) noexcept
{
    return juce::roundToInt (std::clamp (value, 0.0f, 4.0f));
}

inline int truncatedLayout (float value) noexcept
{
    return value >= 0.0f ? static_cast<int> (std::min (value, 4.0f)) : 0;
}
} // namespace passfilter

template <PassFilterKind kind>
void PassFilterModule<kind>::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    tangentFrequency = std::numeric_limits<float>::quiet_NaN();
    clearFilterState();

    const auto rampSteps = static_cast<int> (std::floor (sampleRate * passfilter::rampSeconds));
    freqRamp.reset (rampSteps);
    qRamp.reset (rampSteps);

    reset();
}

template <PassFilterKind kind>
void PassFilterModule<kind>::reset() noexcept
{
    clearFilterState();

    const float f = freq;
    const float resonance = q;
    freqRamp.setCurrentAndTargetValue (f);
    qRamp.setCurrentAndTargetValue (resonance);
    lastFreq = f;
    lastQ = resonance;

    // A playback restart is the only place where a change of the layout alone is heard.
    updateFilters (f, resonance, passfilter::truncatedLayout (slope));
}

template <PassFilterKind kind>
void PassFilterModule<kind>::clearFilterState() noexcept
{
    for (auto& chain : filterChains)
        for (auto& stage : chain)
            stage.reset();
}

template <PassFilterKind kind>
void PassFilterModule<kind>::updateFilters (float frequency, float resonance, int slopeIndex) noexcept
{
    using namespace passfilter;

    if (sampleRate <= 0.0f)
        return;

    const auto f = frequency < lowestFrequency
                       ? lowestFrequency
                       : std::min (modulesupport::designFrequency (frequency, sampleRate), highestFrequency);
    const auto r = std::clamp (resonance, lowestResonance, highestResonance);
    const auto layout = std::clamp (slopeIndex, 0, 4);

    if (f != tangentFrequency)
    {
        tangent = designTangent (static_cast<double> (sampleRate), f);
        tangentFrequency = f;
    }

    // Every stage starts as a Butterworth section; the first carries the resonance and the layout
    // decides the types of the other three. Each distinct design is computed once and shared by
    // both channels. The designs allocate nothing, so this may run on the audio thread.
    const auto newLayout = layout != design.layout;
    design.layout = layout;
    using Normalised = IirStage::Normalised;
    design.butterworth = Normalised::of (secondOrderDesign<kind> (tangent, butterworthResonance));
    design.resonant = Normalised::of (secondOrderDesign<kind> (tangent, r));
    design.fixedQ =
        layout >= 2 ? Normalised::of (secondOrderDesign<kind> (tangent, stageResonance)) : design.butterworth;
    design.firstOrder = layout == 1 || layout == 3 ? Normalised::of (firstOrderDesign<kind> (tangent))
                                                   : Normalised::of (std::array<float, 4> {});

    if (newLayout)
    {
        for (auto& chain : filterChains)
            applyDesign (chain);

        designPending = { false, false };
    }
    else
    {
        designPending = { true, true };
    }
}

template <PassFilterKind kind>
void PassFilterModule<kind>::applyDesign (Cascade& chain) const noexcept
{
    // A stage whose order changes starts from a clear state.
    const auto layout = design.layout;
    chain[0].setCoefficients (design.resonant);

    if (layout == 1)
        chain[1].setCoefficients (design.firstOrder);
    else
        chain[1].setCoefficients (layout >= 2 ? design.fixedQ : design.butterworth);

    if (layout == 3)
        chain[2].setCoefficients (design.firstOrder);
    else
        chain[2].setCoefficients (layout == 4 ? design.fixedQ : design.butterworth);

    chain[3].setCoefficients (layout == 4 ? design.fixedQ : design.butterworth);
}

template <PassFilterKind kind>
template <typename Maths>
void PassFilterModule<kind>::run (const ModuleBlock& block) noexcept
{
    using namespace modulesupport;

    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide inputs (input, inputRange), mixes (mix, mixRange), freqs (freq, freqRange), resonances (q, qRange),
        outputs (output, outputRange);
    const auto inputDb = input.load();
    const auto outputDb = output.load();
    const auto layout = passfilter::roundedLayout (slope);

    // What both channels of a frame share: the gains, the mix and the ramps' targets.
    struct Shared
    {
        float gainIn, mix, gainOut, frequency, resonance;
        bool mixOff;
    };

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto progress = frame.progress (slice);
            const auto gainIn = inputGains (gainsGlide ? inputs.at (progress) : inputDb);
            const auto m = mixes.at (progress);

            // Off: the filters do not run and their state holds; the output gain is the setting's
            // own, which is why these levels are not frameLevels'.
            if (isMixOff (m))
                return Shared { gainIn, m, outputGains.template gain<Maths> (outputDb), 0.0f, 0.0f, true };

            return Shared { gainIn,
                            m,
                            outputGains.template gain<Maths> (gainsGlide ? outputs.at (progress) : outputDb),
                            freqs.at (progress),
                            resonances.at (progress),
                            false };
        },
        [&] (float sample, int channel, const Shared& shared) RIVETFALL_INLINE_STEP
        {
            // Channels map onto the two cascades by their lowest bit.
            const auto chainIndex = static_cast<size_t> (channel & 1);
            auto& chain = filterChains[chainIndex];

            const auto dry = clampUnit (sample) * shared.gainIn;
            const auto m = shared.mix;

            if (shared.mixOff)
                return clampUnit (dry * shared.gainOut);

            freqRamp.setTargetValue (shared.frequency);
            qRamp.setTargetValue (shared.resonance);
            const auto f = freqRamp.getNextValue();
            const auto resonance = qRamp.getNextValue();

            // The layout alone does not retune: only a move of the smoothed cut-off or
            // resonance does.
            if (std::abs (f - lastFreq) > passfilter::frequencyStep ||
                std::abs (resonance - lastQ) > passfilter::resonanceStep)
            {
                updateFilters (f, resonance, layout);
                lastFreq = f;
                lastQ = resonance;
            }

            if (designPending[chainIndex])
            {
                applyDesign (chain);
                designPending[chainIndex] = false;
            }

            auto v = dry;
            for (auto& stage : chain)
                v = stage.processSample (v);

            const auto wet = passfilter::shape (v);
            return clampUnit (mixPercent (dry, wet, m) * shared.gainOut);
        });
}

extern template class PassFilterModule<PassFilterKind::lowPass>;
extern template class PassFilterModule<PassFilterKind::highPass>;
