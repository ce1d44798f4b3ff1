#pragma once

// What every effect module shares: the settings type, the progress of the followed period, the
// glide towards the range value, decibel gains, the dry/wet mix and the clamps. Each module
// states which period its follow choice selects and which of these forms it uses.

#include "engine/RelaxedAtomic.h"

#include <algorithm>
#include <cmath>
#include <limits>

// A module setting: written by whichever thread changes a parameter, read on the audio thread.
using Setting = RelaxedAtomic<float>;

// The follow choice stored as 0 ("Stutter") or 1 ("Refresh").
using FollowChoice = RelaxedAtomic<int>;

// Which period the follow choice's "Refresh" item selects; "Stutter" selects the other one.
// The sense differs from module to module.
enum class RefreshItemFollows
{
    refreshCycle,
    slice
};

// Positions handed to every module for the current sample.
struct PeriodPositions
{
    int slicePosition = 0;
    int stutterLength = 0;
    int refreshPosition = 0;
    int refreshLength = 0;
};

// The per-sample helpers below run dozens of times per sample; some compilers decline to
// inline them into the larger modules on their own.
#if defined(_MSC_VER)
#define RIVETFALL_ALWAYS_INLINE __forceinline
#else
#define RIVETFALL_ALWAYS_INLINE inline __attribute__ ((always_inline))
#endif

namespace modulesupport
{
constexpr float glideTolerance = 0.001f;
constexpr float mixTolerance = 0.001f;
constexpr float pi = 3.14159265358979f;
constexpr float twoPi = 6.28318530717959f;

// position / length clamped to [0, 1]; 0 for an empty period.
inline float periodProgress (int position, int length) noexcept
{
    if (length <= 0)
        return 0.0f;

    return std::clamp (static_cast<float> (position) / static_cast<float> (length), 0.0f, 1.0f);
}

// True when the module's settings follow the slice rather than the refresh cycle.
inline bool followsSlice (int followMode, RefreshItemFollows sense) noexcept
{
    return (followMode != 0) == (sense == RefreshItemFollows::slice);
}

inline float followedProgress (int followMode, RefreshItemFollows sense, const PeriodPositions& p) noexcept
{
    return followsSlice (followMode, sense) ? periodProgress (p.slicePosition, p.stutterLength)
                                            : periodProgress (p.refreshPosition, p.refreshLength);
}

// The setting glides from its value towards its range value as the progress runs from 0 to 1;
// a range value within the tolerance leaves it constant.
inline float glide (float value, float rangeValue, float progress, float tolerance = glideTolerance) noexcept
{
    if (std::abs (rangeValue - value) < tolerance)
        return value;

    return value + (rangeValue - value) * progress;
}

inline float glide (const Setting& value, const Setting& rangeValue, float progress) noexcept
{
    return glide (value.load(), rangeValue.load(), progress);
}

// A value computed on first use and then reused, for what a sample needs at most once and
// often not at all (the progress of the followed period, which only a glide asks for).
template <typename Compute>
class OnDemand
{
public:
    explicit OnDemand (Compute computeToUse) noexcept : compute (computeToUse) {}

    RIVETFALL_ALWAYS_INLINE float operator()() noexcept
    {
        if (! known)
        {
            value = compute();
            known = true;
        }
        return value;
    }

private:
    Compute compute;
    float value = 0.0f;
    bool known = false;
};

// The glide with the progress computed only when the setting actually glides; the result is
// the same as with the progress computed beforehand.
template <typename Compute>
RIVETFALL_ALWAYS_INLINE float glide (const Setting& value, const Setting& rangeValue,
                                     OnDemand<Compute>& progress) noexcept
{
    const auto v = value.load();
    const auto r = rangeValue.load();

    if (std::abs (r - v) < glideTolerance)
        return v;

    return v + (r - v) * progress();
}

// The progress of a module's followed period for one sample, computed on demand.
inline auto progressOnDemand (int followMode, RefreshItemFollows sense, const PeriodPositions& positions) noexcept
{
    return OnDemand ([followMode, sense, positions] { return followedProgress (followMode, sense, positions); });
}

// Decibels to a linear gain, with -100 dB and below as silence.
inline float dbToGain (float decibels) noexcept
{
    return decibels > -100.0f ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
}

// The last result of a function of one value, kept while the value repeats: a setting that
// does not glide costs one comparison per sample instead of a power or a logarithm.
template <float (*function) (float)>
class Remembered
{
public:
    float operator() (float input) noexcept
    {
        if (input != lastInput) // NaN never matches, so it is always recomputed
        {
            lastInput = input;
            lastOutput = function (input);
        }
        return lastOutput;
    }

    void forget() noexcept { lastInput = std::numeric_limits<float>::quiet_NaN(); }

private:
    float lastInput = std::numeric_limits<float>::quiet_NaN();
    float lastOutput = 0.0f;
};

// dbToGain, remembered.
using GainCache = Remembered<dbToGain>;

inline float clampUnit (float x) noexcept
{
    return std::clamp (x, -1.0f, 1.0f);
}

// dry + (mix / 100) * (wet - dry), mix in percent.
inline float mixPercent (float dry, float wet, float mix) noexcept
{
    return dry + (mix / 100.0f) * (wet - dry);
}

inline bool isMixOff (float mix) noexcept
{
    return std::abs (mix) < mixTolerance;
}

// tanh of a float, correctly rounded: e^2x in double precision leaves the quotient dozens of
// bits to spare, and it costs a third of the C library's float tanh, which the shapers and
// feedback loops would otherwise call on every sample. Below 2^-12 tanh x differs from x by
// less than half a unit in the last place, and from 9.5 up it rounds to +-1. NaN passes
// through.
inline float tanh (float x) noexcept
{
    const auto magnitude = std::abs (static_cast<double> (x));

    if (! (magnitude >= 0x1p-12))
        return x;

    if (magnitude > 9.5)
        return x > 0.0f ? 1.0f : -1.0f;

    const auto e = std::exp (2.0 * static_cast<double> (x));
    return static_cast<float> ((e - 1.0) / (e + 1.0));
}

// +1 above zero, -1 otherwise.
inline float signOf (float x) noexcept
{
    return x > 0.0f ? 1.0f : -1.0f;
}
} // namespace modulesupport
