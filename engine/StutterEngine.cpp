#include "engine/StutterEngine.h"

#include "parameters/Parameters.h"

#include <cmath>
#include <limits>
#include <type_traits>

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

template <typename Module, typename = void>
struct HasReserve : std::false_type
{
};

template <typename Module>
struct HasReserve<Module,
                  std::void_t<decltype (std::declval<Module&>().reserve (std::declval<juce::dsp::ProcessSpec>()))>>
    : std::true_type
{
};

template <typename Module, typename = void>
struct HasReset : std::false_type
{
};

template <typename Module>
struct HasReset<Module, std::void_t<decltype (std::declval<Module&>().reset())>> : std::true_type
{
};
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

template <typename Visitor>
static decltype (auto) visitModule (StutterEngine& engine, ModuleId module, Visitor&& visitor)
{
    switch (module)
    {
#define RIVETFALL_VISIT_MODULE(member, ModuleClass) \
    case ModuleId::member: \
        return visitor (engine.member);
        RIVETFALL_MODULES (RIVETFALL_VISIT_MODULE)
#undef RIVETFALL_VISIT_MODULE
    }

    return visitor (engine.gate);
}

StutterEngine::StutterEngine (juce::AudioProcessorValueTreeState* parameterState) : apvts (parameterState)
{
    if (apvts != nullptr)
    {
        stutterTiming = { apvts->getRawParameterValue (ParamIDs::stutterTimeFree),
                          apvts->getRawParameterValue (ParamIDs::stutterTimeBpm),
                          apvts->getRawParameterValue (ParamIDs::stutterSync) };
        refreshTiming = { apvts->getRawParameterValue (ParamIDs::refreshTimeFree),
                          apvts->getRawParameterValue (ParamIDs::refreshTimeBpm),
                          apvts->getRawParameterValue (ParamIDs::refreshSync) };
    }

    // Bind every module parameter to its setting, in layout order.
    size_t next = 0;
#define RIVETFALL_BIND_GLOBAL(id, name, kind, mn, mx, st, def) ++next;
#define RIVETFALL_BIND_FOLLOW(module, suffix, name, rule) bindings[next++].follow = &module.followMode;
#define RIVETFALL_BIND_PAIR(module, suffix, member, name, mn, mx, st, def, scale, lo, hi, role, effect, twinEffect) \
    bindings[next++].setting = &module.member; \
    bindings[next++].setting = &module.member##Range;
#define RIVETFALL_BIND_SELECTOR(module, suffix, member, name, mn, mx, def, lo, hi, conversion) \
    bindings[next++].setting = &module.member;
    RIVETFALL_PARAMETERS (RIVETFALL_BIND_GLOBAL, RIVETFALL_BIND_FOLLOW, RIVETFALL_BIND_PAIR, RIVETFALL_BIND_SELECTOR)
#undef RIVETFALL_BIND_GLOBAL
#undef RIVETFALL_BIND_FOLLOW
#undef RIVETFALL_BIND_PAIR
#undef RIVETFALL_BIND_SELECTOR
    jassert (next == bindings.size());

    // The activity sets, read from the parameter state whenever a module may switch on.
    for (const auto& info : parameterTable())
    {
        if (! info.inActivitySet)
            continue;

        auto& set = activitySets[(size_t) info.module];
        auto* parameter = apvts != nullptr ? apvts->getParameter (info.id) : nullptr;

        if (parameter == nullptr)
        {
            set.complete = false;
            continue;
        }

        set.members[(size_t) set.size++] = { parameter, parameter->getDefaultValue() };
    }
}

//==============================================================================
void StutterEngine::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    sampleRate = static_cast<float> (processSpec.sampleRate);
    maximumBlockSize = processSpec.maximumBlockSize;
    numChannels = static_cast<int> (processSpec.numChannels);

    // The capture buffer is sized here, once, for a 12-second slice; longer slices are capped
    // to it (startCycle) so the audio thread never grows it.
    const auto capacity = truncateToInt (static_cast<double> (sampleRate.load()) * captureSeconds);
    if (captureBuffer.getNumChannels() != numChannels || captureBuffer.getNumSamples() != capacity)
        captureBuffer.setSize (numChannels, capacity);
    captureBuffer.clear();

    for (auto* line : { &stutterProgressDelay, &refreshProgressDelay })
    {
        line->prepare (processSpec);
        line->setMaximumDelayInSamples (truncateToInt (sampleRate + sampleRate));
        line->reset();
    }

    sliceFade.prepare (processSpec.sampleRate, 15);
    frames.assign (std::max<size_t> (1, processSpec.maximumBlockSize), Frame {});

    updateActiveModules();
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
    for (int start = 0; start < numSamples; start += pieceLength)
    {
        const auto length = std::min (pieceLength, numSamples - start);
        advanceSlice (samples, channels, start, length);
        processModules (samples, channels, start, length);
    }

    if (lastLatencySamples <= 0 && numSamples > 0)
        updateDisplay (frames[(size_t) ((numSamples - 1) % pieceLength)].slicePosition, refreshPosition - 1);

    if (isModuleActive (ModuleId::limiter))
        limiter.processBlock (block, capturing ? captureIndex : playIndex, stutterLength, refreshPosition,
                              refreshLength);
}

void StutterEngine::advanceSlice (float* const* samples, int channels, int start, int length) noexcept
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

        frames[(size_t) (i - start)] = { position, stutterLength, refreshPosition, refreshLength };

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

// The active modules in chain order, each over the whole piece before the next: every module
// sees the same samples, channels and positions in the same order as it would sample by sample
// through the chain, since no module reads another's state. Running one module's code over many
// samples at a time keeps it in the caches and the branch predictor.
void StutterEngine::processModules (float* const* samples, int channels, int start, int length) noexcept
{
    const auto flags = activeModules.load (std::memory_order_relaxed);
    if (flags == 0)
        return;

    auto run = [&] (ModuleId module, auto&& processOne)
    {
        if ((flags & bitOf (module)) == 0)
            return;

        for (int i = 0; i < length; ++i)
        {
            const auto& frame = frames[(size_t) i];
            for (int ch = 0; ch < channels; ++ch)
                samples[ch][start + i] = processOne (samples[ch][start + i], ch, frame, start + i);
        }
    };

    run (ModuleId::gate, [this] (float s, int ch, const Frame& f, int)
         { return gate.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength); });
    run (ModuleId::sidechain,
         [this] (float s, int, const Frame& f, int)
         {
             return sidechain.processSample (s, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength,
                                             true, f.stutterLength, f.refreshLength);
         });
    run (ModuleId::fade, [this] (float s, int, const Frame& f, int)
         { return fade.processSample (s, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength); });
    run (ModuleId::lopass,
         [this] (float s, int ch, const Frame& f, int) {
             return lopass.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength);
         });
    run (ModuleId::hipass,
         [this] (float s, int ch, const Frame& f, int) {
             return hipass.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength);
         });
    run (ModuleId::telephone,
         [this] (float s, int ch, const Frame& f, int) {
             return telephone.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition,
                                             f.refreshLength);
         });
    run (ModuleId::saturation,
         [this] (float s, int ch, const Frame& f, int) {
             return saturation.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition,
                                              f.refreshLength);
         });
    run (ModuleId::distortion,
         [this] (float s, int ch, const Frame& f, int) {
             return distortion.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition,
                                              f.refreshLength);
         });
    run (ModuleId::exciter,
         [this] (float s, int ch, const Frame& f, int) {
             return exciter.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength);
         });
    run (ModuleId::bitcrusher,
         [this] (float s, int ch, const Frame& f, int) {
             return bitcrusher.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition,
                                              f.refreshLength);
         });
    run (ModuleId::lofi, [this] (float s, int ch, const Frame& f, int)
         { return lofi.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength); });
    run (ModuleId::vinyl,
         [this] (float s, int ch, const Frame& f, int index) {
             return vinyl.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength,
                                         index);
         });
    run (ModuleId::vibrato,
         [this] (float s, int ch, const Frame& f, int) {
             return vibrato.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength);
         });
    run (ModuleId::tremolo,
         [this] (float s, int ch, const Frame& f, int) {
             return tremolo.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength);
         });
    run (ModuleId::tapesim,
         [this] (float s, int ch, const Frame& f, int) {
             return tapesim.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength);
         });
    run (ModuleId::chorus,
         [this] (float s, int ch, const Frame& f, int) {
             return chorus.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength);
         });
    run (ModuleId::flanger,
         [this] (float s, int ch, const Frame& f, int) {
             return flanger.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength);
         });
    run (ModuleId::phaser,
         [this] (float s, int ch, const Frame& f, int) {
             return phaser.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength);
         });
    run (ModuleId::deesser,
         [this] (float s, int ch, const Frame& f, int) {
             return deesser.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength);
         });
    run (ModuleId::delay, [this] (float s, int ch, const Frame& f, int)
         { return delay.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength); });
    run (ModuleId::reverb,
         [this] (float s, int ch, const Frame& f, int) {
             return reverb.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength);
         });
    run (ModuleId::spread,
         [this] (float s, int ch, const Frame& f, int) {
             return spread.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition, f.refreshLength);
         });
    run (ModuleId::compressor,
         [this] (float s, int ch, const Frame& f, int) {
             return compressor.processSample (s, ch, f.slicePosition, f.stutterLength, f.refreshPosition,
                                              f.refreshLength);
         });

    // The limiter works on the whole block after the other modules.
}

//==============================================================================
juce::dsp::ProcessSpec StutterEngine::moduleSpec() const noexcept
{
    return { static_cast<double> (sampleRate.load()), maximumBlockSize.load(),
             static_cast<juce::uint32> (numChannels.load()) };
}

bool StutterEngine::reserveModule (ModuleId module) noexcept
{
    const auto processSpec = moduleSpec();
    try
    {
        visitModule (*this, module,
                     [&processSpec] (auto& m)
                     {
                         if constexpr (HasReserve<std::decay_t<decltype (m)>>::value)
                             m.reserve (processSpec);
                     });
        return true;
    }
    catch (...)
    {
        return false;
    }
}

bool StutterEngine::prepareModule (ModuleId module) noexcept
{
    const auto processSpec = moduleSpec();
    try
    {
        visitModule (*this, module, [&processSpec] (auto& m) { m.prepare (processSpec); });
        preparations[(size_t) indexOf (module)].fetch_add (1);
        return true;
    }
    catch (...)
    {
        // A module that cannot be prepared (its memory could not be allocated) stays off.
        return false;
    }
}

void StutterEngine::resetModule (ModuleId module) noexcept
{
    visitModule (*this, module,
                 [] (auto& m)
                 {
                     if constexpr (HasReset<std::decay_t<decltype (m)>>::value)
                         m.reset();
                 });
}

void StutterEngine::resetActiveModules() noexcept
{
    for (int i = 0; i < numModules; ++i)
        if (isModuleActive (static_cast<ModuleId> (i)))
            resetModule (static_cast<ModuleId> (i));
}
