/*
 * Saturates samples between two shelf filters. Once per frame, `run` works out the glided mix,
 * drive and warmth; while the mix is up it retunes the shelves and rebuilds the cached `Shaping`
 * whenever drive or warmth change. Each sample on channels 0 and 1 then goes through the input
 * gain, the low shelf, `shape`, the high shelf and the DC step, and is blended with the raw input.
 * The level envelope and the DC memory are kept per channel across calls. `process` and
 * `processExactly` differ only in the maths type passed to `run`.
 */
#include "engine/modules/SaturateModule.h"

using namespace modulesupport;
using Coefficients = juce::dsp::IIR::ArrayCoefficients<float>;

namespace
{
// Puts |w| through a curve and keeps its sign.
template <typename Curve>
float withSign (float w, Curve curve) noexcept
{
    return signOf (w) * curve (std::abs (w));
}
} // namespace

void SaturateModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    reset();
}

void SaturateModule::reset() noexcept
{
    lowShelf.reset();
    highShelf.reset();
    dcPrevious = {};
    envelope = {};
    // Forgetting the last tuning lets the call below tune the shelves for the current rate even
    // when the warmth has not moved.
    tuning.forget();
    updateToneFilters (warmth);
}

void SaturateModule::updateToneFilters (float warmthPercent) noexcept
{
    const auto u = std::clamp (warmthPercent, 0.0f, 100.0f) * 0.01f;

    if (tuning.needsRetune (u))
        tuneShelves (u);
}

void SaturateModule::tuneShelves (float u) noexcept
{
    const auto rate = static_cast<double> (sampleRate);
    // For example, u = 0.5 gives a low shelf at 350 Hz with +1 dB and a high shelf at 2500 Hz with
    // 0 dB; across u = 0..1 the high shelf goes from -0.75 to +0.75 dB.
    lowShelf.setCoefficients (Coefficients::makeLowShelf (rate, designFrequency (200.0f + 300.0f * u, sampleRate),
                                                          0.707f, dbToGain (2.0f * u)));
    highShelf.setCoefficients (Coefficients::makeHighShelf (rate, designFrequency (3000.0f - 1000.0f * u, sampleRate),
                                                            0.707f, dbToGain ((u - 0.5f) * 1.5f)));
}

// Each initializer reads members declared before it, so the declaration order must stay. Drive 100
// gives d = 1, h = 0.5, threshold 0.6, compression 2.5, knee 0.6 and kneeSpan 0.4.
SaturateModule::Shaping::Shaping (float drivePercent, float warmthPercent) noexcept
    : d (std::clamp (drivePercent, 0.0f, 100.0f) * 0.01f), h (0.5f * d), threshold (0.7f - 0.2f * h),
      compression (3.0f * h + 1.0f), a (std::clamp (warmthPercent, 0.0f, 100.0f) * 0.01f), squareWeight (0.05f * a),
      quarticWeight (0.02f * a), knee (0.8f - 0.2f * d), kneeSpan (1.0f - knee),
      makeUp ((1.0f + 0.5f * d + 0.3f * a) * std::pow (10.0f, 0.15f))
{
}

template <typename Maths>
float SaturateModule::shape (float w, const Shaping& s, int channel) noexcept
{
    auto& level = envelope[static_cast<size_t> (channel)];
    // A one-pole follower of |w| that moves 0.1% of the way per sample, so the drive eases off
    // only after sustained loudness.
    level = level * 0.999f + std::abs (w) * 0.001f;

    // The drive eases off as the signal gets louder.
    const auto k = std::clamp (1.0f - 0.3f * level, 0.1f, 1.0f) * s.d;

    if (k >= 0.001f)
    {
        // Shapes the series c - c³/3 + c⁵/5 with tanh, then crossfades from the dry w by k.
        const auto c = (4.0f * k + 1.0f) * w;
        const auto c3 = c * c * c;
        const auto curve = Maths::tanh (0.8f * (c - c3 / 3.0f + c3 * c * c / 5.0f)) / (1.5f * k + 1.0f);
        w = w + k * (curve - w);
    }

    // Peaks above the threshold are compressed.
    if (s.h >= 0.001f && std::abs (w) > s.threshold)
        w = withSign (w, [&s] (float a) { return (a - s.threshold) / s.compression + s.threshold; });

    // Even-order colour.
    if (s.a >= 0.01f)
    {
        const auto w2 = w * w;
        w = w + s.squareWeight * w2 * signOf (w) + s.quarticWeight * w2 * w2 * signOf (w);
    }

    // Soft knee towards full scale.
    if (std::abs (w) >= s.knee)
        w = withSign (w, [&s] (float m) { return Maths::tanh ((m - s.knee) / s.kneeSpan) * s.kneeSpan + s.knee; });

    return w;
}

template <typename Maths>
void SaturateModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide mixes (mix, mixRange), drives (drive, driveRange), warmths (warmth, warmthRange);
    const auto gainIn = inputGains (input);
    const auto gainOut = outputGains (output);

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto progress = frame.progress (slice);
            const auto m = mixes.at (progress);

            // The tone filters and the shaping follow their glides while the mix is up.
            if (! isMixOff (m))
            {
                const auto dr = drives.at (progress);
                const auto wm = warmths.at (progress);
                updateToneFilters (wm);

                // A NaN never compares equal, so a NaN setting rebuilds the shaping on every
                // frame.
                if (! (dr == shapingDrive && wm == shapingWarmth))
                {
                    shaping = Shaping (dr, wm);
                    shapingDrive = dr;
                    shapingWarmth = wm;
                }
            }

            return m;
        },
        [&] (float sample, int channel, float m) RIVETFALL_INLINE_STEP
        {
            // The filters, envelope and DC memory hold only two channels, so any other channel
            // passes through untouched.
            if (channel != 0 && channel != 1)
                return sample;

            if (isMixOff (m))
                return sample;

            const auto shaped = shape<Maths> (lowShelf.processSample (channel, gainIn * sample), shaping, channel);
            const auto e = highShelf.processSample (channel, shaped);

            // DC step: e[n] - 0.995 e[n-1].
            auto& previous = dcPrevious[static_cast<size_t> (channel)];
            const auto o = e - previous;
            previous = 0.995f * e;

            const auto wetShare = m * 0.01f;
            // The output gain and make-up scale only the wet part. At m = 50, half of the wet path
            // is added to half of the raw sample.
            return gainOut * shaping.makeUp * o * wetShare + (1.0f - wetShare) * sample;
        });
}

void SaturateModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void SaturateModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
