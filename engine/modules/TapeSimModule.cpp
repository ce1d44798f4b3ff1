/*
 * Runs a tape model on each channel: the input gain, a 35 Hz high-pass and 15 kHz low-pass, a tanh
 * drive that grows with wow plus flutter, a short interpolated delay swung by wow and flutter
 * sines, and a sine-shaped hiss, all mixed back with the dry input. The frame step advances the
 * shared wow and flutter phases once per frame, and only when channel 0 is in the block; it then
 * computes one wobble delay that both channels read. The sample step runs each channel's own
 * filters, line and hiss phase. When reserve runs before prepare, the line sizing in prepare needs
 * no new allocation.
 */
#include "engine/modules/TapeSimModule.h"

using namespace modulesupport;

void TapeSimModule::WobbleLine::reserve (int maximumDelay)
{
    // Reserves the same size that prepare assigns, so the assign there fits within the capacity
    // already held.
    buffer.reserve ((size_t) std::max (4, maximumDelay + 1));
}

void TapeSimModule::WobbleLine::prepare (int maximumDelay)
{
    size = std::max (4, maximumDelay + 1);
    buffer.assign ((size_t) size, 0.0f);
    reset();
}

void TapeSimModule::WobbleLine::reset() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    newest = 0;
}

float TapeSimModule::WobbleLine::pushThenRead (float sample, float delay) noexcept
{
    buffer[(size_t) newest] = sample;

    // The test is false for NaN as well as for negatives, so both keep the previous whole part and
    // fraction.
    if (delay >= 0.0f)
    {
        // The clamp stops at size - 1, the oldest slot. For example, a delay of 13.4 gives a whole
        // part of 13 and a fraction of 0.4.
        const auto limited = std::clamp (delay, 0.0f, static_cast<float> (size - 1));
        delayWhole = static_cast<int> (limited); // not negative, so this is the floor
        delayFraction = limited - static_cast<float> (delayWhole);
    }

    // Both indexes stay below twice the size, so one subtraction wraps them.
    auto index1 = newest + delayWhole;
    auto index2 = index1 + 1;
    // Trace with size 4, newest 3 and delay 1.5: the indexes are 4 and 5, which wrap to 0 and 1.
    // Older samples sit at higher indexes because newest steps down.
    if (index2 >= size)
    {
        index1 = index1 >= size ? index1 - size : index1;
        index2 -= size;
    }

    const auto value1 = buffer[(size_t) index1];
    const auto value2 = buffer[(size_t) index2];

    // Stepping down after the read makes the next write land one slot below, so the sample just
    // stored becomes one sample older.
    newest = newest > 0 ? newest - 1 : size - 1;

    return value1 + delayFraction * (value2 - value1);
}

// The longest wobble delay, in samples, at a sample rate.
static int maximumWobbleDelay (double sampleRate) noexcept
{
    // Ten milliseconds of samples plus one: 481 at 48 kHz, one more than the 480-sample ceiling
    // that wobbleDelay clamps to.
    return static_cast<int> (sampleRate * 0.01) + 1;
}

void TapeSimModule::reserve (const juce::dsp::ProcessSpec& processSpec)
{
    for (auto& line : delayLines)
        line.reserve (maximumWobbleDelay (processSpec.sampleRate));
}

void TapeSimModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    // Cycles per sample; for example, 15 / 48000 = 0.0003125.
    wowIncrement = 0.5f / sampleRate;
    flutterIncrement = 15.0f / sampleRate;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        delayLines[(size_t) ch].prepare (maximumWobbleDelay (processSpec.sampleRate));
        lowPass[(size_t) ch].reset();
        highPass[(size_t) ch].reset();
    }

    updateFilters();
    reset();
}

void TapeSimModule::reset() noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        delayLines[(size_t) ch].reset();
        lowPass[(size_t) ch].reset();
        highPass[(size_t) ch].reset();
        hissPhase[(size_t) ch] = 0.0f;
    }

    wowPhase = 0.0f;
    flutterPhase = 0.0f;
    // NaN compares unequal to any phase, so the next wobbleDelay call recomputes instead of
    // returning a delay made at another rate.
    lastWobble.wowPhase = std::numeric_limits<float>::quiet_NaN(); // the delay depends on the sample rate
}

void TapeSimModule::updateFilters() noexcept
{
    // A zero or negative rate leaves the filters with their previous coefficients.
    if (sampleRate <= 0.0f)
        return;

    using Coefficients = juce::dsp::IIR::ArrayCoefficients<float>;

    // Below 33.3 kHz the low-pass sits at 0.45 of the sample rate instead of 15 kHz.
    const auto highPassCoefficients =
        Coefficients::makeHighPass (sampleRate, designFrequency (35.0f, sampleRate), 0.707f);
    const auto lowPassCoefficients =
        Coefficients::makeLowPass (sampleRate, designFrequency (15000.0f, sampleRate), 0.707f);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        highPass[(size_t) ch].setCoefficients (highPassCoefficients);
        lowPass[(size_t) ch].setCoefficients (lowPassCoefficients);
    }
}

template <typename Maths>
float TapeSimModule::wobbleDelay (float w, float f) noexcept
{
    // Both channels of a frame pass the same phases and amounts, so the second call returns the
    // cached delay.
    if (wowPhase == lastWobble.wowPhase && flutterPhase == lastWobble.flutterPhase && w == lastWobble.wowPercent &&
        f == lastWobble.flutterPercent)
        return lastWobble.delay;

    const auto wowAmount = w * 0.01f;
    // Amounts below 0.001, that is settings under 0.1 percent, add nothing and skip the sine.
    const auto wowTerm = wowAmount < 0.001f ? 0.0f : wowAmount * std::sin (twoPi * wowPhase);

    const auto flutterAmount = f * 0.01f;
    auto flutterTerm = 0.0f;
    if (flutterAmount >= 0.001f)
    {
        const auto theta = twoPi * flutterPhase;
        // Flutter is a 15 Hz sine plus its third and seventh harmonics, halved so the term stays
        // within 0.7 of the amount.
        flutterTerm =
            flutterAmount * (0.3f * std::sin (3.0f * theta) + std::sin (theta) + 0.1f * std::sin (7.0f * theta)) * 0.5f;
    }

    // Around one sample of delay, swinging up to 1 ms either way.
    lastWobble = { wowPhase, flutterPhase, w, f,
                   std::clamp ((flutterTerm + wowTerm) * 0.01f * sampleRate * 0.1f + 1.0f, 0.1f, sampleRate * 0.01f) };
    // Trace at 48 kHz: wow 25 at phase 0.25 gives a wow term of 0.25, and flutter at phase 0 gives
    // 0. The delay is then 0.25 · 0.01 · 48000 · 0.1 + 1 = 13 samples. The lower clamp of 0.1
    // stops the swing short of zero.
    return lastWobble.delay;
}

template <typename Maths>
void TapeSimModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide inputs (input, inputRange), mixes (mix, mixRange), outputs (output, outputRange), wows (wow, wowRange),
        flutters (flutter, flutterRange);

    // The wow and flutter phases move once per frame, with channel 0: a block without it leaves
    // them still.
    const auto movesPhases = block.firstChannel == 0 && block.numChannels > 0;

    // What both channels of a frame share: the gains, the mix, the wobble settings and delay.
    struct Shared : FrameLevels
    {
        // wow sets the hiss, drive sets the saturation, and delay sets the wobble line.
        float wow, drive, delay;
    };

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto progress = frame.progress (slice);
            const auto levels = frameLevels (progress, inputs, mixes, outputs, inputGain, outputGain.by<Maths>());

            // At mix 0 the delay line is not fed and no phase moves.
            if (levels.mixOff)
                return Shared { levels, 0.0f, 0.0f, 0.0f };

            const auto w = wows.at (progress);
            const auto f = flutters.at (progress);

            if (movesPhases)
            {
                wowPhase += wowIncrement;
                // A single subtraction wraps the phase because each increment is far below one
                // cycle.
                if (wowPhase >= 1.0f)
                    wowPhase -= 1.0f;

                flutterPhase += flutterIncrement;
                if (flutterPhase >= 1.0f)
                    flutterPhase -= 1.0f;
            }

            // drive is (wow + flutter) / 200, so 25 and 25 give 0.25. The delay is taken after the
            // phases move, so it uses the advanced phases.
            return Shared { levels, w, (w + f) * 0.005f, wobbleDelay<Maths> (w, f) };
        },
        [&] (float sample, int channel, const Shared& shared) RIVETFALL_INLINE_STEP
        {
            // Channels beyond the two per-channel states pass through untouched, without gain.
            if (channel < 0 || channel >= numChannels)
                return sample;

            const auto ch = (size_t) channel;
            const auto in = shared.gainIn * clampUnit (sample);

            if (shared.mixOff)
                return clampUnit (in * shared.gainOut);

            // The signal is band-limited before the drive, so the saturation sees only the 35 Hz
            // to 15 kHz band.
            auto t = lowPass[ch].processSample (highPass[ch].processSample (in));

            // More wobble drives the tape harder; the divisor keeps the peak level in check.
            const auto u = shared.drive;
            // A drive of 0.25 gives tanh(1.75 · t) / 1.125, a small-signal gain of about 1.56.
            // Below 0.001 the band-limited signal passes as is.
            if (u >= 0.001f)
                t = Maths::tanh ((3.0f * u + 1.0f) * t) / (0.5f * u + 1.0f);

            // Each channel's line is fed on every sample while mix is on, so its history stays
            // continuous across frames.
            const auto delayed = delayLines[ch].pushThenRead (t, shared.delay);

            auto hiss = 0.0f;
            const auto w = shared.wow;
            const auto h = w * 0.005f;
            // Hiss follows wow alone. Wow 25 gives h = 0.125, a phase step of 0.0125 cycles (an
            // 80-sample period), and a peak of 0.0125 before the noise factor.
            if (h >= 0.001f)
            {
                hissPhase[ch] += h * 0.1f;
                if (hissPhase[ch] >= 1.0f)
                    hissPhase[ch] -= 1.0f;

                // The noise is drawn per channel, so the two channels' hiss differs even though
                // they share one sine.
                hiss = hissSine (hissPhase[ch], [] (float cycles) { return Maths::sin (twoPi * cycles); }) *
                       hissNoise.nextBipolar() * h * 0.1f;
            }

            // The output gain applies to the wet part only.
            return clampUnit (in + (shared.gainOut * (delayed + hiss) - in) * shared.mix * 0.01f);
        });
}

void TapeSimModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void TapeSimModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
