#include "engine/IirStage.h"

#include <cmath>
#include <complex>

namespace
{
float inverseOf (float a0) noexcept
{
    return a0 != 0.0f ? 1.0f / a0 : 0.0f;
}
} // namespace

void IirStage::setCoefficients (const std::array<float, 4>& c) noexcept
{
    const auto a0Inverse = inverseOf (c[2]);
    b0 = c[0] * a0Inverse;
    b1 = c[1] * a0Inverse;
    b2 = 0.0f;
    a1 = c[3] * a0Inverse;
    a2 = 0.0f;

    // A change of order starts from a clear state, as the framework's filter does.
    if (order != 1)
        reset();

    order = 1;
}

void IirStage::setCoefficients (const std::array<float, 6>& c) noexcept
{
    const auto a0Inverse = inverseOf (c[3]);
    b0 = c[0] * a0Inverse;
    b1 = c[1] * a0Inverse;
    b2 = c[2] * a0Inverse;
    a1 = c[4] * a0Inverse;
    a2 = c[5] * a0Inverse;

    if (order != 2)
        reset();

    order = 2;
}

double IirStage::getMagnitudeForFrequency (double frequency, double sampleRate) const noexcept
{
    const auto w = 2.0 * 3.141592653589793 * frequency / sampleRate;
    const auto z1 = std::polar (1.0, -w);
    const auto z2 = z1 * z1;

    const auto numerator = static_cast<double> (b0) + static_cast<double> (b1) * z1 + static_cast<double> (b2) * z2;
    const auto denominator = 1.0 + static_cast<double> (a1) * z1 + static_cast<double> (a2) * z2;
    return std::abs (numerator / denominator);
}
