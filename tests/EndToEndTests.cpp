// The real VST3 bundle, loaded through the framework's VST3 hosting by the render tool.

#include "support/TestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

using namespace testsupport;

namespace
{
// An exit code of -1 with empty output marks a tool that could not be started, so every test that
// expects 0 or 2 fails on it.
struct Result
{
    int exitCode = -1;
    juce::String output;
};

Result render (juce::StringArray args)
{
    // Each insert goes to the front, so the command line reads tool, "--plugin", bundle, then the
    // test's own arguments.
    args.insert (0, RIVETFALL_VST3_BUNDLE);
    args.insert (0, "--plugin");
    args.insert (0, RIVETFALL_RENDER_TOOL);

    juce::ChildProcess process;
    if (! process.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {};

    Result result;
    // Standard output and error come back as one text, read until the tool closes them, before
    // waiting at most two minutes for its exit.
    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (120000);
    result.exitCode = (int) process.getExitCode();
    return result;
}

// An unreadable file gives an empty buffer; the reader owns the stream it is given and reads every
// channel in full.
juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // Deleted first because the framework's file output stream writes after any existing content.
    file.deleteFile();
    juce::WavAudioFormat wav;
    // 32 bits per sample are written as floats, so the noise comes back bit for bit and the
    // identity checks can hold.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
        file.createOutputStream().release(), sampleRate, (unsigned) audio.getNumChannels(), 32, {}, 0));
    // A failed assertion returns from this helper only, and the calling test goes on to render.
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

std::map<juce::String, double> parameterValues (const juce::File& stateFile)
{
    juce::MemoryBlock block;
    stateFile.loadFileAsData (block);
    std::map<juce::String, double> values;
    // The saved state is the framework's binary XML. Each child's "id" maps to its "value", and a
    // state that does not parse gives an empty map.
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()))
        for (auto* child : xml->getChildIterator())
            values[child->getStringAttribute ("id")] = child->getDoubleAttribute ("value");
    return values;
}

class RenderTool : public testing::Test
{
protected:
    // The temporary file supplies a unique name only; SetUp makes a directory there and TearDown
    // deletes it along with everything rendered into it.
    juce::TemporaryFile folderFile;
    juce::File folder = folderFile.getFile();

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::String path (const char* name) const { return folder.getChildFile (name).getFullPathName(); }
};
} // namespace

TEST_F (RenderTool, ListsAllParametersOfTheBundle)
{
    const auto result = render ({ "--list-params" });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto lines = juce::StringArray::fromLines (result.output.trim());
    // One line per parameter, tab-separated as index, ID, name and value, 277 in all.
    ASSERT_EQ (lines.size(), 277);
    EXPECT_EQ (lines[0], "0\tpageNum\tPage Num\t1");
    EXPECT_TRUE (lines[2].startsWith ("2\tmix\tMix\t100"));
    EXPECT_TRUE (lines[276].startsWith ("276\tlimiterOutputRange\tLimiter Output Range\t"));
}

TEST_F (RenderTool, SavedStateLoadsBackWithTheSameValues)
{
    // Choices and switches are set by their text; the saved state stores "Refresh" as item index 1
    // and "off" as 0.
    const auto first = render ({ "--set", "gateMix=50", "--set", "delayTime=480", "--set", "reverbFollow=Refresh",
                                 "--set", "stutterSync=off", "--state-out", path ("first.state") });
    ASSERT_EQ (first.exitCode, 0) << first.output;

    const auto saved = parameterValues (path ("first.state"));
    ASSERT_EQ (saved.size(), 277u);
    EXPECT_EQ (saved.at ("gateMix"), 50.0);
    EXPECT_EQ (saved.at ("delayTime"), 480.0);
    EXPECT_EQ (saved.at ("reverbFollow"), 1.0);
    EXPECT_EQ (saved.at ("stutterSync"), 0.0);

    // Loading the first state and saving again must give the same 277 values, with no parameter
    // lost or changed.
    const auto second = render ({ "--state-in", path ("first.state"), "--state-out", path ("second.state") });
    ASSERT_EQ (second.exitCode, 0) << second.output;
    EXPECT_EQ (parameterValues (path ("second.state")), saved);
}

TEST_F (RenderTool, PlayingChangesTheLoopAndStoppedLeavesItBitIdentical)
{
    const auto loop = noise (2, 48000, 0.5f);
    writeWav (path ("in.wav"), loop, 48000.0);

    // Playing, the output differs from the loop; stopped, it must equal the loop sample for
    // sample.
    const auto playing = render ({ "--in", path ("in.wav"), "--out", path ("playing.wav") });
    ASSERT_EQ (playing.exitCode, 0) << playing.output;
    EXPECT_TRUE (playing.output.contains ("input RMS")) << playing.output;
    EXPECT_FALSE (identical (readWav (path ("playing.wav")), loop));

    const auto stopped = render ({ "--in", path ("in.wav"), "--out", path ("stopped.wav"), "--stopped" });
    ASSERT_EQ (stopped.exitCode, 0) << stopped.output;
    EXPECT_TRUE (identical (readWav (path ("stopped.wav")), loop));
}

TEST_F (RenderTool, RendersItsOwnLoopByDefault)
{
    // The summary line gives the input's and the output's levels: "input RMS a peak b, output RMS c peak d".
    auto levels = [] (const juce::String& line)
    {
        // "input RMS 0.1 peak 0.5, output RMS 0.2 peak 0.7" gives the pair "RMS 0.1 peak 0.5" and
        // "RMS 0.2 peak 0.7".
        return std::make_pair (
            line.fromFirstOccurrenceOf ("input ", false, false).upToFirstOccurrenceOf (",", false, false),
            line.fromFirstOccurrenceOf ("output ", false, false).trim());
    };

    // With no "--in" the tool renders a loop of its own, here at 100 BPM in blocks of 300 samples.
    // The file must be stereo, longer than 192000 samples and finite.
    const auto playing = render ({ "--out", path ("demo.wav"), "--bpm", "100", "--block", "300" });
    ASSERT_EQ (playing.exitCode, 0) << playing.output;
    const auto audio = readWav (path ("demo.wav"));
    EXPECT_EQ (audio.getNumChannels(), 2);
    EXPECT_GT (audio.getNumSamples(), 48000 * 4);
    EXPECT_TRUE (allFinite (audio));
    EXPECT_NE (levels (playing.output).first, levels (playing.output).second) << playing.output;

    // Stopped and with no output file, only the summary line is checked: the levels in must equal
    // the levels out.
    const auto stopped = render ({ "--stopped" });
    ASSERT_EQ (stopped.exitCode, 0) << stopped.output;
    EXPECT_EQ (levels (stopped.output).first, levels (stopped.output).second) << stopped.output;
}

TEST_F (RenderTool, RefusesBadInputWithStatusTwo)
{
    const juce::StringArray cases[] = {
        { "--set", "noSuchParameter=1" },
        { "--set", "gateMix=loud" },
        { "--set", "gateMix=nan" },
        { "--set", "gateMix" },
        { "--set", "gateFollow=Sometimes" },
        { "--bpm", "fast" },
        { "--block", "0" },
        { "--in", "/nonexistent/loop.wav" },
        { "--state-in", "/nonexistent/state" },
        { "--unknown-flag" },
        { "--out" },
    };

    // Each case must exit with status 2 and say why in exactly one line of output.
    for (const auto& args : cases)
    {
        const auto result = render (args);
        EXPECT_EQ (result.exitCode, 2) << args.joinIntoString (" ") << ": " << result.output;
        EXPECT_EQ (juce::StringArray::fromLines (result.output.trim()).size(), 1) << result.output;
    }
}

TEST_F (RenderTool, KeepsMonoMonoAndStereoStereo)
{
    // The same signal as a mono file and duplicated into both channels of a stereo file.
    const auto mono = noise (1, 48000, 0.5f);
    juce::AudioBuffer<float> stereo (2, mono.getNumSamples());
    for (int ch = 0; ch < 2; ++ch)
        stereo.copyFrom (ch, 0, mono, 0, 0, mono.getNumSamples());
    writeWav (path ("mono.wav"), mono, 48000.0);
    writeWav (path ("stereo.wav"), stereo, 48000.0);

    // Stopped, each file must come back bit-identical to the buffer it was written from.
    for (const auto* name : { "mono", "stereo" })
    {
        SCOPED_TRACE (name);
        const auto input = juce::String (name) + ".wav";
        const auto stopped = render ({ "--in", path (input.toRawUTF8()), "--out", path ("stopped.wav"), "--stopped" });
        ASSERT_EQ (stopped.exitCode, 0) << stopped.output;
        EXPECT_TRUE (identical (readWav (path ("stopped.wav")), juce::String (name) == "mono" ? mono : stereo));
    }

    // Playing, the mono layout repeats the same slices as each channel of the stereo layout,
    // so the mono render is the stereo render's left channel. (The modules are left off: some
    // smooth their settings once per channel call, so their glides run twice as fast in stereo.)
    const juce::StringArray settings { "--set", "stutterTimeBpm=10" };
    // Both runs share the stutter setting and differ only in their input and output files.
    auto monoArgs = settings, stereoArgs = settings;
    monoArgs.addArray ({ "--in", path ("mono.wav"), "--out", path ("mono-out.wav") });
    stereoArgs.addArray ({ "--in", path ("stereo.wav"), "--out", path ("stereo-out.wav") });
    ASSERT_EQ (render (monoArgs).exitCode, 0);
    ASSERT_EQ (render (stereoArgs).exitCode, 0);

    const auto monoOut = readWav (path ("mono-out.wav"));
    const auto stereoOut = readWav (path ("stereo-out.wav"));
    ASSERT_EQ (monoOut.getNumChannels(), 1);
    ASSERT_EQ (stereoOut.getNumChannels(), 2);
    EXPECT_FALSE (identical (monoOut, mono));

    juce::AudioBuffer<float> left (1, stereoOut.getNumSamples());
    // The left channel is copied into a one-channel buffer so that it is compared with the mono
    // render in the same shape.
    left.copyFrom (0, 0, stereoOut, 0, 0, stereoOut.getNumSamples());
    EXPECT_TRUE (identical (monoOut, left));
}

// The plug-in flushes denormal numbers to zero while it processes: a signal of subnormal samples
// leaves it as silence. Without that, every module's silent tail would slow down the host in
// the numbers it decays through; the subnormal input shows the flushing directly.
TEST_F (RenderTool, SubnormalInputComesOutAsSilence)
{
    // 1e-40 lies below the smallest normal float (about 1.18e-38), so every sample is subnormal.
    // The signs alternate along each channel and between the two channels.
    juce::AudioBuffer<float> tiny (2, 24000);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < tiny.getNumSamples(); ++i)
            tiny.setSample (ch, i, (i + ch) % 2 == 0 ? 1.0e-40f : -1.0e-40f);
    ASSERT_EQ (std::fpclassify (tiny.getSample (0, 0)), FP_SUBNORMAL);
    writeWav (path ("tiny.wav"), tiny, 48000.0);

    // Both the stopped pass-through and the playing path must flush: not one output sample may be
    // non-zero.
    for (const auto stopped : { true, false })
    {
        SCOPED_TRACE (stopped ? "stopped" : "playing");
        auto args = juce::StringArray { "--in", path ("tiny.wav"), "--out", path ("tiny-out.wav") };
        if (stopped)
            args.add ("--stopped");

        const auto result = render (args);
        ASSERT_EQ (result.exitCode, 0) << result.output;
        const auto output = readWav (path ("tiny-out.wav"));
        ASSERT_EQ (output.getNumSamples(), tiny.getNumSamples());

        int nonZero = 0;
        for (int ch = 0; ch < output.getNumChannels(); ++ch)
            for (int i = 0; i < output.getNumSamples(); ++i)
                nonZero += output.getSample (ch, i) != 0.0f ? 1 : 0;
        EXPECT_EQ (nonZero, 0);
    }
}

TEST_F (RenderTool, RefusesMoreThanTwoChannels)
{
    // Three channels of noise, 4800 samples long. The tool must refuse with status 2, name the
    // count and the allowed layouts, and write no output file.
    writeWav (path ("three.wav"), noise (3, 4800, 0.5f), 48000.0);

    const auto result = render ({ "--in", path ("three.wav"), "--out", path ("out.wav") });
    EXPECT_EQ (result.exitCode, 2);
    EXPECT_TRUE (result.output.contains ("3 channels")) << result.output;
    EXPECT_TRUE (result.output.contains ("mono or stereo")) << result.output;
    EXPECT_FALSE (juce::File (path ("out.wav")).exists());
}
