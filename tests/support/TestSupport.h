#pragma once

#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport
{
// A host transport: tempo, position in samples, playing. Each field can be withheld.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override;

    double bpm = 120.0;
    juce::int64 timeInSamples = 0;
    bool playing = true;
    bool givesPosition = true;
    bool givesBpm = true;
    bool givesTime = true;
};

// A processor prepared at a sample rate and block size, driven through a fake play head.
struct ProcessorHarness
{
    explicit ProcessorHarness (double sampleRate = 48000.0, int blockSize = 512, int channels = 2);

    // Sets a parameter in its own units, as the host would (notifying the listeners).
    void set (const juce::String& id, float value);
    float get (const juce::String& id) const;

    // Processes the block in place and advances the play head by its length.
    void process (juce::AudioBuffer<float>& block);

    std::unique_ptr<QNRivetfallAudioProcessor> processor;
    FakePlayHead playHead;
    double sampleRate;
    int blockSize;
};

// Sets a parameter of a processor in its own units.
void setParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value);

// Every parameter's value in its own units, in layout order.
std::vector<float> allParameterValues (const juce::AudioProcessorValueTreeState& state);

// The values a preset file's text (or a saved state's XML) holds, read from its XML, in layout
// order; NaN for a parameter it does not mention.
std::vector<float> presetTextValues (const juce::String& text);

// A new, empty folder under the system's temporary folder, its name the prefix and a random
// part; the caller deletes it.
juce::File makeTemporaryFolder (const juce::String& prefix);

// Sets an environment variable while it lives (unset when the value is none), then restores it.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* name, const std::optional<std::string>& value);
    ~ScopedEnvironmentVariable();

    ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

private:
    std::string name;
    std::optional<std::string> previous;
};

// A state block as a host hands it over: the magic number, the text's length in bytes, the text
// and a closing zero byte.
juce::MemoryBlock wrapState (const juce::String& xmlText, juce::uint32 magic = 0x21324356);

// Checks that a saved state holds the parameter state: a "PARAMETERS" root with exactly one
// "PARAM" child, with a value, for each of the 277 parameter IDs.
void expectEveryParameterSaved (const juce::XmlElement& state);

juce::AudioBuffer<float> sine (int channels, int numSamples, double frequency, double sampleRate,
                               float amplitude = 0.5f);
juce::AudioBuffer<float> noise (int channels, int numSamples, float amplitude = 0.5f, juce::int64 seed = 1234);

// RMS over samples [start, start + count) of one channel.
double rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int count);

// Gain of a per-sample processor for a steady sine: RMS out / RMS in over the last half of the
// run, after the first half settled it.
double steadySineGain (const std::function<float (float)>& process, double frequency, double sampleRate,
                       float amplitude = 0.1f, int numSamples = 1 << 15);

bool allFinite (const juce::AudioBuffer<float>& buffer);
bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

// The IDs of the parameters with a logarithmic range (the frequencies and their range twins).
std::vector<juce::String> logarithmicParameterIds();

// What the host, a saved state and the engine read of a parameter: its normalised value decoded.
float heldValue (const juce::RangedAudioParameter& parameter);

struct ParameterValue
{
    juce::String id;
    float value;
};

// Values that logarithmic parameters hold which their range's plain encoding misses: set to the
// encoding of such a value, a parameter holds the float beside it. Found (once per process) by a
// sweep over every 2039th normalised float from 0 to 1, as a host may set them.
const std::vector<ParameterValue>& valuesThePlainEncodingMisses();
} // namespace testsupport
