/*
 * The host-facing processor. The constructor builds the parameter state from the table and
 * registers the processor as a listener on every parameter, so any change pushes all values into
 * the engine and the three processor gains again. Each block takes input gain, an input level
 * reading and a dry copy. It then reads the play head and runs the engine. Dry audio is put back
 * before a captured freeze start, and the block is mixed dry against wet, given output gain and
 * measured. The state is saved as the parameter XML plus the preset selection, behind a magic word
 * and a length. It is restored through the shared parameter restore. prepareToPlay must run before
 * processBlock so that the dry buffer and the engine are sized.
 */
#include "processor/PluginProcessor.h"

#include "editor/PluginEditor.h"
#include "processor/ParameterAccess.h"
#include "processor/StateText.h"

#include <cmath>

namespace
{
// The first four bytes of a saved state, read little-endian, must equal this or
// setStateInformation ignores the data.
constexpr juce::uint32 stateMagic = 0x21324356;

// The decibels are converted to a linear gain once per block and every channel is scaled in place:
// 0 dB gives a gain of 1 and leaves the block as it is.
void applyGainDb (juce::AudioBuffer<float>& block, float decibels) noexcept
{
    const auto gain = juce::Decibels::decibelsToGain (decibels);

    for (int ch = 0; ch < block.getNumChannels(); ++ch)
        juce::FloatVectorOperations::multiply (block.getWritePointer (ch), gain, block.getNumSamples());
}
} // namespace

QNRivetfallAudioProcessor::QNRivetfallAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMETERS", createParameterLayout()), engine (&apvts)
{
    // Resolved once by table position, so updateEngineParameters reads values by index instead of
    // looking up IDs on every change. This relies on the table's order matching ParamIndex.
    for (size_t i = 0; i < rawValues.size(); ++i)
        rawValues[i] = apvts.getRawParameterValue (parameterTable()[i].id);

    // The destructor removes the listeners over the same list.
    for (const auto& id : listenerOrder())
        apvts.addParameterListener (id, this);
}

QNRivetfallAudioProcessor::~QNRivetfallAudioProcessor()
{
    for (const auto& id : listenerOrder())
        apvts.removeParameterListener (id, this);
}

// Layout order, except that the timing parameters are registered free time, division, sync.
std::vector<juce::String> QNRivetfallAudioProcessor::listenerOrder()
{
    // The ten global parameters, with the timing ones in free time, division, sync order. The loop
    // below starts at numGlobalParameters, so it assumes the table lists these ten first.
    std::vector<juce::String> ids { ParamIDs::pageNum,     ParamIDs::input,           ParamIDs::mix,
                                    ParamIDs::output,      ParamIDs::stutterTimeFree, ParamIDs::stutterTimeBpm,
                                    ParamIDs::stutterSync, ParamIDs::refreshTimeFree, ParamIDs::refreshTimeBpm,
                                    ParamIDs::refreshSync };

    for (size_t i = numGlobalParameters; i < (size_t) numParameters; ++i)
        ids.emplace_back (parameterTable()[i].id);

    return ids;
}

juce::AudioProcessorValueTreeState::ParameterLayout QNRivetfallAudioProcessor::createParameterLayout()
{
    return createRivetfallParameterLayout();
}

const juce::String QNRivetfallAudioProcessor::getName() const
{
    return "Rivetfall";
}

void QNRivetfallAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const auto channels = getTotalNumOutputChannels();
    // Sized to the output channel count and the announced block size, so processBlock's copy does
    // not allocate for a block within that size.
    dryBuffer.setSize (channels, samplesPerBlock);
    dryBuffer.clear();

    preparedSampleRate = sampleRate;
    engine.prepare ({ sampleRate, static_cast<juce::uint32> (samplesPerBlock), static_cast<juce::uint32> (channels) });
    // Runs after engine.prepare, so the prepared engine starts from the current parameter values.
    updateEngineParameters();
}

void QNRivetfallAudioProcessor::releaseResources() {}

void QNRivetfallAudioProcessor::processBlock (juce::AudioBuffer<float>& block, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = block.getNumSamples();
    // Output channels beyond the inputs carry no input; they are cleared so that old buffer
    // contents are not processed.
    for (auto ch = getTotalNumInputChannels(); ch < std::min (getTotalNumOutputChannels(), block.getNumChannels());
         ++ch)
        block.clear (ch, 0, numSamples);

    applyGainDb (block, inputGainDb);
    storeLevels (block, inputLevel);

    // Sized by prepareToPlay: only a block larger than the host announced reallocates.
    dryBuffer.makeCopyOf (block, true);

    // Used when there is no play head or no position: 120 BPM, position 0, stopped.
    double tempo = 120.0;
    double position = 0.0;
    bool playing = false;
    bool hasTimeInSamples = false;

    if (auto* head = getPlayHead())
    {
        if (const auto info = head->getPosition())
        {
            if (const auto bpm = info->getBpm())
                tempo = *bpm;

            if (const auto time = info->getTimeInSamples())
            {
                position = static_cast<double> (*time);
                hasTimeInSamples = true;
            }

            // The Standalone app's player counts samples but has no transport: it plays for as
            // long as the audio runs. A plug-in host that says stopped stays stopped.
            playing = info->getIsPlaying() || wrapperType == wrapperType_Standalone;
        }
    }

    // NaN tells getLastBlockPositionSeconds that this block gave no host time.
    lastBlockPositionSamples = hasTimeInSamples ? position : std::numeric_limits<double>::quiet_NaN();

    // The freeze start is the host position of the first block after freeze was switched on.
    // A host that gives no time in samples leaves freeze on with nothing captured.
    if (freezeCaptureRequested.load())
    {
        // The request is consumed once. If freeze is on but the host gives no time,
        // freezeStartSample stays NaN and the gate stays unarmed.
        freezeCaptureRequested = false;
        if (freezeEnabled && hasTimeInSamples)
            freezeStartSample = position;
    }

    const auto freezeStart = freezeStartSample.load();
    const auto gateArmed = freezeEnabled && ! std::isnan (freezeStart);

    // First sample at or beyond the freeze start; -1 when the whole block lies before it.
    int firstProcessed = 0;
    if (gateArmed)
    {
        firstProcessed = -1;
        // Example: position 1000, freeze start 1010.5 and 64 samples give firstProcessed 11,
        // because 1011 is the first sum at or past the start. A start at or before 1000 gives 0,
        // and nothing is restored.
        for (int i = 0; i < numSamples; ++i)
        {
            if (position + i >= freezeStart)
            {
                firstProcessed = i;
                break;
            }
        }
    }

    engine.process (block, static_cast<float> (tempo), playing);

    // dryBuffer holds the block as it was before the engine: it restores what lies before the
    // freeze start.
    if (gateArmed && firstProcessed != 0)
    {
        // With -1 the whole block lies before the start, so all numSamples frames are taken from
        // the dry copy.
        const auto restored = firstProcessed < 0 ? numSamples : firstProcessed;
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            block.copyFrom (ch, 0, dryBuffer, ch, 0, restored);
    }

    const auto numChannels = block.getNumChannels();
    auto* const* wet = block.getArrayOfWritePointers();
    const auto* const* dry = dryBuffer.getArrayOfReadPointers();

    // The mix is a linear blend: m 0 is dry and m 1 is wet. For example, 25% with dry 0.4 and wet
    // 0.8 gives 0.4 + 0.4 × 0.25 = 0.5. mixPercent is not clamped here.
    for (int i = 0; i < numSamples; ++i)
    {
        // Re-read every frame, so a change made during the block takes effect within it.
        const auto m = mixPercent.load() / 100.0f;

        for (int ch = 0; ch < numChannels; ++ch)
            wet[ch][i] = dry[ch][i] + (wet[ch][i] - dry[ch][i]) * m;
    }

    applyGainDb (block, outputGainDb);
    storeLevels (block, outputLevel);
}

void QNRivetfallAudioProcessor::storeLevels (const juce::AudioBuffer<float>& block,
                                             std::array<std::atomic<float>, 2>& levels) noexcept
{
    // At most two channels are measured; with a mono block, channel 1 keeps its previous reading.
    for (int ch = 0; ch < std::min (2, block.getNumChannels()); ++ch)
        levels[(size_t) ch].exchange (block.getRMSLevel (ch, 0, block.getNumSamples()));
}

double QNRivetfallAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool QNRivetfallAudioProcessor::acceptsMidi() const
{
    return false;
}

bool QNRivetfallAudioProcessor::producesMidi() const
{
    return false;
}

bool QNRivetfallAudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* QNRivetfallAudioProcessor::createEditor()
{
    return new QNRivetfallAudioProcessorEditor (*this, apvts);
}

bool QNRivetfallAudioProcessor::hasEditor() const
{
    return true;
}

int QNRivetfallAudioProcessor::getNumPrograms()
{
    return 1;
}

int QNRivetfallAudioProcessor::getCurrentProgram()
{
    return 0;
}

void QNRivetfallAudioProcessor::setCurrentProgram (int) {}

const juce::String QNRivetfallAudioProcessor::getProgramName (int)
{
    return {};
}

void QNRivetfallAudioProcessor::changeProgramName (int, const juce::String&) {}

void QNRivetfallAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();
    if (const auto xml = state.createXml())
    {
        presetSelection.writeTo (*xml);
        copyXmlToBinary (*xml, destData);
    }
}

void QNRivetfallAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The data needs more than the 8 header bytes: 4 for the magic word and 4 for the text length.
    if (data == nullptr || sizeInBytes <= 8)
        return;

    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return;

    const auto length = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (length <= 0)
        return;

    // The text read is bounded by the bytes actually passed, so a header claiming a longer text
    // reads only what is there.
    const auto textLength = std::min (length, sizeInBytes - 8);
    const auto xml = parseStateText (reinterpret_cast<const char*> (bytes + 8), textLength);

    // The preset selection is taken only when the parameter restore accepted the element's tag.
    if (xml != nullptr && restoreParameterState (apvts, *xml))
        presetSelection.readFrom (*xml);
}

bool QNRivetfallAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();

    // Only mono or stereo output is accepted, and the input must be the same set.
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

void QNRivetfallAudioProcessor::setFreezeEnabled (bool shouldBeEnabled) noexcept
{
    freezeEnabled = shouldBeEnabled;

    if (shouldBeEnabled)
    {
        // The audio thread captures the position on the next block. Switching off clears both the
        // request and any captured start, so a later switch-on captures afresh.
        freezeCaptureRequested = true;
    }
    else
    {
        freezeCaptureRequested = false;
        freezeStartSample = std::numeric_limits<double>::quiet_NaN();
    }
}

std::optional<double> QNRivetfallAudioProcessor::getLastBlockPositionSeconds() const noexcept
{
    const auto position = lastBlockPositionSamples.load();
    const auto rate = preparedSampleRate.load();

    // The negated test also refuses a NaN rate, and a rate of 0 means prepareToPlay has not run
    // yet.
    if (std::isnan (position) || ! (rate > 0.0))
        return std::nullopt;

    return position / rate;
}

void QNRivetfallAudioProcessor::parameterChanged (const juce::String&, float)
{
    // The changed ID and value are ignored: every module value and all three gains are pushed
    // again from rawValues.
    updateEngineParameters();
}

void QNRivetfallAudioProcessor::updateEngineParameters()
{
    // Starts after the globals, so only module parameters reach the engine. For each one the
    // module is activated before its value is set.
    for (int i = numGlobalParameters; i < numParameters; ++i)
    {
        engine.activateModuleForParameter (i);
        engine.setParameter (i, rawValues[(size_t) i]->load());
    }

    // The three processor values are taken unbounded; only a non-finite value is refused.
    const auto storeIfFinite = [] (RelaxedAtomic<float>& target, const std::atomic<float>* source)
    {
        const auto value = source->load();
        if (std::isfinite (value))
            target = value;
    };

    storeIfFinite (inputGainDb, rawValues[ParamIndex::input]);
    storeIfFinite (mixPercent, rawValues[ParamIndex::mix]);
    storeIfFinite (outputGainDb, rawValues[ParamIndex::output]);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QNRivetfallAudioProcessor();
}
