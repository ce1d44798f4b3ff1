/*
 * Renders a stereo drum pattern by adding synthesized hits into a cleared buffer. For each beat,
 * makeDrumLoop adds a pitch-swept sine kick on even beats or a noise hit on odd beats, plus two
 * short bright noise hits at the beat and half-beat. Hits overlap by summing, and they are cut off
 * at the buffer's end. One seeded Random feeds every noise hit, so the call order fixes the
 * output.
 */
#include "TestSignal.h"

#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;

void addKick (juce::AudioBuffer<float>& out, int start, double sampleRate)
{
    const auto length = static_cast<int> (0.35 * sampleRate);
    double phase = 0.0;

    for (int i = 0; i < length && start + i < out.getNumSamples(); ++i)
    {
        const auto t = i / sampleRate;
        // The pitch glides from 155 Hz toward 45 Hz; at t = 0.1 s, exp(-3) ≈ 0.05, which gives
        // about 50.5 Hz.
        const auto frequency = 45.0 + 110.0 * std::exp (-t * 30.0);
        // The phase is accumulated step by step so that the changing frequency glides without
        // phase jumps.
        phase += twoPi * frequency / sampleRate;
        const auto value = static_cast<float> (0.8 * std::sin (phase) * std::exp (-t * 9.0));

        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            out.addSample (ch, start + i, value);
    }
}

void addNoiseHit (juce::AudioBuffer<float>& out, int start, double sampleRate, double seconds, double decay,
                  float level, float brightness, juce::Random& random)
{
    const auto length = static_cast<int> (seconds * sampleRate);
    float previous = 0.0f;

    for (int i = 0; i < length && start + i < out.getNumSamples(); ++i)
    {
        const auto noise = random.nextFloat() * 2.0f - 1.0f;
        // brightness 1 keeps the noise's top end (a difference), 0 its body (a sum)
        const auto shaped = brightness * (noise - previous) * 0.5f + (1.0f - brightness) * (noise + previous) * 0.5f;
        previous = noise;
        const auto value = level * shaped * static_cast<float> (std::exp (-(i / sampleRate) * decay));

        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            out.addSample (ch, start + i, value * (ch == 0 ? 1.0f : 0.9f));
    }
}
} // namespace

juce::AudioBuffer<float> makeDrumLoop (double sampleRate, double bpm, int bars)
{
    // Kept fractional, so each beat's start is rounded on its own and no drift builds up; 120 bpm
    // at 48 kHz gives 24000.
    const auto samplesPerBeat = 60.0 / bpm * sampleRate;
    const auto beats = bars * 4;
    juce::AudioBuffer<float> out (2, static_cast<int> (beats * samplesPerBeat));
    // The hits use addSample, so the buffer must start silent.
    out.clear();

    juce::Random random (20240611);

    for (int beat = 0; beat < beats; ++beat)
    {
        const auto start = static_cast<int> (beat * samplesPerBeat);

        if (beat % 2 == 0)
            addKick (out, start, sampleRate);
        else
            addNoiseHit (out, start, sampleRate, 0.2, 18.0, 0.5f, 0.4f, random);

        for (int half = 0; half < 2; ++half)
            addNoiseHit (out, start + static_cast<int> (half * samplesPerBeat / 2), sampleRate, 0.05, 60.0, 0.25f, 1.0f,
                         random);
    }

    return out;
}
