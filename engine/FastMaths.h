#pragma once

// Two sets of the elementary functions the modules' per-sample steps call, with the same names:
// ExactMaths, the maths library's (tanh correctly rounded), and FastMaths, short polynomial forms
// worked in double precision and rounded once, inlined, without the library's calls and special
// cases. A module that uses the faster forms runs the same step with either set, so that a check
// can bound the difference each makes to the module's output (the faster maths bound test).

#include "engine/ModuleSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace fastmaths
{
inline float fromBits (std::uint32_t bits) noexcept
{
    float x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}

inline std::uint32_t toBits (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

// The nearest integer (ties to even), by adding and taking away 1.5 x 2^52: exact for values far
// below that, and free of the library call that rounding takes on processors without rounding
// instructions.
RIVETFALL_ALWAYS_INLINE double nearestInteger (double t) noexcept
{
    constexpr double shifter = 6755399441055744.0;
    return (t + shifter) - shifter;
}

// 2^t for t from -126 to 127 (limited to them): 2^n by the exponent field and 2^f, |f| <= 1/2, by
// its Taylor series to the tenth power (remainder below 3e-13). The exponent arrives in double
// precision, so that a product that formed it (x log2 10) loses nothing before it is split.
RIVETFALL_ALWAYS_INLINE double exp2Double (double t) noexcept
{
    t = std::min (std::max (t, -126.0), 127.0);
    const auto n = nearestInteger (t);
    const auto f = t - n;

    // Estrin's scheme: the pairs are independent, so the processor works on them side by side.
    const auto f2 = f * f;
    const auto f4 = f2 * f2;
    const auto p01 = 1.0 + 0.69314718055994531 * f;
    const auto p23 = 0.24022650695910071 + 0.055504108664821580 * f;
    const auto p45 = 0.0096181291076284772 + 0.0013333558146428443 * f;
    const auto p67 = 0.00015403530393381609 + 0.000015252733804059841 * f;
    const auto p89 = 1.3215486790144307e-6 + 1.0178086009239699e-7 * f;
    constexpr auto p10 = 7.0549116208011233e-9;
    const auto p = (p01 + f2 * p23) + f4 * ((p45 + f2 * p67) + f4 * (p89 + f2 * p10));

    const auto bits = static_cast<std::uint64_t> (static_cast<std::int64_t> (n) + 1023) << 52;
    double twoToN;
    std::memcpy (&twoToN, &bits, sizeof (twoToN));
    return p * twoToN;
}

// log2 x for a positive, normal x: the exponent, and log2 m for the mantissa m taken into
// [sqrt(1/2), sqrt(2)), through s = (m - 1) / (m + 1) and ln m = 2 (s + s^3/3 + ... + s^13/13),
// whose remainder is below 3e-12 there.
RIVETFALL_ALWAYS_INLINE double log2Double (float x) noexcept
{
    // The mantissa, moved into [sqrt(1/2), sqrt(2)) by carrying its top half into the exponent.
    const auto bits = toBits (x) - 0x3f3504f3u;
    const auto exponent = static_cast<double> (static_cast<std::int32_t> (bits) >> 23);
    const auto m = static_cast<double> (fromBits ((bits & 0x007fffffu) + 0x3f3504f3u));

    const auto s = (m - 1.0) / (m + 1.0);
    const auto s2 = s * s;
    const auto s4 = s2 * s2;
    const auto p = (1.0 + s2 * (1.0 / 3.0)) +
                   s4 * ((1.0 / 5.0 + s2 * (1.0 / 7.0)) + s4 * ((1.0 / 9.0 + s2 * (1.0 / 11.0)) + s4 * (1.0 / 13.0)));

    constexpr double twoOverLn2 = 2.8853900817779268;
    return exponent + s * p * twoOverLn2;
}

RIVETFALL_ALWAYS_INLINE float exp2 (double t) noexcept
{
    return static_cast<float> (exp2Double (t));
}

RIVETFALL_ALWAYS_INLINE float log2 (float x) noexcept
{
    return static_cast<float> (log2Double (x));
}

RIVETFALL_ALWAYS_INLINE float exp (float x) noexcept
{
    return exp2 (static_cast<double> (x) * 1.4426950408889634);
}

RIVETFALL_ALWAYS_INLINE float log10 (float x) noexcept
{
    return static_cast<float> (log2Double (x) * 0.30102999566398120);
}

// 10^x.
RIVETFALL_ALWAYS_INLINE float pow10 (float x) noexcept
{
    return exp2 (static_cast<double> (x) * 3.3219280948873623);
}

// sin x for |x| up to a few turns: x less the nearest multiple of pi/2, then the sine or cosine
// Taylor polynomial of that quarter (|r| <= pi/4; remainders below 4e-14).
RIVETFALL_ALWAYS_INLINE float sin (float x) noexcept
{
    const auto q = nearestInteger (static_cast<double> (x) * 0.63661977236758134);
    const auto r = static_cast<double> (x) - q * 1.5707963267948966;
    const auto r2 = r * r;
    const auto r4 = r2 * r2;

    const auto sine = r * ((1.0 - r2 * (1.0 / 6.0)) +
                           r4 * ((1.0 / 120.0 - r2 * (1.0 / 5040.0)) +
                                 r4 * ((1.0 / 362880.0 - r2 * (1.0 / 39916800.0)) + r4 * (1.0 / 6227020800.0))));
    const auto cosine =
        (1.0 - r2 * 0.5) + r4 * ((1.0 / 24.0 - r2 * (1.0 / 720.0)) +
                                 r4 * ((1.0 / 40320.0 - r2 * (1.0 / 3628800.0)) + r4 * (1.0 / 479001600.0)));

    const auto quadrant = static_cast<std::int64_t> (q) & 3;
    const auto value = (quadrant & 1) != 0 ? cosine : sine;
    return static_cast<float> ((quadrant & 2) != 0 ? -value : value);
}

// asin x for x in [0, 1]: the odd polynomial up to 1/2, and pi/2 - 2 asin sqrt((1 - x) / 2)
// above; in single precision, within two units in the last place.
RIVETFALL_ALWAYS_INLINE float asin (float x) noexcept
{
    const auto high = x > 0.5f;
    const auto z = high ? 0.5f * (1.0f - x) : x * x;
    const auto a = high ? std::sqrt (z) : x;

    auto p = 4.2163199048e-2f;
    p = p * z + 2.4181311049e-2f;
    p = p * z + 4.5470025998e-2f;
    p = p * z + 7.4953002686e-2f;
    p = p * z + 1.6666752422e-1f;
    const auto t = a + a * z * p;

    return high ? 1.5707963267948966f - 2.0f * t : t;
}

// tanh x = 1 - 2 / (e^2|x| + 1) with the sign of x, worked in double precision and rounded once:
// as close to the exact value as the maths library's float tanh. Below 2^-12 tanh x is x to float
// precision, and NaN passes through.
RIVETFALL_ALWAYS_INLINE float tanh (float x) noexcept
{
    const auto magnitude = std::abs (x);
    if (! (magnitude >= 0x1p-12f))
        return x;

    const auto e = exp2Double (static_cast<double> (magnitude) * 2.8853900817779268); // e^2|x|
    const auto t = static_cast<float> (1.0 - 2.0 / (e + 1.0));
    return x < 0.0f ? -t : t;
}
} // namespace fastmaths

// The maths library's functions: what the modules' per-sample steps computed before the faster
// forms, and still compute wherever a module does not take them.
struct ExactMaths
{
    static constexpr bool isExact = true;

    static float tanh (float x) noexcept { return modulesupport::tanh (x); }
    static float sin (float x) noexcept { return std::sin (x); }
    static float exp (float x) noexcept { return std::exp (x); }
    static float log10 (float x) noexcept { return std::log10 (x); }
    static float pow10 (float x) noexcept { return std::pow (10.0f, x); }
    static float asin (float x) noexcept { return std::asin (x); }
};

struct FastMaths
{
    static constexpr bool isExact = false;

    static float tanh (float x) noexcept { return fastmaths::tanh (x); }
    static float sin (float x) noexcept { return fastmaths::sin (x); }
    static float exp (float x) noexcept { return fastmaths::exp (x); }
    static float log10 (float x) noexcept { return fastmaths::log10 (x); }
    static float pow10 (float x) noexcept { return fastmaths::pow10 (x); }
    static float asin (float x) noexcept { return fastmaths::asin (x); }
};

// What the modules' processing takes: the faster forms, or, in a build made with
// RIVETFALL_EXACT_MATHS (to compare renders with those of the exact computation), the exact ones.
#if RIVETFALL_EXACT_MATHS
using ProcessingMaths = ExactMaths;
#else
using ProcessingMaths = FastMaths;
#endif

namespace modulesupport
{
// Decibels to a linear gain by the given maths, with -100 dB and below as silence: dbToGain
// with ExactMaths.
template <typename Maths>
RIVETFALL_ALWAYS_INLINE float dbToGainWith (float decibels) noexcept
{
    return decibels > -100.0f ? Maths::pow10 (decibels * 0.05f) : 0.0f;
}

// A decibel setting's gain, kept while the decibels repeat: a setting that does not glide costs
// one comparison per sample instead of a power. gain<Maths> works it out by the given maths; the
// call operator, for gains read once per block, exactly.
class GainCache
{
public:
    template <typename Maths>
    RIVETFALL_ALWAYS_INLINE float gain (float decibels) noexcept
    {
        return last (decibels, [] (float x) { return dbToGainWith<Maths> (x); });
    }

    float operator() (float decibels) noexcept { return gain<ExactMaths> (decibels); }

    // gain<Maths> as a function of the decibels alone, for frameLevels.
    template <typename Maths>
    RIVETFALL_ALWAYS_INLINE auto by() noexcept
    {
        return [this] (float decibels) RIVETFALL_INLINE_STEP { return gain<Maths> (decibels); };
    }

    void forget() noexcept { last.forget(); }

private:
    LastResult last;
};
} // namespace modulesupport
