/*
 * Tests how the stutter engine times and shapes its output. Each cycle first records a slice,
 * passing it through, and then repeats that slice until the cycle ends. Slice and cycle lengths
 * come from tempo divisions or from free millisecond times. The anonymous helpers model the
 * expected output sample by sample: edgeGain gives the sine fade-in and cosine fade-out of a
 * slice, and expectedOutput adds the cycle-end fade. Other helpers push signals through a
 * ProcessorHarness block by block, so each test can compare real output with the model or with the
 * input. The tests also cover tempo restarts, a stopped transport, empty blocks, timing changes
 * and the capture-buffer cap.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>

using namespace testsupport;

namespace
{
// A fade maps its progress from 0 to 1 onto a quarter turn, so the sine rises from 0 to 1 and the
// cosine falls from 1 to 0.
constexpr double halfPi = 1.5707963267948966;

// Gain of the slice edge fades at a position in a slice of length n with fade length L.
double edgeGain (int position, int n, int L)
{
    // The fade-in is tested first, so it wins when the slice is shorter than two fades. For
    // example, with L = 661, position 300 gives sin(300/661 · halfPi).
    if (position < L)
        return std::sin (std::clamp ((double) position / L, 0.0, 1.0) * halfPi);
    // The fade-out covers the last L positions. For n = 16537 and L = 661, position 16536 gives
    // cos(660/661 · halfPi), which is just above zero.
    if (position > n - L)
        return std::cos (std::clamp ((double) (position - (n - L)) / L, 0.0, 1.0) * halfPi);
    return 1.0;
}

// What a listener hears at sample n of a run that started a cycle at sample 0, with constant
// slice length S, cycle length R and fade length L.
double expectedOutput (const std::vector<float>& input, int n, int S, int R, int L)
{
    // Rounding down to a multiple of R finds the cycle's first sample, so the model holds only
    // while cycles begin at sample 0 and R stays fixed.
    const auto cycleStart = n / R * R;
    const auto r = n - cycleStart;

    // During the first S samples of a cycle the live input is heard, faded at the slice edges and
    // clamped to ±1.
    if (r < S)
        return std::clamp (input[(size_t) n] * edgeGain (r, S, L), -1.0, 1.0);

    // Repetitions wrap within the slice. For R = 22050 and S = 16537, r = 22049 gives p = 5512.
    const auto p = (r - S) % S;
    auto s = std::clamp (input[(size_t) (cycleStart + p)] * edgeGain (p, S, L), -1.0, 1.0);
    // The last L samples of the cycle get a further cosine fade on top of the repetition's own
    // edge fade.
    if (r > R - L)
        s *= std::cos (std::clamp ((double) (r - (R - L)) / L, 0.0, 1.0) * halfPi);
    return s;
}

std::vector<float> testSignal (int length)
{
    std::vector<float> x ((size_t) length);
    for (int n = 0; n < length; ++n)
        x[(size_t) n] = 0.8f * (float) std::sin (2.0 * 3.141592653589793 * n / 1234.5) * (n % 3 == 0 ? 1.0f : 0.9f);
    return x;
}

// Runs a stereo signal through the harness in blocks; channel 1 carries the negated signal.
std::vector<float> runChannelZero (ProcessorHarness& harness, const std::vector<float>& x)
{
    std::vector<float> out (x.size());
    for (size_t start = 0; start < x.size(); start += (size_t) harness.blockSize)
    {
        // The last block may be shorter than blockSize.
        const auto length = (int) std::min ((size_t) harness.blockSize, x.size() - start);
        juce::AudioBuffer<float> block (2, length);
        for (int i = 0; i < length; ++i)
        {
            block.setSample (0, i, x[start + (size_t) i]);
            block.setSample (1, i, -x[start + (size_t) i]);
        }
        harness.process (block);
        for (int i = 0; i < length; ++i)
            out[start + (size_t) i] = block.getSample (0, i);
    }
    return out;
}

// Runs two signals through the harness in blocks, one per channel; returns both channels.
std::array<std::vector<float>, 2> runStereo (ProcessorHarness& harness, const std::array<std::vector<float>, 2>& x)
{
    // Both outputs take the length of channel 0, so channel 1 must be at least as long.
    std::array<std::vector<float>, 2> out { std::vector<float> (x[0].size()), std::vector<float> (x[0].size()) };
    for (size_t start = 0; start < x[0].size(); start += (size_t) harness.blockSize)
    {
        const auto length = (int) std::min ((size_t) harness.blockSize, x[0].size() - start);
        juce::AudioBuffer<float> block (2, length);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                block.setSample (ch, i, x[(size_t) ch][start + (size_t) i]);

        harness.process (block);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                out[(size_t) ch][start + (size_t) i] = block.getSample (ch, i);
    }
    return out;
}

StutterEngine& engineOf (ProcessorHarness& harness)
{
    return harness.processor->getEngine();
}
} // namespace

TEST (EngineTiming, DivisionTableHoldsBeatsPerDivision)
{
    // Index 14 is 3/4 beat (0.375 s at 120 BPM), index 16 one beat, index 21 four beats and index
    // 22 eight beats.
    const float expected[] = { 1.0f / 48, 1.0f / 32, 3.0f / 64, 1.0f / 24, 1.0f / 16, 3.0f / 32, 1.0f / 12,
                               1.0f / 8,  3.0f / 16, 1.0f / 6,  1.0f / 4,  3.0f / 8,  1.0f / 3,  1.0f / 2,
                               3.0f / 4,  2.0f / 3,  1.0f,      3.0f / 2,  4.0f / 3,  2.0f,      3.0f,
                               4.0f,      8.0f,      16.0f,     32.0f };

    for (size_t i = 0; i < std::size (expected); ++i)
        EXPECT_FLOAT_EQ (StutterEngine::divisionBeats[i], expected[i]) << i;
}

TEST (EngineTiming, SliceAndCycleLengths)
{
    struct Case
    {
        const char* what;
        double sampleRate, bpm;
        bool sync;
        float stutterDivision, refreshDivision, stutterMs, refreshMs;
        int slice, cycle;
    };

    // Lengths by hand: seconds x rate, truncated.
    const Case cases[] = {
        { "defaults at 44.1 kHz", 44100, 120, true, 14, 16, 375, 500, 16537, 22050 },
        { "defaults at 48 kHz", 48000, 120, true, 14, 16, 375, 500, 18000, 24000 },
        { "free times at 44.1 kHz", 44100, 120, false, 14, 16, 375, 500, 16537, 22050 },
        { "shortest and longest free", 48000, 120, false, 0, 0, 5, 10000, 240, 480000 },
        { "90 BPM: 0.5 s and 2/3 s", 44100, 90, true, 14, 16, 375, 500, 22050, 29400 },
        { "1/128 T and 2 bars at 120", 48000, 120, true, 0, 22, 375, 500, 500, 192000 },
        { "dotted 1/8 at 133 BPM", 44100, 133, true, 8, 13, 375, 500, 3730, 9947 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcessorHarness harness (c.sampleRate, 256);
        harness.set ("stutterSync", c.sync ? 1.0f : 0.0f);
        harness.set ("refreshSync", c.sync ? 1.0f : 0.0f);
        harness.set ("stutterTimeBpm", c.stutterDivision);
        harness.set ("refreshTimeBpm", c.refreshDivision);
        harness.set ("stutterTimeFree", c.stutterMs);
        harness.set ("refreshTimeFree", c.refreshMs);
        harness.playHead.bpm = c.bpm;

        juce::AudioBuffer<float> block (2, 256);
        for (int b = 0; b < 2; ++b) // a tempo other than 120 restarts on the second block
        {
            block.clear();
            harness.process (block);
        }

        EXPECT_EQ (engineOf (harness).getStutterLength(), c.slice);
        EXPECT_EQ (engineOf (harness).getRefreshLength(), c.cycle);
    }
}

TEST (EngineTiming, RecordsThenRepeatsTheSliceWithEdgeFades)
{
    for (const auto rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        ProcessorHarness harness (rate, 512);
        // The default slice is 0.375 s, the cycle 0.5 s and the fade 15 ms. At 44.1 kHz that is
        // 16537, 22050 and 661 samples.
        const auto S = (int) (0.375 * rate), R = (int) (0.5 * rate), L = (int) (0.015 * rate);
        // Two whole cycles and part of a third, so a second recording is checked as well.
        const auto x = testSignal (2 * R + 3000);
        const auto y = runChannelZero (harness, x);

        for (int n = 0; n < (int) x.size(); ++n)
            ASSERT_NEAR (y[(size_t) n], expectedOutput (x, n, S, R, L), 2.0e-6) << "sample " << n;
    }
}

// Each channel records and repeats its own slice, so a stereo image survives the repetition:
// the two channels carry unrelated signals here, and each is checked against its own input.
TEST (EngineTiming, EachChannelRepeatsItsOwnSlice)
{
    for (const auto rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        ProcessorHarness harness (rate, 512);
        const auto S = (int) (0.375 * rate), R = (int) (0.5 * rate), L = (int) (0.015 * rate);
        const auto length = 2 * R + 3000;

        std::array<std::vector<float>, 2> x { testSignal (length), std::vector<float> ((size_t) length) };
        for (int n = 0; n < length; ++n)
            x[1][(size_t) n] =
                0.6f * (float) std::sin (2.0 * 3.141592653589793 * n / 97.3) + (n % 5 == 0 ? 0.2f : -0.1f);

        const auto y = runStereo (harness, x);

        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < length; ++n)
                ASSERT_NEAR (y[(size_t) ch][(size_t) n], expectedOutput (x[(size_t) ch], n, S, R, L), 2.0e-6)
                    << "channel " << ch << ", sample " << n;
    }
}

TEST (EngineTiming, EdgeFadeValuesAtTheirEnds)
{
    ProcessorHarness harness (44100.0, 512);
    // A constant 0.5 makes each output sample equal to 0.5 times the gain in force there.
    const std::vector<float> x (22050 + 100, 0.5f);
    const auto y = runChannelZero (harness, x);

    EXPECT_EQ (y[0], 0.0f);                                                // slice start: silent
    EXPECT_FLOAT_EQ (y[661], 0.5f);                                        // fade-in done
    EXPECT_NEAR (y[16536], 0.5 * std::cos (660.0 / 661.0 * halfPi), 1e-7); // slice end
    EXPECT_FLOAT_EQ (y[16537 + 661], 0.5f);                                // a repetition at full level
    EXPECT_NEAR (y[22050 - 661], 0.5, 1e-6);                               // refresh-end fade not yet begun
    // The last sample of the cycle fades twice: the repetition's own edge and the cycle's end.
    const auto lastRepeatPosition = (22049 - 16537) % 16537;
    EXPECT_NEAR (y[22049], 0.5 * edgeGain (lastRepeatPosition, 16537, 661) * std::cos (660.0 / 661.0 * halfPi), 1e-7);
    EXPECT_GT (y[22049], 0.0f);
    EXPECT_EQ (y[22050], 0.0f); // the next cycle records afresh
}

TEST (EngineTiming, ATempoChangeLeavesOneBlockUntouchedAndRestartsTheNext)
{
    ProcessorHarness harness (44100.0, 512);
    auto first = noise (2, 512, 0.5f, 1);
    harness.process (first);
    // A processed block starts with the slice's fade-in at sin(0), so its first sample is zero.
    EXPECT_EQ (first.getSample (0, 0), 0.0f); // processed: the slice fades in

    harness.playHead.bpm = 90.0;
    auto second = noise (2, 512, 0.5f, 2);
    const auto secondInput = second;
    harness.process (second);
    // The block in which the tempo changes passes through unchanged.
    EXPECT_TRUE (identical (second, secondInput));

    auto third = noise (2, 512, 0.5f, 3);
    harness.process (third);
    EXPECT_EQ (third.getSample (0, 0), 0.0f); // a fresh slice starts at the block's first sample
    // 3/4 beat at 90 BPM is 0.5 s, which is 22050 samples.
    EXPECT_EQ (engineOf (harness).getStutterLength(), 22050);
}

TEST (EngineTiming, TempoIsComparedInHundredths)
{
    struct Case
    {
        double bpm;
        bool restarts;
    };

    // 120.004 lies within a hundredth of 120 and keeps running, while 120.01 restarts. Zero and
    // negative tempos are ignored.
    for (const auto& c : { Case { 120.004, false }, Case { 120.01, true }, Case { 0.0, false }, Case { -30.0, false } })
    {
        SCOPED_TRACE (c.bpm);
        ProcessorHarness harness (44100.0, 512);
        auto block = noise (2, 512);
        harness.process (block);

        harness.playHead.bpm = c.bpm;
        auto next = noise (2, 512, 0.5f, 7);
        const auto input = next;
        harness.process (next);
        // An unchanged block marks a restart, as in the test above.
        EXPECT_EQ (identical (next, input), c.restarts);
        EXPECT_EQ (engineOf (harness).getStutterLength(), 16537); // 0 or below keeps the old tempo
    }
}

TEST (EngineTiming, StoppingClearsTheDisplayAndResumingRecordsAfresh)
{
    ProcessorHarness harness (44100.0, 512);
    const std::vector<float> constant (1024, 0.5f);
    runChannelZero (harness, constant);
    // After 1024 samples the last processed position is 1023, so progress is 1023 over the length.
    EXPECT_NEAR (engineOf (harness).getDisplayStutterProgress(), 1023.0f / 16537.0f, 1e-7f);
    EXPECT_NEAR (engineOf (harness).getDisplayRefreshProgress(), 1023.0f / 22050.0f, 1e-7f);

    harness.playHead.playing = false;
    auto stopped = noise (2, 512);
    const auto input = stopped;
    harness.process (stopped);
    // With the transport stopped, blocks pass through unchanged and both progress values read
    // zero.
    EXPECT_TRUE (identical (stopped, input));
    EXPECT_EQ (engineOf (harness).getDisplayStutterProgress(), 0.0f);
    EXPECT_EQ (engineOf (harness).getDisplayRefreshProgress(), 0.0f);

    harness.playHead.playing = true;
    const auto resumed = runChannelZero (harness, constant);
    EXPECT_EQ (resumed[0], 0.0f);
    // A fresh slice fades in from its start again.
    EXPECT_NEAR (resumed[300], 0.5 * std::sin (300.0 / 661.0 * halfPi), 1e-7);
}

TEST (EngineTiming, ASliceAsLongAsTheCycleIsNeverRepeatedNorFaded)
{
    ProcessorHarness harness (44100.0, 512);
    // The slice (eight beats) outlasts the cycle (one beat), so no part of a cycle is ever
    // repeated.
    harness.set ("stutterTimeBpm", 22); // two bars
    harness.set ("refreshTimeBpm", 10); // a quarter note

    auto block = noise (2, 512, 1.5f); // beyond full scale: nothing clamps it either
    for (int b = 0; b < 100; ++b)
    {
        auto input = noise (2, 512, 1.5f, b);
        block = input;
        harness.process (block);
        // Output stays identical even at 1.5, so no clamp or fade is applied.
        ASSERT_TRUE (identical (block, input)) << "block " << b;
    }
}

TEST (EngineTiming, ASliceShorterThanItsFadesOnlyFadesIn)
{
    ProcessorHarness harness (44100.0, 512);
    harness.set ("stutterSync", 0);
    // 5 ms at 44.1 kHz is 220.5, which truncates to 220. The fade length of 661 exceeds the slice,
    // so each repetition only rises, restarting at n % 220.
    harness.set ("stutterTimeFree", 5); // 220 samples, fade 661
    const std::vector<float> constant (512, 0.5f);
    const auto y = runChannelZero (harness, constant);

    for (int n : { 0, 100, 219, 220, 439 })
        EXPECT_NEAR (y[(size_t) n], 0.5 * std::sin ((n % 220) / 661.0 * halfPi), 1e-7) << n;
}

TEST (EngineTiming, TimingChangesWaitForTheNextCycle)
{
    ProcessorHarness harness (44100.0, 512);
    const std::vector<float> silence (1024, 0.0f);
    runChannelZero (harness, silence);

    // The change comes mid-cycle, after 1024 samples, so the slice length must hold until the
    // cycle ends.
    harness.set ("stutterTimeBpm", 10);
    runChannelZero (harness, silence);
    EXPECT_EQ (engineOf (harness).getStutterLength(), 16537);

    // 2048 samples have run so far. This block reaches one sample past the 22050-sample cycle, so
    // the next cycle has begun with the new division.
    runChannelZero (harness, std::vector<float> (22050 - 2048 + 1, 0.0f));
    EXPECT_EQ (engineOf (harness).getStutterLength(), 5512); // 1/4 beat at 120 BPM
}

TEST (EngineTiming, AnEmptyBlockMovesNoPosition)
{
    // Two harnesses are fed the same samples, and only one gets an empty block between them.
    ProcessorHarness withEmpty (44100.0, 512), without (44100.0, 512);
    const auto x = testSignal (4096);

    auto a = runChannelZero (withEmpty, std::vector<float> (x.begin(), x.begin() + 1000));
    juce::AudioBuffer<float> empty (2, 0);
    withEmpty.process (empty);
    auto b = runChannelZero (withEmpty, std::vector<float> (x.begin() + 1000, x.end()));
    a.insert (a.end(), b.begin(), b.end());

    const auto reference = runChannelZero (without, x);
    EXPECT_EQ (a, reference);
}

TEST (EngineTiming, LongSlicesAreCappedToTheCaptureBuffer)
{
    // At 10 BPM a whole-bar slice lasts 24 seconds, longer than the 12-second capture buffer;
    // it repeats within a two-bar cycle, so it repeats its first 12 seconds.
    ProcessorHarness harness (8000.0, 512);
    harness.playHead.bpm = 10.0;
    // At 10 BPM, four beats last 24 s and eight beats last 48 s (384000 samples). The capture
    // buffer holds 96000 samples.
    harness.set ("stutterTimeBpm", 21);
    harness.set ("refreshTimeBpm", 22);

    const auto capacity = 8000 * 12;
    // Long enough to reach 4512 samples past the first repetition.
    const auto x = testSignal (capacity + 4000 + 512);
    const auto y = runChannelZero (harness, x);

    EXPECT_EQ (engineOf (harness).getCaptureCapacity(), capacity);
    EXPECT_EQ (engineOf (harness).getStutterLength(), capacity);
    EXPECT_EQ (engineOf (harness).getRefreshLength(), 8000 * 48);

    // The first block is left alone (the tempo changed from 120); the cycle starts at 512.
    const auto L = 120;
    // Checks every 97th sample from the first repeated sample onward.
    for (int n = capacity + 512; n < (int) x.size(); n += 97)
    {
        // p is the position within the repetition, which starts at 0 at sample capacity + 512.
        const auto p = n - 512 - capacity;
        ASSERT_NEAR (y[(size_t) n], x[(size_t) (512 + p)] * edgeGain (p, capacity, L), 2e-6) << n;
    }
}

TEST (EngineTiming, ALongSliceThatNeverRepeatsKeepsItsLength)
{
    ProcessorHarness harness (8000.0, 512);
    harness.playHead.bpm = 10.0;
    // The slice and the cycle are both eight beats long, so the slice never repeats even though it
    // outlasts the capture buffer.
    harness.set ("stutterTimeBpm", 22);
    harness.set ("refreshTimeBpm", 22);

    const auto x = testSignal (8000 * 13);
    const auto y = runChannelZero (harness, x);
    EXPECT_EQ (engineOf (harness).getStutterLength(), 8000 * 48);
    EXPECT_EQ (y, x); // recorded as it passes, neither faded nor repeated
}
