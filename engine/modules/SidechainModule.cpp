#include "engine/modules/SidechainModule.h"

#include <RivetfallResources.h>

#include <limits>
#include <memory>

using namespace modulesupport;

namespace
{
// The ramps smooth the glided settings over 50 ms of calls.
constexpr double rampSeconds = 0.05;

// At or below this mix the module passes the sample through.
constexpr float mixOff = 0.005f;

// The volume's lowest setting, heard as silence. The stored setting is a float, so the
// comparison is against the same float.
constexpr float silentVolume = -60.1f;

// value % length (length > 0), without the division for the usual values: those from 0 up to
// length, where length itself wraps to 0.
int wrapped (int value, int length) noexcept
{
    if (value >= 0 && value < length)
        return value;

    return value == length ? 0 : value % length;
}

int shapeIndexOf (float value) noexcept
{
    // Truncated toward zero, then limited; limited first in float so no value overflows the cast.
    if (! (value >= 1.0f))
        return 0;

    return static_cast<int> (std::min (value, static_cast<float> (SidechainModule::numShapes - 1)));
}

const std::array<SidechainModule::Recording, SidechainModule::numShapes> embeddedRecordings { {
    { RivetfallResources::shape0_wav, (std::size_t) RivetfallResources::shape0_wavSize },
    { RivetfallResources::shape1_wav, (std::size_t) RivetfallResources::shape1_wavSize },
    { RivetfallResources::shape2_wav, (std::size_t) RivetfallResources::shape2_wavSize },
    { RivetfallResources::shape3_wav, (std::size_t) RivetfallResources::shape3_wavSize },
    { RivetfallResources::shape4_wav, (std::size_t) RivetfallResources::shape4_wavSize },
    { RivetfallResources::shape5_wav, (std::size_t) RivetfallResources::shape5_wavSize },
    { RivetfallResources::shape6_wav, (std::size_t) RivetfallResources::shape6_wavSize },
} };
} // namespace

SidechainModule::SidechainModule()
{
    formatManager.registerBasicFormats();

    for (int i = 0; i < numShapes; ++i)
        loadShape (embeddedRecordings[(size_t) i], shapes[(size_t) i]);
}

SidechainModule::Recording SidechainModule::getRecording (int index) noexcept
{
    return embeddedRecordings[(size_t) std::clamp (index, 0, numShapes - 1)];
}

const juce::AudioBuffer<float>& SidechainModule::getShape (int index) const noexcept
{
    return shapes[(size_t) std::clamp (index, 0, numShapes - 1)];
}

void SidechainModule::loadShape (const Recording& recording, juce::AudioBuffer<float>& destination)
{
    // The stream reads the embedded bytes in place.
    auto stream = std::make_unique<juce::MemoryInputStream> (recording.data, recording.size, false);
    std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (std::move (stream)));

    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->lengthInSamples > std::numeric_limits<int>::max())
    {
        // An unreadable recording is one silent sample: with that shape the wet signal is silent.
        destination.setSize (1, 1);
        destination.clear();
        return;
    }

    const auto channels = static_cast<int> (reader->numChannels);
    const auto length = static_cast<int> (reader->lengthInSamples);

    if (destination.getNumChannels() != channels || destination.getNumSamples() != length)
        destination.setSize (channels, length);

    reader->read (&destination, 0, length, 0, true, true);
}

void SidechainModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    edgeFade.prepare (processSpec.sampleRate, 10);

    const auto rampSteps = static_cast<int> (std::floor (sampleRate * rampSeconds));
    mixRamp.reset (rampSteps);
    volRamp.reset (rampSteps);
    inputRamp.reset (rampSteps);
    outputRamp.reset (rampSteps);

    mixRamp.setCurrentAndTargetValue (0.0f);
    volRamp.setCurrentAndTargetValue (silentVolume);
    inputRamp.setCurrentAndTargetValue (0.0f);
    outputRamp.setCurrentAndTargetValue (0.0f);

    reset();
}

void SidechainModule::reset() noexcept
{
    if (sampleRate <= 0.0f)
        return;

    mixRamp.setCurrentAndTargetValue (mix);
    volRamp.setCurrentAndTargetValue (vol);
    inputRamp.setCurrentAndTargetValue (input);
    outputRamp.setCurrentAndTargetValue (output);
}

float SidechainModule::getProgress (const PeriodPositions& positions) const noexcept
{
    return followedProgress (followMode, refreshItemFollows, positions);
}

float SidechainModule::envelopeAt (int slicePosition, int refreshPosition, bool isPlaying, int cycleStutterLength,
                                   int cycleRefreshLength) noexcept
{
    const auto followsCycle = followMode != 0;
    const EnvelopeRead read { shapeIndexOf (shape), isPlaying, followsCycle ? refreshPosition : slicePosition,
                              followsCycle ? cycleRefreshLength : cycleStutterLength };

    if (! (lastEnvelopeRead == read))
    {
        lastEnvelopeRead = read;
        lastEnvelope = readEnvelope (read);
    }

    return lastEnvelope;
}

float SidechainModule::readEnvelope (const EnvelopeRead& read) const noexcept
{
    const auto& recording = shapes[(size_t) read.shapeIndex];
    const auto n = recording.getNumSamples();
    const auto length = read.length;

    if (n == 0 || ! read.isPlaying || length <= 0)
        return 1.0f;

    // The recording is stretched over the followed period and read cyclically, the last
    // sample interpolating towards the first.
    const auto phase = static_cast<float> (wrapped (read.position, length)) / static_cast<float> (length);
    const auto t = static_cast<float> (n) * phase;
    const auto i0 = static_cast<int> (std::floor (t));
    const auto i1 = wrapped (i0 + 1, n);
    const auto f = t - static_cast<float> (i0);
    const auto* s = recording.getReadPointer (0);

    return (1.0f - f) * s[std::clamp (i0, 0, n - 1)] + f * s[std::clamp (i1, 0, n - 1)];
}

float SidechainModule::processSample (float sample, int slicePosition, int stutterLength, int refreshPosition,
                                      int refreshLength, bool isPlaying, int cycleStutterLength,
                                      int cycleRefreshLength) noexcept
{
    // A follow change asked for on another thread restarts the ramps here, before anything else,
    // so only the audio thread ever touches them.
    // A plain load first: the exchange, a read-modify-write, is paid only when a reset is pending.
    if (resetPending.load (std::memory_order_relaxed) && resetPending.exchange (false, std::memory_order_acquire))
        reset();

    const PeriodPositions positions { slicePosition, stutterLength, refreshPosition, refreshLength };
    auto progress = OnDemand ([this, &positions] { return getProgress (positions); });
    mixRamp.setTargetValue (glide (mix, mixRange, progress));
    volRamp.setTargetValue (glide (vol, volRange, progress));
    inputRamp.setTargetValue (glide (input, inputRange, progress));
    outputRamp.setTargetValue (glide (output, outputRange, progress));
    const auto m = mixRamp.getNextValue();
    const auto v = volRamp.getNextValue();
    const auto inputDb = inputRamp.getNextValue();
    const auto outputDb = outputRamp.getNextValue();

    if (m <= mixOff)
        return sample;

    const auto b = clampUnit (sample * inputGains (inputDb));
    const auto e = envelopeAt (slicePosition, refreshPosition, isPlaying, cycleStutterLength, cycleRefreshLength);
    const auto volumeGain = v <= silentVolume ? 0.0f : volumeGains (v);
    auto w = e * b * volumeGain;

    // Over the refresh cycle the cycle's end is faded twice (a cos² fall); over the slice, once.
    if (followMode != 0)
        w = edgeFade.applyOut (edgeFade.applyInOut (w, refreshPosition, refreshLength), refreshPosition, refreshLength);
    else
        w = edgeFade.applyInOut (w, slicePosition, stutterLength);

    return clampUnit ((b + m * 0.01f * (w - b)) * outputGains (outputDb));
}
