/*
 * Divides designs through by a0 into the form a stage runs and evaluates a stage's response
 * magnitude. First-order designs get zero b2 and a2, so one formula serves both orders.
 */
#include "engine/IirStage.h"

#include <cmath>
#include <complex>

namespace
{
float inverseOf (float a0) noexcept
{
    // A zero a0 zeroes every coefficient instead of dividing by zero, so the stage goes silent
    // once its state drains.
    return a0 != 0.0f ? 1.0f / a0 : 0.0f;
}
} // namespace

IirStage::Normalised IirStage::Normalised::of (const std::array<float, 4>& c) noexcept
{
    const auto a0Inverse = inverseOf (c[2]);
    return { c[0] * a0Inverse, c[1] * a0Inverse, 0.0f, c[3] * a0Inverse, 0.0f, 1 };
}

IirStage::Normalised IirStage::Normalised::of (const std::array<float, 6>& c) noexcept
{
    const auto a0Inverse = inverseOf (c[3]);
    return { c[0] * a0Inverse, c[1] * a0Inverse, c[2] * a0Inverse, c[4] * a0Inverse, c[5] * a0Inverse, 2 };
}

void IirStage::setCoefficients (const std::array<float, 4>& c) noexcept
{
    setCoefficients (Normalised::of (c));
}

void IirStage::setCoefficients (const std::array<float, 6>& c) noexcept
{
    setCoefficients (Normalised::of (c));
}

double IirStage::getMagnitudeForFrequency (double frequency, double sampleRate) const noexcept
{
    const auto w = 2.0 * 3.141592653589793 * frequency / sampleRate;
    const auto z1 = std::polar (1.0, -w);
    const auto z2 = z1 * z1;

    // H = (b0 + b1 z1 + b2 z2) / (1 + a1 z1 + a2 z2) with z1 = e^-jw; at 0 Hz that is |b0 + b1 +
    // b2| / |1 + a1 + a2|.
    const auto numerator = static_cast<double> (b0) + static_cast<double> (b1) * z1 + static_cast<double> (b2) * z2;
    const auto denominator = 1.0 + static_cast<double> (a1) * z1 + static_cast<double> (a2) * z2;
    return std::abs (numerator / denominator);
}
