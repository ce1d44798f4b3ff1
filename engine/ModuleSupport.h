#pragma once

// What every effect module shares: the settings type, the progress of the followed period, the
// glide towards the range value, decibel gains, the dry/wet mix and the clamps. Each module
// states which period its follow choice selects and which of these forms it uses.

#include "engine/RelaxedAtomic.h"

#include <algorithm>
#include <atomic>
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

// Where a sample lies in its slice and in its refresh cycle.
struct PeriodPositions
{
    int slicePosition = 0;
    int stutterLength = 0;
    int refreshPosition = 0;
    int refreshLength = 0;
};

// What the engine records for every sample it hands to the modules: the positions, and the
// progress of each period (position / length clamped to [0, 1]; 0 for an empty period), which
// every glide of every module would otherwise work out again.
struct Frame
{
    PeriodPositions positions;
    float sliceProgress = 0.0f;
    float refreshProgress = 0.0f;

    static Frame at (const PeriodPositions& positions) noexcept;

    float progress (bool followsSlice) const noexcept { return followsSlice ? sliceProgress : refreshProgress; }
};

// A piece of audio as a module processes it: every channel's samples, one frame record per
// sample, frame by frame (all channels of a sample before the next sample).
struct ModuleBlock
{
    float* const* channels = nullptr; // numChannels pointers to numSamples samples each
    int numChannels = 0;
    int numSamples = 0;
    const Frame* frames = nullptr; // one per sample

    // The positions after the last sample, where a module that works on whole blocks evaluates
    // its settings.
    PeriodPositions end;

    // The channel number of channels[0], and the index in the host's block of the first sample:
    // the engine hands over whole blocks or pieces of them, from channel 0.
    int firstChannel = 0;
    int firstSample = 0;

    // Whether the host's transport plays; the engine runs the modules only while it does.
    bool isPlaying = true;
};

// A request made on any thread and taken on the audio thread before the module's next sample
// (a ramp restart, a rate update). Copies carry the pending state, so a module stays copyable.
class PendingRequest
{
public:
    PendingRequest() = default;
    PendingRequest (const PendingRequest& other) noexcept : pending (other.pending.load()) {}

    PendingRequest& operator= (const PendingRequest& other) noexcept
    {
        pending.store (other.pending.load());
        return *this;
    }

    void request() noexcept { pending.store (true, std::memory_order_release); }

    // True once per request. A plain load first: the exchange, a read-modify-write, is paid only
    // while a request is pending.
    bool take() noexcept
    {
        return pending.load (std::memory_order_relaxed) && pending.exchange (false, std::memory_order_acquire);
    }

private:
    std::atomic<bool> pending { false };
};

// The per-sample helpers below run dozens of times per sample; some compilers decline to
// inline them into the larger modules on their own.
#if defined(_MSC_VER)
#define RIVETFALL_ALWAYS_INLINE __forceinline
#else
#define RIVETFALL_ALWAYS_INLINE inline __attribute__ ((always_inline))
#endif

// Marks the per-frame and per-channel lambdas a module hands to forEachFrame: the step appears
// twice in the frame loop, and the compiler would otherwise call each copy out of line, which
// hides the two channels' work from each other.
#if defined(_MSC_VER)
#define RIVETFALL_INLINE_STEP
#else
#define RIVETFALL_INLINE_STEP __attribute__ ((always_inline))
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

// Runs a module's per-sample step over a block, frame by frame: step (sample, channel, frame,
// sampleIndex) returns the processed sample.
template <typename Step>
RIVETFALL_ALWAYS_INLINE void forEachSample (const ModuleBlock& block, Step&& step)
{
    for (int i = 0; i < block.numSamples; ++i)
    {
        const auto& frame = block.frames[i];
        for (int c = 0; c < block.numChannels; ++c)
        {
            auto& sample = block.channels[c][i];
            sample = step (sample, block.firstChannel + c, frame, block.firstSample + i);
        }
    }
}

// Runs a module's step over a block frame by frame, with what the channels of a frame share
// worked out once: perFrame (frame, sampleIndex) returns the frame's shared values (the glide
// values, the gains, whether the mix is off), and step (sample, channel, shared) returns the
// processed sample. A stereo frame runs both channels' steps in one loop body, with the channel
// numbers known to the compiler, so the two sides' independent recursions overlap instead of
// waiting on each other. Each channel's operations keep their order, so the results are those
// of forEachSample with the shared values computed for every channel.
template <typename PerFrame, typename Step>
RIVETFALL_ALWAYS_INLINE void forEachFrame (const ModuleBlock& block, PerFrame&& perFrame, Step&& step)
{
    if (block.numChannels == 2 && block.firstChannel == 0)
    {
        auto* const left = block.channels[0];
        auto* const right = block.channels[1];

        for (int i = 0; i < block.numSamples; ++i)
        {
            const auto shared = perFrame (block.frames[i], block.firstSample + i);
            left[i] = step (left[i], 0, shared);
            right[i] = step (right[i], 1, shared);
        }
        return;
    }

    if (block.numChannels <= 0)
        return;

    for (int i = 0; i < block.numSamples; ++i)
    {
        const auto shared = perFrame (block.frames[i], block.firstSample + i);
        for (int c = 0; c < block.numChannels; ++c)
        {
            auto& sample = block.channels[c][i];
            sample = step (sample, block.firstChannel + c, shared);
        }
    }
}

// A sample part-way through a two-part step: either finished (value is the processed sample)
// or waiting for the second part, which takes the rest.
template <typename Rest>
struct PartSample
{
    bool finished;
    float value;
    Rest rest;

    static PartSample done (float processed) noexcept { return { true, processed, {} }; }
    static PartSample pending (const Rest& what) noexcept { return { false, 0.0f, what }; }
};

// forEachFrame with the step in two parts: perFrame (frame, sampleIndex) gives the frame's
// shared values, first (sample, channel, shared) does everything that carries state from one
// sample to the next and returns a PartSample, and second (rest) finishes a pending sample from
// what first left it, touching no state. Stereo blocks run in pieces, every first part of a piece
// before its second parts: each sample's last steps (a shaper, the mix, the output gain) need
// nothing from the samples after it, so the processor works on many of them at once instead of
// waiting for each one before the next sample's state can move. Other channel counts finish each
// sample at once, which gives the same results since second parts touch no state.
template <typename Rest, typename PerFrame, typename First, typename Second>
RIVETFALL_ALWAYS_INLINE void forEachFrameInTwoParts (const ModuleBlock& block, PerFrame&& perFrame, First&& first,
                                                     Second&& second)
{
    if (block.numChannels == 2 && block.firstChannel == 0)
    {
        constexpr int pieceFrames = 32;
        PartSample<Rest> lefts[pieceFrames], rights[pieceFrames];
        auto* const left = block.channels[0];
        auto* const right = block.channels[1];

        for (int start = 0; start < block.numSamples; start += pieceFrames)
        {
            const auto count = std::min (pieceFrames, block.numSamples - start);

            for (int j = 0; j < count; ++j)
            {
                const auto i = start + j;
                const auto shared = perFrame (block.frames[i], block.firstSample + i);
                lefts[j] = first (left[i], 0, shared);
                rights[j] = first (right[i], 1, shared);
            }

            for (int j = 0; j < count; ++j)
            {
                left[start + j] = lefts[j].finished ? lefts[j].value : second (lefts[j].rest);
                right[start + j] = rights[j].finished ? rights[j].value : second (rights[j].rest);
            }
        }
        return;
    }

    if (block.numChannels <= 0)
        return;

    for (int i = 0; i < block.numSamples; ++i)
    {
        const auto shared = perFrame (block.frames[i], block.firstSample + i);
        for (int c = 0; c < block.numChannels; ++c)
        {
            auto& sample = block.channels[c][i];
            const auto part = first (sample, block.firstChannel + c, shared);
            sample = part.finished ? part.value : second (part.rest);
        }
    }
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

// A setting and its range value as a block reads them, once before its first sample: whether
// it glides is settled then as well. A setting changed during a block reaches the next one.
class Glide
{
public:
    Glide (const Setting& value, const Setting& rangeValue, float tolerance = glideTolerance) noexcept
        : start (value.load()), end (rangeValue.load()), glides (! (std::abs (end - start) < tolerance))
    {
    }

    // The value at a progress of the followed period: the setting's own value when its range
    // value lies within the tolerance, as glide() gives.
    RIVETFALL_ALWAYS_INLINE float at (float progress) const noexcept
    {
        return glides ? start + (end - start) * progress : start;
    }

    bool isGliding() const noexcept { return glides; }
    float value() const noexcept { return start; }

private:
    float start, end;
    bool glides;
};

// The highest frequency a filter is designed at, as a share of the sample rate. The bilinear
// designs' tangent runs to infinity at half the rate and turns negative past it, which makes the
// filter unstable: its output grows without bound and turns to NaN within a few hundred
// samples. At the lower rates hosts run at (from 8 kHz) fixed cut-offs and the top of several
// settings would lie there.
constexpr float highestDesignShare = 0.45f;

// The frequency a filter is designed at for a wanted cut-off: the cut-off itself, or
// highestDesignShare of the sample rate where the cut-off lies higher.
inline float designFrequency (float frequency, float sampleRate) noexcept
{
    return std::min (frequency, sampleRate * highestDesignShare);
}

// Decibels to a linear gain, with -100 dB and below as silence.
inline float dbToGain (float decibels) noexcept
{
    return decibels > -100.0f ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
}

// The last result of a function of one value, for functions chosen where the value is used (the
// exact or the faster form of a sine, say): a value that repeats is not worked out again.
class LastResult
{
public:
    template <typename Function>
    RIVETFALL_ALWAYS_INLINE float operator() (float input, Function&& function) noexcept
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

// The levels a module's frame starts from: the input gain, the mix in percent, the output gain
// and whether the mix is off. A module's per-frame values extend it with their own.
struct FrameLevels
{
    float gainIn, mix, gainOut;
    bool mixOff;
};

// The frame's levels at a progress of the followed period. inputGain and outputGain turn the
// input and output decibels into gains, so each module keeps its own caches and maths.
template <typename InputGain, typename OutputGain>
RIVETFALL_ALWAYS_INLINE FrameLevels frameLevels (float progress, const Glide& inputs, const Glide& mixes,
                                                 const Glide& outputs, InputGain&& inputGain,
                                                 OutputGain&& outputGain) noexcept
{
    const auto gainIn = inputGain (inputs.at (progress));
    const auto mix = mixes.at (progress);
    const auto gainOut = outputGain (outputs.at (progress));
    return { gainIn, mix, gainOut, isMixOff (mix) };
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

inline Frame Frame::at (const PeriodPositions& positions) noexcept
{
    return { positions, modulesupport::periodProgress (positions.slicePosition, positions.stutterLength),
             modulesupport::periodProgress (positions.refreshPosition, positions.refreshLength) };
}
