#pragma once

#include "engine/IirStage.h"

#include <array>
#include <limits>

// One filter stage for the two processed channels, both tuned by the same coefficient set.
class PairedIirStage
{
public:
    void setCoefficients (const std::array<float, 6>& coefficients) noexcept
    {
        const auto design = IirStage::Normalised::of (coefficients);
        for (auto& stage : stages)
            stage.setCoefficients (design);
    }

    // channel must be 0 or 1.
    float processSample (int channel, float x) noexcept
    {
        return stages[static_cast<size_t> (channel)].processSample (x);
    }

    void reset() noexcept
    {
        for (auto& stage : stages)
            stage.reset();
    }

private:
    std::array<IirStage, 2> stages;
};

// Remembers the value a coefficient set was last built from. A setting that has not moved
// since the last sample would rebuild exactly the same coefficients, so the rebuild is skipped.
class RetuneGuard
{
public:
    // True (and remembered) when the coefficients must be rebuilt for this value.
    bool needsRetune (float value) noexcept
    {
        if (value == tunedFor)
            return false;

        tunedFor = value;
        return true;
    }

    // The next value retunes whatever it is (after a new sample rate, or a cleared filter).
    void forget() noexcept { tunedFor = std::numeric_limits<float>::quiet_NaN(); }

private:
    float tunedFor = std::numeric_limits<float>::quiet_NaN();
};
