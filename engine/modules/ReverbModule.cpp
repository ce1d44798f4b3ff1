#include "engine/modules/ReverbModule.h"

using namespace modulesupport;

namespace
{
constexpr float tuningRate = 44100.0f;

// Lengths in samples at 44.1 kHz; the right side is the left one plus 23.
constexpr std::array<int, 8> combTunings { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr std::array<int, 4> allpassTunings { 556, 441, 341, 225 };
constexpr int stereoSpread = 23;

// Denormal values would slow the network down long after the input fell silent.
float flush (float x) noexcept
{
    return std::abs (x) < 1.0e-37f ? 0.0f : x;
}

// The next slot of a ring; the index always lies inside the ring, so this wraps like a modulo
// without the division.
int advance (int index, int size) noexcept
{
    return index + 1 < size ? index + 1 : 0;
}

int scaledLength (float scale, int tuning, int capacity) noexcept
{
    // Limited in float first, so no rate can overflow the conversion.
    const auto length = std::max (1.0f, std::min (scale * static_cast<float> (tuning), static_cast<float> (capacity)));
    return static_cast<int> (length);
}
} // namespace

float ReverbComb::process (float input) noexcept
{
    const auto out = flush (buffer[(size_t) index]);
    filterStore = flush (out * damp2 + filterStore * damp1);
    buffer[(size_t) index] = filterStore * feedback + input;
    index = advance (index, size);
    return out;
}

float ReverbAllpass::process (float input) noexcept
{
    const auto delayed = flush (buffer[(size_t) index]);
    buffer[(size_t) index] = delayed * feedback + input;
    index = advance (index, size);
    return delayed - input;
}

void PreDelayLine::setLength (int samples) noexcept
{
    size = samples < 1 ? 1 : std::min (samples, longest);
}

float PreDelayLine::process (float input) noexcept
{
    auto readIndex = index - size;
    if (readIndex < 0)
        readIndex += capacity;

    const auto delayed = size > 1 ? buffer[(size_t) readIndex] : input;

    // Written at every length, so a length that grows later reads the real history.
    buffer[(size_t) index] = input;
    index = advance (index, capacity);
    return delayed;
}

void PreDelayLine::clear() noexcept
{
    buffer.fill (0.0f);
    index = 0;
}

//==============================================================================
ReverbModule::ReverbModule()
{
    // Valid lengths from the start: a call before the preparation must not wrap by zero.
    updateSampleRate (sampleRate);
    updateTargets();
}

void ReverbModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);

    roomSmoother.reset (processSpec.sampleRate, 0.1);
    dampSmoother.reset (processSpec.sampleRate, 0.1);
    preDelaySmoother.reset (processSpec.sampleRate, 0.15);

    updateSampleRate (sampleRate);

    for (auto& side : allpasses)
        for (auto& allpass : side)
            allpass.feedback = 0.5f;

    reset();
}

void ReverbModule::reset() noexcept
{
    // Only the first `size` slots of a comb or an all-pass are ever read, and a new size comes
    // only with a preparation, which resets as well; clearing just those spares the audio thread
    // most of the network's memory.
    for (auto& bank : combs)
    {
        for (auto& comb : bank)
        {
            std::fill_n (comb.buffer.begin(), comb.size, 0.0f);
            comb.index = 0;
            comb.filterStore = 0.0f;
        }
    }

    for (auto& side : allpasses)
    {
        for (auto& allpass : side)
        {
            std::fill_n (allpass.buffer.begin(), allpass.size, 0.0f);
            allpass.index = 0;
        }
    }

    preDelayLine.clear();
    takeSettings();
}

void ReverbModule::takeSettings() noexcept
{
    // Cleared before the targets are read: a request made meanwhile is served by the processing.
    needsUpdate = false;
    updateTargets();

    roomSize = roomTarget;
    damp = dampTarget;
    updateCombs();

    roomSmoother.setCurrentAndTargetValue (roomSize);
    dampSmoother.setCurrentAndTargetValue (damp);
    preDelaySmoother.setCurrentAndTargetValue (preDelayTarget);
}

void ReverbModule::updateTargets() noexcept
{
    roomTarget = std::clamp (tail / 10.0f, 0.0f, 1.0f);
    dampTarget = std::clamp ((100.0f - diffuse) / 100.0f, 0.0f, 1.0f);
    preDelayTarget = std::clamp (preDelay * 2.5f, 0.0f, 250.0f);
}

void ReverbModule::updateCombs() noexcept
{
    const auto combFeedback = roomSize * 0.28f + 0.7f;
    const auto damp1 = damp * 0.4f;
    const auto damp2 = 1.0f - damp * 0.4f;

    for (auto& bank : combs)
    {
        for (auto& comb : bank)
        {
            comb.feedback = combFeedback;
            comb.damp1 = damp1;
            comb.damp2 = damp2;
        }
    }
}

void ReverbModule::updateSampleRate (float newSampleRate) noexcept
{
    const auto scale = newSampleRate / tuningRate;

    for (size_t side = 0; side < 2; ++side)
    {
        const auto offset = side == 0 ? 0 : stereoSpread;

        for (size_t i = 0; i < combTunings.size(); ++i)
        {
            combs[side][i].size = scaledLength (scale, combTunings[i] + offset, ReverbComb::capacity);
            combs[side][i].index = 0;
        }

        for (size_t i = 0; i < allpassTunings.size(); ++i)
        {
            allpasses[side][i].size = scaledLength (scale, allpassTunings[i] + offset, ReverbAllpass::capacity);
            allpasses[side][i].index = 0;
        }
    }
}

int ReverbModule::getCombSize (int side, int comb) const noexcept
{
    return combs[(size_t) std::clamp (side, 0, 1)][(size_t) std::clamp (comb, 0, 7)].size;
}

int ReverbModule::getAllpassSize (int side, int allpass) const noexcept
{
    return allpasses[(size_t) std::clamp (side, 0, 1)][(size_t) std::clamp (allpass, 0, 3)].size;
}

float ReverbModule::progressOf (int position, int length) noexcept
{
    return length <= 0 ? 0.0f : static_cast<float> (position) / static_cast<float> (length);
}

void ReverbModule::set (Setting ReverbModule::*setting, float value) noexcept
{
    constexpr float storeTolerance = 0.001f;

    if (setting == &ReverbModule::mix)
    {
        if (std::abs (value - mix) > storeTolerance)
            mix = value;
        return;
    }

    const auto rebuildsTargets = setting == &ReverbModule::tail || setting == &ReverbModule::tailRange ||
                                 setting == &ReverbModule::preDelay || setting == &ReverbModule::preDelayRange ||
                                 setting == &ReverbModule::diffuse || setting == &ReverbModule::diffuseRange;

    if (! rebuildsTargets)
    {
        this->*setting = value;
        return;
    }

    if (std::abs (value - this->*setting) > storeTolerance)
    {
        this->*setting = value;
        needsUpdate = true;
    }
}

template <typename Maths>
void ReverbModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const Glide inputs (input, inputRange), mixes (mix, mixRange), outputs (output, outputRange);
    const auto anyGlide = inputs.isGliding() || mixes.isGliding() || outputs.isGliding();

    // The levels of the stored mix, read once for the block like every setting.
    const auto storedMix = mix.load();
    const auto wetGain = wetLevelFor (storedMix);
    const auto dry = dryLevelFor (storedMix);

    // What both channels of a frame share: the gains and the mix.
    using Shared = FrameLevels;

    forEachFrame (
        block,
        [&] (const Frame& frame, int) RIVETFALL_INLINE_STEP
        {
            const auto& p = frame.positions;
            const auto progress = anyGlide ? progressOf (slice ? p.slicePosition : p.refreshPosition,
                                                         slice ? p.stutterLength : p.refreshLength)
                                           : 0.0f;
            return frameLevels (progress, inputs, mixes, outputs, inputGain, outputGain.by<Maths>());
        },
        [&] (float sample, int channel, const Shared& shared) RIVETFALL_INLINE_STEP
        {
            const auto side = std::clamp (channel, 0, 1);
            const auto g = clampUnit (sample) * shared.gainIn;

            // Switched off, the smoothers, the pre-delay and the network stand still.
            if (shared.mixOff)
                return clampUnit (g * shared.gainOut);

            // Cleared before the targets are read: a request made meanwhile is served next time.
            if (needsUpdate)
            {
                needsUpdate = false;
                updateTargets();
            }

            roomSmoother.setTargetValue (roomTarget);
            dampSmoother.setTargetValue (dampTarget);
            preDelaySmoother.setTargetValue (preDelayTarget);
            const auto r = roomSmoother.getNextValue();
            const auto d = dampSmoother.getNextValue();
            const auto pd = preDelaySmoother.getNextValue();

            if (std::abs (roomSize - r) > 0.001f || std::abs (damp - d) > 0.001f)
            {
                roomSize = r;
                damp = d;
                updateCombs();
            }

            const auto delaySamples = static_cast<int> (pd * sampleRate / 1000.0f);
            if (delaySamples != preDelaySamples)
            {
                preDelaySamples = delaySamples;
                preDelayLine.setLength (delaySamples);
            }

            const auto v = preDelayLine.process (g) * inputScale;

            auto left = 0.0f;
            for (auto& comb : combs[0])
                left += comb.process (v);

            auto right = 0.0f;
            for (auto& comb : combs[1])
                right += comb.process (v);

            for (auto& allpass : allpasses[0])
                left = allpass.process (left);

            for (auto& allpass : allpasses[1])
                right = allpass.process (right);

            const auto wet = (side == 0 ? left : right) * wetGain;
            const auto k = shared.mix * 0.01f;
            const auto result = k * (wet + g * dry) + (1.0f - k) * g;
            return clampUnit (result * shared.gainOut);
        });
}

void ReverbModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void ReverbModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
