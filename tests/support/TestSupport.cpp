/*
 * Helpers the tests share: a fake host transport, a harness that prepares a processor and runs
 * blocks through it, readers that list parameter values in parameterTable order, and generators
 * and measures for audio buffers. The parameter helpers all walk parameterTable, so their vectors
 * line up index by index. valuesThePlainEncodingMisses sweeps a private processor once and caches
 * the result for the process. wrapState builds the byte layout that unwrapPluginState reads back.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace testsupport
{
juce::Optional<juce::AudioPlayHead::PositionInfo> FakePlayHead::getPosition() const
{
    // With givesPosition false the host reports no position at all. Otherwise tempo and time are
    // each left out when their flag is off, and the playing state is always set.
    if (! givesPosition)
        return {};

    PositionInfo info;
    if (givesBpm)
        info.setBpm (bpm);
    if (givesTime)
        info.setTimeInSamples (timeInSamples);
    info.setIsPlaying (playing);
    return info;
}

void setParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
{
    auto* parameter = state.getParameter (id);
    jassert (parameter != nullptr);
    // The value is in the parameter's own units and is converted to 0..1 before the host-style
    // set, so listeners hear the change. An unknown ID trips the assertion in debug builds.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

std::vector<float> allParameterValues (const juce::AudioProcessorValueTreeState& state)
{
    std::vector<float> values;
    for (const auto& info : parameterTable())
        values.push_back (state.getRawParameterValue (info.id)->load());
    return values;
}

std::vector<float> presetTextValues (const juce::String& text)
{
    // A later entry with the same id overwrites an earlier one, and an entry without a value
    // attribute reads as 0. Text that does not parse as XML leaves the map empty, so every value
    // comes out NaN.
    std::map<juce::String, float> byId;
    if (const auto xml = juce::parseXML (text))
        for (auto* entry : xml->getChildIterator())
            byId[entry->getStringAttribute ("id")] = (float) entry->getDoubleAttribute ("value");

    std::vector<float> values;
    for (const auto& info : parameterTable())
    {
        const auto found = byId.find (info.id);
        values.push_back (found != byId.end() ? found->second : std::nanf (""));
    }
    return values;
}

juce::File makeTemporaryFolder (const juce::String& prefix)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile (prefix + juce::String::toHexString (juce::Random().nextInt64()));
    folder.createDirectory();
    return folder;
}

namespace
{
void setEnvironmentVariable (const std::string& name, const std::optional<std::string>& value)
{
    if (value.has_value())
        setenv (name.c_str(), value->c_str(), 1);
    else
        unsetenv (name.c_str());
}
} // namespace

ScopedEnvironmentVariable::ScopedEnvironmentVariable (const char* n, const std::optional<std::string>& value) : name (n)
{
    // When the variable was unset, previous stays empty, so the destructor unsets it again instead
    // of leaving the test's value behind.
    if (const auto* current = std::getenv (n))
        previous = current;
    setEnvironmentVariable (name, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    setEnvironmentVariable (name, previous);
}

void expectEveryParameterSaved (const juce::XmlElement& state)
{
    EXPECT_EQ (state.getTagName(), "PARAMETERS");
    EXPECT_EQ (state.getNumChildElements(), numParameters);

    // Multisets keep duplicates, so an ID saved twice while another is missing still fails the
    // comparison even though the child count matches.
    std::multiset<juce::String> ids;
    for (auto* child : state.getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        EXPECT_TRUE (child->hasAttribute ("value"));
        ids.insert (child->getStringAttribute ("id"));
    }

    std::multiset<juce::String> expected;
    for (const auto& info : parameterTable())
        expected.insert (info.id);
    EXPECT_EQ (ids, expected);
}

ProcessorHarness::ProcessorHarness (double rate, int block, int channels)
    : processor (std::make_unique<QNRivetfallAudioProcessor>()), sampleRate (rate), blockSize (block)
{
    // Any channel count other than 1 gives stereo; 4, for example, still yields a stereo layout.
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    // The layout, play head and rate are all in place before prepareToPlay is called.
    processor->setBusesLayout (layout);
    processor->setPlayHead (&playHead);
    processor->setRateAndBufferSizeDetails (rate, block);
    processor->prepareToPlay (rate, block);
}

void ProcessorHarness::set (const juce::String& id, float value)
{
    setParameter (processor->apvts, id, value);
}

float ProcessorHarness::get (const juce::String& id) const
{
    return processor->apvts.getRawParameterValue (id)->load();
}

void ProcessorHarness::process (juce::AudioBuffer<float>& block)
{
    juce::MidiBuffer midi;
    processor->processBlock (block, midi);
    // The play head advances after the block, so each block sees its own start: two 512-sample
    // blocks run at times 0 and 512.
    playHead.timeInSamples += block.getNumSamples();
}

juce::AudioBuffer<float> sine (int channels, int numSamples, double frequency, double sampleRate, float amplitude)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    // The phase comes from the sample index alone, so every channel holds the same sine and each
    // call starts at phase 0.
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i,
                              amplitude * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi *
                                                                        frequency * i / sampleRate)));
    return buffer;
}

juce::AudioBuffer<float> noise (int channels, int numSamples, float amplitude, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, numSamples);
    // One generator fills the channels in turn, so the channels differ from one another, but the
    // same seed always rebuilds the same buffer. Each sample lies in [-amplitude, amplitude).
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

double rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int count)
{
    double sum = 0.0;
    for (int i = start; i < start + count; ++i)
        sum += static_cast<double> (buffer.getSample (channel, i)) * buffer.getSample (channel, i);
    // An empty range gives 0 instead of dividing by zero.
    return count > 0 ? std::sqrt (sum / count) : 0.0;
}

double steadySineGain (const std::function<float (float)>& process, double frequency, double sampleRate,
                       float amplitude, int numSamples)
{
    double sumIn = 0.0, sumOut = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = amplitude * static_cast<float> (
                                       std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate));
        const auto y = process (x);

        // Only the second half counts. With the default 32768 samples that is indices 16384
        // onward; for an odd count such as 5 it is indices 2 to 4.
        if (i >= numSamples / 2)
        {
            sumIn += static_cast<double> (x) * x;
            sumOut += static_cast<double> (y) * y;
        }
    }

    return std::sqrt (sumOut / sumIn);
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}

bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) !=
            0)
            return false;

    return true;
}

std::vector<juce::String> logarithmicParameterIds()
{
    std::vector<juce::String> ids;
    for (const auto& info : parameterTable())
        if (info.scale == ParameterScale::logarithmic)
            ids.emplace_back (info.id);
    return ids;
}

float heldValue (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

const std::vector<ParameterValue>& valuesThePlainEncodingMisses()
{
    // The lambda runs once, on the first call, and later calls return the cached vector. It uses a
    // processor of its own, so no test's parameter state is touched.
    static const auto found = []
    {
        std::vector<ParameterValue> values;
        QNRivetfallAudioProcessor processor;

        for (const auto& id : logarithmicParameterIds())
        {
            // Set without notifying: the processor's listeners would read all its parameters
            // for each of the half million values.
            auto& parameter = *processor.apvts.getParameter (id);
            // The bit patterns from 0 up to that of 1.0f are the non-negative floats up to 1 in
            // increasing order, subnormals included. Stepping the integer therefore samples
            // normalised values across the whole range.
            for (std::uint32_t bits = 0; bits <= 0x3f800000u; bits += 2039)
            {
                parameter.setValue (juce::readUnaligned<float> (&bits));
                const auto value = heldValue (parameter);
                // A value is recorded when re-encoding what the parameter holds and decoding it
                // again lands on a different float.
                parameter.setValue (parameter.convertTo0to1 (value));
                if (heldValue (parameter) != value)
                    values.push_back ({ id, value });
            }
        }
        return values;
    }();
    return found;
}
juce::MemoryBlock wrapState (const juce::String& xmlText, juce::uint32 magic)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    // writeInt writes little-endian. The length counts the text's UTF-8 bytes without the closing
    // zero, so "<a/>" gives a 13-byte block: 4, 4, 4 and 1 bytes.
    out.writeInt ((int) magic);
    out.writeInt ((int) xmlText.getNumBytesAsUTF8());
    out.write (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
    out.writeByte (0);
    // Flushing trims the block to the bytes written before it is returned; the stream's own
    // destructor would only run after the return.
    out.flush();
    return block;
}
} // namespace testsupport
