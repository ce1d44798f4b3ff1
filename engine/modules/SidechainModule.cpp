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
    // Needed only for the decoding, so the module stays a plain copyable value.
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (int i = 0; i < numShapes; ++i)
        loadShape (formats, embeddedRecordings[(size_t) i], shapes[(size_t) i]);
}

SidechainModule::Recording SidechainModule::getRecording (int index) noexcept
{
    return embeddedRecordings[(size_t) std::clamp (index, 0, numShapes - 1)];
}

const juce::AudioBuffer<float>& SidechainModule::getShape (int index) const noexcept
{
    return shapes[(size_t) std::clamp (index, 0, numShapes - 1)];
}

void SidechainModule::loadShape (juce::AudioFormatManager& formats, const Recording& recording,
                                 juce::AudioBuffer<float>& destination)
{
    // The stream reads the embedded bytes in place.
    auto stream = std::make_unique<juce::MemoryInputStream> (recording.data, recording.size, false);
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (stream)));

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

void SidechainModule::setFollowMode (int mode) noexcept
{
    if (followMode.load() != mode)
    {
        followMode = mode;
        requestReset();
    }
}

float SidechainModule::envelopeFor (const EnvelopeRead& read) noexcept
{
    if (! (lastEnvelopeRead == read))
    {
        lastEnvelopeRead = read;
        lastEnvelope = envelopeAt (read.shapeIndex, read.isPlaying, read.position, read.length);
    }

    return lastEnvelope;
}

float SidechainModule::envelopeAt (int shapeIndex, bool isPlaying, int position, int length) const noexcept
{
    const auto& recording = shapes[(size_t) std::clamp (shapeIndex, 0, numShapes - 1)];
    const auto n = recording.getNumSamples();

    if (n == 0 || ! isPlaying || length <= 0)
        return 1.0f;

    // The recording is stretched over the followed period and read cyclically, the last
    // sample interpolating towards the first.
    const auto phase = static_cast<float> (wrapped (position, length)) / static_cast<float> (length);
    const auto t = static_cast<float> (n) * phase;
    const auto i0 = static_cast<int> (std::floor (t));
    const auto i1 = wrapped (i0 + 1, n);
    const auto f = t - static_cast<float> (i0);
    const auto* s = recording.getReadPointer (0);

    return (1.0f - f) * s[std::clamp (i0, 0, n - 1)] + f * s[std::clamp (i1, 0, n - 1)];
}

template <typename Maths>
void SidechainModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    const auto followsCycle = followMode.load() != 0;
    const auto shapeIndex = shapeIndexOf (shape);
    const Glide mixes (mix, mixRange), volumes (vol, volRange), inputs (input, inputRange),
        outputs (output, outputRange);

    forEachSample (block,
                   [&] (float sample, int, const Frame& frame, int)
                   {
                       // A follow change asked for on another thread restarts the ramps here, before anything
                       // else, so only the audio thread ever touches them.
                       if (resetPending.take())
                           reset();

                       const auto progress = frame.progress (slice);
                       mixRamp.setTargetValue (mixes.at (progress));
                       volRamp.setTargetValue (volumes.at (progress));
                       inputRamp.setTargetValue (inputs.at (progress));
                       outputRamp.setTargetValue (outputs.at (progress));
                       const auto m = mixRamp.getNextValue();
                       const auto v = volRamp.getNextValue();
                       const auto inputDb = inputRamp.getNextValue();
                       const auto outputDb = outputRamp.getNextValue();

                       if (m <= mixOff)
                           return sample;

                       const auto& p = frame.positions;
                       const auto b = clampUnit (sample * inputGains (inputDb));
                       const auto e = envelopeFor ({ shapeIndex, block.isPlaying,
                                                     followsCycle ? p.refreshPosition : p.slicePosition,
                                                     followsCycle ? p.refreshLength : p.stutterLength });
                       const auto volumeGain = v <= silentVolume ? 0.0f : volumeGains.gain<Maths> (v);
                       auto w = e * b * volumeGain;

                       // Over the refresh cycle the cycle's end is faded twice (a cos² fall); over the slice, once.
                       if (followsCycle)
                           w = edgeFade.applyOut (edgeFade.applyInOut (w, p.refreshPosition, p.refreshLength),
                                                  p.refreshPosition, p.refreshLength);
                       else
                           w = edgeFade.applyInOut (w, p.slicePosition, p.stutterLength);

                       return clampUnit ((b + m * 0.01f * (w - b)) * outputGains.gain<Maths> (outputDb));
                   });
}

void SidechainModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void SidechainModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
