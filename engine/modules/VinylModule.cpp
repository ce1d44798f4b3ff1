/*
 * Adds vinyl age noise to each sample: random pops, crackle from two smoothed random sources gated
 * by their own jumps, and low-passed hiss, all scaled by the age setting and blended with the dry
 * signal by the mix. SmoothNoise turns per-sample random draws into a held level that steps at a
 * chosen rate, with each step spread over two samples. With two or more prepared channels, the
 * noise for a sample index is made once; channel 0 takes the left value and every other channel
 * takes the right. The dry-plus-noise sum is faded at slice or refresh-cycle edges before the mix.
 */
#include "engine/modules/VinylModule.h"

using namespace modulesupport;

void SmoothNoise::init (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    phase = 0.0f;
    previous = 0.0f;
    rate = 0.001f;
}

void SmoothNoise::setRate (float frequency) noexcept
{
    // The rate is in steps per sample, so 7 Hz at 48 kHz is about 0.000146; it is capped at one
    // step per sample.
    rate = std::clamp (frequency / sampleRate, 0.0f, 1.0f);
}

float SmoothNoise::nextValue (RandomSource& random) noexcept
{
    // A level is drawn on every call, whether or not a step occurs, so each call takes one value
    // from the generator.
    const auto level = 2.0f * random.nextFloat() - 1.0f;
    auto out = previous;
    auto correction = 0.0f;
    phase += rate;

    if (phase >= 1.0f)
    {
        phase -= 1.0f;
        const auto t = phase / rate; // how far into this sample the step happened
        const auto jump = level - held;
        // The step is split over two outputs. With held at 0 jumping to 1 and t = 0.5, this call
        // outputs 0.125, the next outputs 0.875, and later calls output 1.
        out += 0.5f * t * t * jump;
        correction = -0.5f * (1.0f - t) * (1.0f - t) * jump;
        held = level;
    }

    previous = held + correction;

    // At a rate of 0.25 or below the output is the smoothed level; at 0.5 and above it is the
    // fresh draw. A rate of 0.375 blends the two half and half.
    const auto whiteness = std::clamp ((rate - 0.25f) * 4.0f, 0.0f, 1.0f);
    return out + (level - out) * whiteness;
}

void VinylModule::prepare (const juce::dsp::ProcessSpec& processSpec)
{
    // An unusable spec returns before any state changes, keeping the previous preparation.
    if (processSpec.sampleRate <= 0.0 || processSpec.maximumBlockSize == 0 || processSpec.numChannels == 0)
        return;

    sampleRate = static_cast<float> (processSpec.sampleRate);
    numChannels = static_cast<int> (processSpec.numChannels);
    edgeFade.prepare (processSpec.sampleRate, 10);

    for (auto* source : { &noiseA, &noiseB })
    {
        source->init (sampleRate);
        // init does not touch held, so it is zeroed here; the sources restart from silence on
        // prepare but not on reset.
        source->held = 0.0f;
    }

    // A one-pole decay with an 8 ms time constant: 384 samples at 48 kHz, a factor of about 0.9974
    // per sample.
    decay = std::exp (-1.0f / (sampleRate * 0.008f));

    // At rates below 17.8 kHz the hiss low-pass is held at 0.45 of the rate.
    const auto hiss = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (
        processSpec.sampleRate, designFrequency (8000.0f, sampleRate), 0.707f);

    for (auto& filter : hissFilters)
        filter.setCoefficients (hiss);

    reset();
}

void VinylModule::reset() noexcept
{
    // The smooth-noise sources, their last outputs and the generator carry on.
    lastSampleIndex = -1;
    // The gates close, and the crackle stays silent until a source jumps by more than 0.1.
    crackleEnvelope = {};
    noiseLeft = noiseRight = 0.0f;

    for (auto& filter : hissFilters)
        filter.reset();
}

void VinylModule::generateNoise (float a, float& left, float& right) noexcept
{
    // The crackle sources wander at 0.5 to 14 Hz.
    const auto wander = 0.5f + 11.5f * a;
    // Each call redraws the rate with a random 0 to 2 Hz offset, so the wander never settles on
    // one frequency.
    noiseA.setRate (2.0f * random.nextFloat() + wander);
    noiseB.setRate (2.0f * random.nextFloat() + wander);

    const auto e = noiseA.nextValue (random);
    const auto f = noiseB.nextValue (random);

    // A fast jump of a source re-arms its gate; otherwise the gate decays.
    crackleEnvelope[0] = std::abs (e - lastNoiseA) > 0.1f ? 1.0f : decay * crackleEnvelope[0];
    crackleEnvelope[1] = std::abs (f - lastNoiseB) > 0.1f ? 1.0f : decay * crackleEnvelope[1];
    // reset does not clear these, so the first comparison after a reset is made against the value
    // from before it.
    lastNoiseA = e;
    lastNoiseB = f;

    // A pop happens on a sample with probability p; its height is uniform below full.
    const auto p = 0.3f * std::clamp (0.6f * a, 0.0f, 1.0f);
    // Age 1 gives p = 0.18 and age 0.5 gives 0.09. A draw u below p is scaled by 1/p into [0, 1);
    // at age 0, p is 0 and nothing pops.
    const auto pop = [this, p]
    {
        const auto u = random.nextFloat();
        return p > u ? u / p : 0.0f;
    };
    const auto popLeft = pop();
    const auto popRight = pop();

    // White noise with a peak of 0.08 · age goes through each channel's 8 kHz low-pass.
    const auto hissLeft = hissFilters[0].processSample ((2.0f * random.nextFloat() - 1.0f) * 0.08f * a);
    const auto hissRight = hissFilters[1].processSample ((2.0f * random.nextFloat() - 1.0f) * 0.08f * a);

    // The noise is added to the caller's values, which run zeroes first. At age 1 a full pop adds
    // 0.25, and the crackle adds up to 0.15 of its source.
    left += 0.25f * a * popLeft + 0.15f * a * crackleEnvelope[0] * e + hissLeft;
    right += 0.25f * a * popRight + 0.15f * a * crackleEnvelope[1] * f + hissRight;
}

template <typename Maths>
void VinylModule::run (const ModuleBlock& block) noexcept
{
    const auto slice = followsSlice (followMode, refreshItemFollows);
    // Any follow choice other than 0 fades across the refresh cycle instead of the slice.
    const auto fadesTheCycle = followMode.load() != 0;
    const Glide inputs (input, inputRange), mixes (mix, mixRange), outputs (output, outputRange), ages (age, ageRange);

    forEachSample (block,
                   [&] (float sample, int channel, const Frame& frame, int sampleIndex)
                   {
                       const auto& p = frame.positions;
                       // Without a stutter or refresh length there is no position to fade by, so
                       // the sample passes through untouched, with no gain applied.
                       if (p.stutterLength <= 0 || p.refreshLength <= 0)
                           return sample;

                       const auto progress = frame.progress (slice);
                       const auto dry = clampUnit (sample) * inputGain (inputs.at (progress));
                       const auto m = mixes.at (progress);

                       if (isMixOff (m))
                           return clampUnit (dry * outputGain.gain<Maths> (outputs.at (progress)));

                       const auto a = std::clamp (ages.at (progress) * 0.01f, 0.0f, 1.0f);

                       float n = 0.0f;

                       // numChannels is the count from prepare, not the block's.
                       if (numChannels >= 2)
                       {
                           // One frame per sample index, shared by the channels of that frame.
                           if (sampleIndex != lastSampleIndex)
                           {
                               noiseLeft = noiseRight = 0.0f;
                               generateNoise (a, noiseLeft, noiseRight);
                               lastSampleIndex = sampleIndex;
                           }

                           n = channel == 0 ? noiseLeft : noiseRight;
                       }
                       else
                       {
                           // Mono makes a fresh pair for every sample and keeps only the left
                           // value, so the generator and sources advance as they do in stereo.
                           float left = 0.0f, right = 0.0f;
                           generateNoise (a, left, right);
                           n = left;
                       }

                       auto u = dry + n;

                       if (fadesTheCycle)
                       {
                           // The cycle fade applies only when the cycle outlasts the stutter;
                           // otherwise u passes unfaded.
                           if (p.refreshLength > p.stutterLength)
                               u = edgeFade.applyOut (edgeFade.applyInOut (u, p.refreshPosition, p.refreshLength),
                                                      p.refreshPosition, p.refreshLength);
                       }
                       else
                       {
                           // The fade follows the sample's position within the stutter slice.
                           u = edgeFade.applyInOut (u, p.slicePosition, p.stutterLength);
                       }

                       // Here the output gain scales the whole blend, dry part included.
                       return clampUnit ((dry + (m / 100.0f) * (u - dry)) *
                                         outputGain.gain<Maths> (outputs.at (progress)));
                   });
}

void VinylModule::process (const ModuleBlock& block) noexcept
{
    run<ProcessingMaths> (block);
}

void VinylModule::processExactly (const ModuleBlock& block) noexcept
{
    run<ExactMaths> (block);
}
