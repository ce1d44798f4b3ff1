#pragma once

#include "engine/EdgeFade.h"
#include "engine/FastMaths.h"
#include "engine/ModuleSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cstddef>

// Imposes one of seven recorded ducking envelopes, stretched over the followed period, as if a
// sidechain compressor keyed by a kick drum were pumping the signal. Its glided settings are
// smoothed by ramps, and the enveloped signal is faded at the edges of the followed period.
class SidechainModule
{
public:
    // The follow choice's "Refresh" item selects this period, "Stutter" the other.
    static constexpr RefreshItemFollows refreshItemFollows = RefreshItemFollows::refreshCycle;

    static constexpr int numShapes = 7;

    // Decodes the seven embedded recordings; the only work done before preparation.
    SidechainModule();

    void prepare (const juce::dsp::ProcessSpec& processSpec);

    // Audio thread (or before processing starts): the ramps jump to the settings' own values.
    void reset() noexcept;

    // Every channel of every sample takes the same envelope value: the module keeps no state per
    // channel.
    void process (const ModuleBlock& block) noexcept;
    // process with the maths library's functions in place of the faster forms that process
    // takes: the reference that bounds their error.
    void processExactly (const ModuleBlock& block) noexcept;

    // The settings, from whichever thread changes a parameter.
    void set (Setting SidechainModule::*setting, float value) noexcept { this->*setting = value; }

    // A change of the follow choice restarts the ramps; the same choice again does nothing.
    void setFollowMode (int mode) noexcept;

    // Asked for by the follow setter on any thread when the follow choice changes; done on the
    // audio thread before the next processed sample.
    void requestReset() noexcept { resetPending.request(); }

    // The envelope of a shape (limited to 0 to 6) stretched over a period of the given length and
    // read cyclically at a position in it; 1 while the host does not play or for an empty period.
    float envelopeAt (int shapeIndex, bool isPlaying, int position, int length) const noexcept;

    // The decoded envelope of a shape index (limited to 0 to 6); never changed after construction.
    const juce::AudioBuffer<float>& getShape (int index) const noexcept;

    // The embedded recording of a shape index (limited to 0 to 6): a 16-bit stereo WAV file.
    struct Recording
    {
        const void* data = nullptr;
        std::size_t size = 0;
    };
    static Recording getRecording (int index) noexcept;

    // Settings, written through the setters on any thread.
    FollowChoice followMode { 0 };
    Setting vol { -60.1f }, volRange { -60.1f };
    Setting mix { 0.0f }, mixRange { 0.0f };
    Setting input { 0.0f }, inputRange { 0.0f };
    Setting output { 0.0f }, outputRange { 0.0f };
    Setting shape { 0.0f };

private:
    template <typename Maths>
    void run (const ModuleBlock& block) noexcept;

    static void loadShape (juce::AudioFormatManager& formats, const Recording& recording,
                           juce::AudioBuffer<float>& destination);
    // What one read of the envelope depends on: the shape, whether the host plays, and the
    // position in and length of the followed period.
    struct EnvelopeRead
    {
        int shapeIndex = 0;
        bool isPlaying = false;
        int position = 0;
        int length = 0;
        bool operator== (const EnvelopeRead& other) const noexcept
        {
            return shapeIndex == other.shapeIndex && isPlaying == other.isPlaying && position == other.position &&
                   length == other.length;
        }
    };

    // envelopeAt, reusing the last value while the read repeats.
    float envelopeFor (const EnvelopeRead& read) noexcept;

    float sampleRate = 44100.0f;
    EdgeFade edgeFade;
    juce::SmoothedValue<float> mixRamp { 0.0f }, volRamp { 0.0f }, inputRamp { 0.0f }, outputRamp { 0.0f };
    std::array<juce::AudioBuffer<float>, numShapes> shapes;
    PendingRequest resetPending;

    // The gains, worked out again only when their decibels move.
    modulesupport::GainCache inputGains, volumeGains, outputGains;

    // Both channels of a frame read the envelope at the same place: the second reuses the read.
    // The first entry is true as it stands: without playback the envelope is 1.
    EnvelopeRead lastEnvelopeRead;
    float lastEnvelope = 1.0f;
};
