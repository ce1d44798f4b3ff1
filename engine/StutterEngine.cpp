#include "engine/StutterEngine.h"

#include "parameters/Parameters.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float halfPi = 1.5707964f;
constexpr double captureSeconds = 12.0;

// Truncates toward zero like a cast to int, but never overflows: values beyond the int range
// and NaN (from a broken host) come out as the nearest representable result.
int truncateToInt (double value) noexcept
{
    if (! (value == value))
        return 0;

    constexpr auto limit = static_cast<double> (std::numeric_limits<int>::max());
    return static_cast<int> (std::clamp (value, -limit, limit));
}

} // namespace

// For i = 0 to 6: the triplet, straight and dotted forms of the note 1/2^(7 - i), then 4, 8, 16
// and 32 beats.
const std::array<float, 25> StutterEngine::divisionBeats = []
{
    std::array<float, 25> beats {};

    for (int i = 0; i < 7; ++i)
    {
        const auto power = static_cast<double> (1 << i);
        beats[(size_t) (3 * i)] = static_cast<float> (power / 48.0);
        beats[(size_t) (3 * i + 1)] = static_cast<float> (power / 32.0);
        beats[(size_t) (3 * i + 2)] = static_cast<float> (3.0 * power / 64.0);
    }

    beats[21] = 4.0f;
    beats[22] = 8.0f;
    beats[23] = 16.0f;
    beats[24] = 32.0f;
    return beats;
}();

StutterEngine::StutterEngine (juce::AudioProcessorValueTreeState* parameterState) : ModuleChain (parameterState)
{
    if (parameterState != nullptr)
    {
        stutterTiming = { parameterState->getRawParameterValue (ParamIDs::stutterTimeFree),
                          parameterState->getRawParameterValue (ParamIDs::stutterTimeBpm),
                          parameterState->getRawParameterValue (ParamIDs::stutterSync) };
        refreshTiming = { parameterState->getRawParameterValue (ParamIDs::refreshTimeFree),
                          parameterState->getRawParameterValue (ParamIDs::refreshTimeBpm),
                          parameterState->getRawParameterValue (ParamIDs::refreshSync) };
    }
}

//==============================================================================
void StutterEngine::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    numChannels = static_cast<int> (processSpec.numChannels);

    // The capture buffer is sized here, once, for a 12-second slice; longer slices are capped
    // to it (startCycle) so the audio thread never grows it.
    const auto capacity = truncateToInt (static_cast<double> (sampleRate) * captureSeconds);
    if (captureBuffer.getNumChannels() != numChannels || captureBuffer.getNumSamples() != capacity)
        captureBuffer.setSize (numChannels, capacity);
    captureBuffer.clear();

    // Each line carries one value per sample, in its channel 0.
    const juce::dsp::ProcessSpec displaySpec { processSpec.sampleRate, processSpec.maximumBlockSize, 1 };
    for (auto* line : { &stutterProgressDelay, &refreshProgressDelay })
    {
        line->prepare (displaySpec);
        line->setMaximumDelayInSamples (truncateToInt (sampleRate + sampleRate));
        line->reset();
    }

    sliceFade.prepare (processSpec.sampleRate, 15);
    frames.assign (std::max<size_t> (1, processSpec.maximumBlockSize), Frame {});
    pieceChannels.assign (processSpec.numChannels, nullptr);

    prepareModules (processSpec);
    updateLatencyCompensation();
    running = false;
    restartPending = false;

    if (sampleRate > 0.0f)
    {
        startCycle();
        resetActiveModules();
    }
}

int StutterEngine::getLatencySamples() const noexcept
{
    return isModuleActive (ModuleId::limiter) ? limiter.getLatencySamples() : 0;
}

void StutterEngine::updateLatencyCompensation() noexcept
{
    const auto latency = static_cast<float> (getLatencySamples());

    for (auto* line : { &stutterProgressDelay, &refreshProgressDelay })
        line->setDelay (std::clamp (latency, 0.0f, static_cast<float> (line->getMaximumDelayInSamples())));
}

//==============================================================================
int StutterEngine::lengthInSamples (const TimingParameters& timing) const noexcept
{
    if (timing.sync == nullptr)
        return 1;

    const auto sync = timing.sync->load() > 0.5f;
    const auto index = std::clamp (truncateToInt (timing.bpm->load()), 0, 24);
    const auto seconds =
        sync ? (60.0f / std::max (lastBpm, 1.0f)) * divisionBeats[(size_t) index] : timing.free->load() / 1000.0f;
    return std::max (1, truncateToInt (seconds * sampleRate));
}

void StutterEngine::startCycle() noexcept
{
    if (sampleRate <= 0.0f)
        return;

    if (numChannels >= 1)
    {
        stutterLength = lengthInSamples (stutterTiming);
        captureIndex = 0;
        playIndex = 0;
    }

    refreshPosition = 0;
    refreshLength = lengthInSamples (refreshTiming);

    // A slice that repeats must fit the capture buffer. Slices longer than 12 seconds only
    // arise from long divisions at very slow tempos; they repeat their first 12 seconds. A
    // slice at least as long as the cycle never repeats, so it keeps its length and only the
    // part that fits is recorded.
    const auto capacity = captureBuffer.getNumSamples();
    if (stutterLength > capacity && stutterLength < refreshLength)
        stutterLength = std::max (1, capacity);
}

void StutterEngine::restart() noexcept
{
    startCycle();
    resetActiveModules();
    restartPending = false;
}

//==============================================================================
void StutterEngine::process (juce::AudioBuffer<float>& block, float bpm, bool isPlaying) noexcept
{
    const auto latency = getLatencySamples();
    if (latency != lastLatencySamples)
    {
        updateLatencyCompensation();
        lastLatencySamples = latency;
    }

    if (! isPlaying)
    {
        if (running)
        {
            restart();
            displayStutterProgress = 0.0f;
            displayRefreshProgress = 0.0f;
            stutterProgressDelay.reset();
            refreshProgressDelay.reset();
        }

        running = false;
        return;
    }

    if (! running || restartPending)
        restart();

    running = true;

    // Tempo compared in hundredths of a BPM; the block whose tempo changed passes untouched and
    // the next one restarts with lengths for the new tempo.
    if (bpm > 0.0f && truncateToInt (bpm * 100.0f) != truncateToInt (lastBpm * 100.0f))
    {
        lastBpm = bpm;
        restartPending = true;
        return;
    }

    const auto numSamples = block.getNumSamples();
    const auto channels = std::min (block.getNumChannels(), captureBuffer.getNumChannels());
    auto* const* samples = block.getArrayOfWritePointers();

    // In pieces no longer than the frame table, which is sized for the announced block size.
    const auto pieceLength = static_cast<int> (frames.size());
    ModuleBlock piece;
    piece.numChannels = channels;
    piece.frames = frames.data();

    for (int start = 0; start < numSamples; start += pieceLength)
    {
        const auto length = std::min (pieceLength, numSamples - start);
        const auto active = activeModuleFlags();
        advanceSlice (samples, channels, start, length, active != 0);

        for (int ch = 0; ch < channels; ++ch)
            pieceChannels[(size_t) ch] = samples[ch] + start;

        piece.channels = pieceChannels.data();
        piece.numSamples = length;
        piece.firstSample = start;
        processModules (piece, active);
    }

    if (lastLatencySamples <= 0 && numSamples > 0)
        updateDisplay (frames[(size_t) ((numSamples - 1) % pieceLength)].positions.slicePosition, refreshPosition - 1);

    ModuleBlock wholeBlock;
    wholeBlock.channels = samples;
    wholeBlock.numChannels = block.getNumChannels();
    wholeBlock.numSamples = numSamples;
    wholeBlock.end = { capturing ? captureIndex : playIndex, stutterLength, refreshPosition, refreshLength };
    processWholeBlock (wholeBlock);
}

void StutterEngine::advanceSlice (float* const* samples, int channels, int start, int length,
                                  bool withProgress) noexcept
{
    const auto capacity = captureBuffer.getNumSamples();
    auto* const* captured = captureBuffer.getArrayOfWritePointers();
    const auto fadeLength = sliceFade.fadeLength;

    for (int i = start; i < start + length; ++i)
    {
        if (refreshPosition >= refreshLength)
            startCycle();

        if (playIndex >= stutterLength)
            playIndex = 0;

        capturing = captureIndex < stutterLength;
        const auto position = capturing ? captureIndex : playIndex;
        const auto fades = stutterLength < refreshLength;

        for (int ch = 0; ch < channels; ++ch)
        {
            const auto x = samples[ch][i];
            auto s = x;

            if (capturing)
            {
                if (captureIndex < capacity)
                    captured[ch][captureIndex] = x;
            }
            else
            {
                s = captured[ch][playIndex];
            }

            if (fades)
            {
                s = sliceFade.applyInOut (s, position, stutterLength);

                if (! capturing && refreshPosition > refreshLength - fadeLength)
                {
                    const auto into = static_cast<float> (refreshPosition - (refreshLength - fadeLength)) /
                                      static_cast<float> (fadeLength);
                    s *= std::cos (std::clamp (into, 0.0f, 1.0f) * halfPi);
                }
            }

            samples[ch][i] = s;
        }

        const PeriodPositions positions { position, stutterLength, refreshPosition, refreshLength };
        if (withProgress)
            frames[(size_t) (i - start)] = Frame::at (positions);
        else
            frames[(size_t) (i - start)].positions = positions;

        // With no latency to compensate the display lines would hand back each value at once,
        // so then only the block's last value is stored (after the loop).
        if (lastLatencySamples > 0)
            updateDisplay (position, refreshPosition);

        if (capturing)
            ++captureIndex;
        else
            ++playIndex;

        ++refreshPosition;
    }
}

void StutterEngine::updateDisplay (int slicePosition, int refreshPos) noexcept
{
    const auto sliceProgress =
        stutterLength == 0
            ? 0.0f
            : std::clamp (static_cast<float> (slicePosition) / static_cast<float> (stutterLength), 0.0f, 1.0f);
    const auto cycleProgress =
        refreshLength == 0
            ? 0.0f
            : std::clamp (static_cast<float> (refreshPos) / static_cast<float> (refreshLength), 0.0f, 1.0f);

    if (lastLatencySamples > 0)
    {
        stutterProgressDelay.pushSample (0, sliceProgress);
        refreshProgressDelay.pushSample (0, cycleProgress);
        displayStutterProgress = stutterProgressDelay.popSample (0);
        displayRefreshProgress = refreshProgressDelay.popSample (0);
    }
    else
    {
        displayStutterProgress = sliceProgress;
        displayRefreshProgress = cycleProgress;
    }
}
