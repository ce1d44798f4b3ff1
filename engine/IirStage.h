#pragma once

#include <array>

// One first- or second-order IIR section in transposed direct form II, with its coefficients
// held inline. Coefficients come from the framework's array makers
// (juce::dsp::IIR::ArrayCoefficients), which allocate nothing, so a stage can be retuned on
// the audio thread. Processing matches the framework's own IIR filter sample for sample.
class IirStage
{
public:
    // A design divided through by its a0, with its order: what a stage runs on. Several stages
    // tuned alike share one normalisation.
    struct Normalised
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        int order = 1;

        // b0, b1, a0, a1 as the first-order array makers return them.
        static Normalised of (const std::array<float, 4>& firstOrder) noexcept;

        // b0, b1, b2, a0, a1, a2 as the second-order array makers return them.
        static Normalised of (const std::array<float, 6>& secondOrder) noexcept;
    };

    // A change of order starts from a clear state, as the framework's filter does.
    void setCoefficients (const Normalised& design) noexcept
    {
        b0 = design.b0;
        b1 = design.b1;
        b2 = design.b2;
        a1 = design.a1;
        a2 = design.a2;

        if (order != design.order)
            reset();

        order = design.order;
    }

    // b0, b1, a0, a1 as the first-order array makers return them.
    void setCoefficients (const std::array<float, 4>& firstOrder) noexcept;

    // b0, b1, b2, a0, a1, a2 as the second-order array makers return them.
    void setCoefficients (const std::array<float, 6>& secondOrder) noexcept;

    float processSample (float x) noexcept
    {
        const auto out = b0 * x + s1;

        if (order == 2)
        {
            s1 = b1 * x - a1 * out + s2;
            s2 = b2 * x - a2 * out;
        }
        else
        {
            s1 = b1 * x - a1 * out;
        }

        return out;
    }

    void reset() noexcept { s1 = s2 = 0.0f; }

    int getOrder() const noexcept { return order; }

    // Magnitude of the response at a frequency, for checks against the analytic filter.
    double getMagnitudeForFrequency (double frequency, double sampleRate) const noexcept;

private:
    // Normalised by a0; until set, the stage passes its input through.
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;
    int order = 1;
};
