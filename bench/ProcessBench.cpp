// Real-time factor of the processor (seconds of audio per second of CPU) at 48 kHz, stereo,
// 512-sample blocks, transport playing, and the cost of one parameter transfer. The framework's
// closest dsp processors run on the same blocks, so that each module's cost (the processor with
// the module alone on, less the processor at its defaults) reads as a ratio to its peer; the
// table of ratios follows the benchmark's own report. Run on one core, repeated, for example:
//
//     taskset -c 3 build/bench/rivetfall_bench --benchmark_repetitions=5
//         --benchmark_report_aggregates_only=true --benchmark_filter='Process/(defaults|alone)|Peer/'
//
// (one line).

#include "AiGenBench.h"
#include "BenchSupport.h"
#include "EditorBench.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{
// Every benchmark here shares this rate and block size, so one block is 512 / 48000 ≈ 10.67 ms of
// audio; reportRealTimeFactor counts that much audio for each iteration.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// A prepared processor with a fixed block of noise. Each benchmark builds its own Rig outside its
// timed loop, so settings made by one benchmark never reach another and setup is not timed.
struct Rig
{
    Rig()
    {
        // The head is attached before any block is processed, and processOneBlock moves its
        // position on by one block each call.
        processor.setPlayHead (&head);
        // The rate and block size are set on the processor and then passed to prepareToPlay, the
        // same pair of values a host reports before preparing.
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        // Seed 7, the same as PeerBlocks, so the processor and the framework's peers work on
        // identical noise, uniform in -0.5 to 0.5.
        juce::Random random (7);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (ch, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));
    }

    // Takes a plain value in the parameter's own units and converts it through the parameter's
    // range to 0..1, then sets it as host automation does. The id must name an existing parameter.
    void set (const juce::String& id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // The plain (unnormalised) current value, read from the tree's atomic.
    float get (const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }

    // Switches a module on through its mix; gliding sends every range twin to the far end of
    // its range from its control, otherwise every twin equals its control.
    void switchOn (int module, bool gliding)
    {
        // The table groups each module's parameters by module index; a range twin is expected to
        // sit directly after its control.
        const auto& table = parameterTable();
        for (size_t i = 0; i < table.size(); ++i)
        {
            const auto& info = table[i];
            if (info.module != module)
                continue;

            // A module is on through its mix: its mix and, unless gliding, the mix's range twin go
            // to 100.
            if (juce::String (info.id).endsWith ("Mix") || juce::String (info.id).endsWith ("MixRange"))
            {
                if (! (gliding && info.isRangeTwin))
                    set (info.id, 100.0f);
            }
            else if (info.isRangeTwin)
            {
                // The control is the entry just before the twin. Example: control 0.3 in a range
                // of 0 to 1 lies below the midpoint 0.5, so gliding sets the twin to 1; a control
                // of 0.7 would set it to 0.
                const auto control = get (table[i - 1].id);
                const auto far = control < (info.minimum + info.maximum) / 2 ? info.maximum : info.minimum;
                set (info.id, gliding ? far : control);
            }
        }
    }

    // The input is copied in every call, so each block starts from the same noise and not from the
    // previous block's output; silent clears it to zeros after the copy.
    void processOneBlock (bool silent = false)
    {
        block.makeCopyOf (input, true);
        if (silent)
            block.clear();
        processor.processBlock (block, midi);
        // Advances the play position by 512 samples, as a playing transport would between blocks.
        head.position += blockSize;
    }

    QNRivetfallAudioProcessor processor;
    PlayingHead head;
    // input keeps the noise and is never processed; block is overwritten on each call.
    juce::AudioBuffer<float> input { 2, blockSize }, block { 2, blockSize };
    // Stays empty: no MIDI is sent in any benchmark.
    juce::MidiBuffer midi;
};

// kIsIterationInvariantRate multiplies the per-block audio length by the iteration count and
// divides by the measured time. Example: a block that takes 0.1 ms reads as 0.01067 / 0.0001 ≈ 107
// times real time.
void reportRealTimeFactor (benchmark::State& state)
{
    state.counters["realtime_x"] =
        benchmark::Counter (blockSize / sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

// Only the block calls are inside the timed loop; the counter is attached once the loop ends.
void processBlocks (benchmark::State& state, Rig& rig)
{
    for (auto _ : state)
        rig.processOneBlock();
    reportRealTimeFactor (state);
}

// The baseline: the reporter subtracts this run's time from each module's lone run to get that
// module's net cost.
void defaults (benchmark::State& state)
{
    Rig rig;
    processBlocks (state, rig);
}

// Registered once per module, steady and gliding, under "Process/alone/…", the names the
// reporter's pairs look up.
void moduleAlone (benchmark::State& state, int module, bool gliding)
{
    Rig rig;
    rig.switchOn (module, gliding);
    processBlocks (state, rig);
}

// Every module on at once, each switched on as in moduleAlone.
void allModules (benchmark::State& state, bool gliding)
{
    Rig rig;
    for (int m = 0; m < numModules; ++m)
        rig.switchOn (m, gliding);
    processBlocks (state, rig);
}

// Silence after a loud passage: slow processing here means denormals in a feedback path.
void silenceAfterBurst (benchmark::State& state, int module)
{
    // 200 loud blocks (about 2.1 s of audio) fill the module's state, then 2000 silent blocks
    // (about 21.3 s) let tails decay towards tiny values before any block is timed.
    Rig rig;
    rig.switchOn (module, false);
    for (int i = 0; i < 200; ++i)
        rig.processOneBlock();
    for (int i = 0; i < 2000; ++i)
        rig.processOneBlock (true);

    // Only silent blocks are timed, so any slowdown comes from decaying state and not from the
    // signal.
    for (auto _ : state)
        rig.processOneBlock (true);
    reportRealTimeFactor (state);
}

// A module alone with settings that match its peer's work: the phaser at its largest order of
// five stages (the framework's phaser has six).
void phaserMatched (benchmark::State& state)
{
    Rig rig;
    rig.switchOn (indexOf (ModuleId::phaser), false);
    // Five stages, in the parameter's own units, through set's conversion.
    rig.set ("phaserOrder", 5.0f);
    processBlocks (state, rig);
}

//==============================================================================
// The framework's peers on the same blocks: the block is refreshed from the input and processed.
struct PeerBlocks
{
    // The same seed and range as Rig, so peers see the processor's input.
    PeerBlocks()
    {
        juce::Random random (7);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (ch, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));
    }

    // Refreshes the working buffer from the input and returns a block that refers to the buffer's
    // channels, so processing it changes blocks.block.
    juce::dsp::AudioBlock<float> next()
    {
        block.makeCopyOf (input, true);
        return juce::dsp::AudioBlock<float> (block);
    }

    juce::AudioBuffer<float> input { 2, blockSize }, block { 2, blockSize };
    // Stereo at the shared rate and block size; used to prepare every peer.
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize, 2 };
};

// The peer is prepared first and configured after, then each iteration refreshes the block and
// processes it in place.
template <typename Processor, typename Configure>
void peer (benchmark::State& state, Configure&& configure)
{
    PeerBlocks blocks;
    Processor processor;
    processor.prepare (blocks.spec);
    configure (processor);

    for (auto _ : state)
    {
        auto block = blocks.next();
        processor.process (juce::dsp::ProcessContextReplacing<float> (block));
        // Marks the output as used, so the processing cannot be optimised away.
        benchmark::DoNotOptimize (blocks.block.getReadPointer (0));
    }
    reportRealTimeFactor (state);
}

// The reverb at the module's default tail (room 0.2) and diffuse (damping 0.3), fully wet.
void peerReverb (benchmark::State& state)
{
    peer<juce::dsp::Reverb> (state,
                             [] (auto& reverb)
                             {
                                 juce::dsp::Reverb::Parameters parameters;
                                 parameters.roomSize = 0.2f;
                                 parameters.damping = 0.3f;
                                 parameters.wetLevel = 1.0f / 3.0f;
                                 parameters.dryLevel = 0.0f;
                                 reverb.setParameters (parameters);
                             });
}

void peerChorus (benchmark::State& state)
{
    peer<juce::dsp::Chorus<float>> (state,
                                    [] (auto& chorus)
                                    {
                                        // Fully wet (mix 1) and without feedback, with a 15 ms
                                        // centre delay.
                                        chorus.setRate (0.6f);
                                        chorus.setDepth (0.3f);
                                        chorus.setCentreDelay (15.0f);
                                        chorus.setFeedback (0.0f);
                                        chorus.setMix (1.0f);
                                    });
}

void peerPhaser (benchmark::State& state)
{
    peer<juce::dsp::Phaser<float>> (state,
                                    [] (auto& phaser)
                                    {
                                        phaser.setRate (1.0f);
                                        phaser.setDepth (0.25f);
                                        // Strong feedback, fully wet; the framework's phaser's six
                                        // stages are fixed.
                                        phaser.setFeedback (0.7f);
                                        phaser.setMix (1.0f);
                                    });
}

void peerCompressor (benchmark::State& state)
{
    peer<juce::dsp::Compressor<float>> (state,
                                        [] (auto& compressor)
                                        {
                                            // Threshold in dB, ratio 4:1, attack and release in
                                            // milliseconds.
                                            compressor.setThreshold (-12.0f);
                                            compressor.setRatio (4.0f);
                                            compressor.setAttack (1.0f);
                                            compressor.setRelease (100.0f);
                                        });
}

void peerLimiter (benchmark::State& state)
{
    peer<juce::dsp::Limiter<float>> (state,
                                     [] (auto& limiter)
                                     {
                                         // Threshold -3 dB, release 10 ms.
                                         limiter.setThreshold (-3.0f);
                                         limiter.setRelease (10.0f);
                                     });
}

// A 250 ms line per channel with 0.3 feedback, read with linear interpolation and added to the
// dry signal: the delay module's work at its defaults, without its saturation.
void peerDelayLine (benchmark::State& state)
{
    PeerBlocks blocks;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> line;
    line.prepare (blocks.spec);
    // Room for 4 s, 192000 samples; the delay itself is 0.25 × 48000 = 12000 samples.
    line.setMaximumDelayInSamples ((int) (sampleRate * 4.0));
    line.setDelay (0.25f * (float) sampleRate);

    for (auto _ : state)
    {
        blocks.next();
        // Sample by sample, each channel in turn: the echo is read before the input plus 0.3 of
        // that echo is written, then the echo is added to the dry sample in place.
        for (int i = 0; i < blockSize; ++i)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                auto* samples = blocks.block.getWritePointer (ch);
                const auto echo = line.popSample (ch);
                line.pushSample (ch, samples[i] + 0.3f * echo);
                samples[i] += echo;
            }
        }
        benchmark::DoNotOptimize (blocks.block.getReadPointer (0));
    }
    reportRealTimeFactor (state);
}

// Four second-order low-pass sections per channel: the pass filters' cascade.
void peerIirCascade (benchmark::State& state)
{
    PeerBlocks blocks;
    using Filter = juce::dsp::IIR::Filter<float>;
    // One set of coefficients (8 kHz, Q 0.707) is shared by all eight filters.
    const auto coefficients = juce::dsp::IIR::Coefficients<float>::makeLowPass (sampleRate, 8000.0f, 0.707f);
    std::array<std::array<Filter, 4>, 2> cascades;
    const juce::dsp::ProcessSpec mono { sampleRate, (juce::uint32) blockSize, 1 };

    for (auto& cascade : cascades)
        for (auto& filter : cascade)
        {
            filter.coefficients = coefficients;
            // Each filter is prepared for one channel, since it only ever processes a
            // single-channel block.
            filter.prepare (mono);
        }

    for (auto _ : state)
    {
        auto block = blocks.next();
        for (size_t ch = 0; ch < 2; ++ch)
        {
            // Each channel runs through its own four sections in order, each in place on the
            // result of the one before.
            auto channel = block.getSingleChannelBlock (ch);
            for (auto& filter : cascades[ch])
                filter.process (juce::dsp::ProcessContextReplacing<float> (channel));
        }
        benchmark::DoNotOptimize (blocks.block.getReadPointer (0));
    }
    reportRealTimeFactor (state);
}

//==============================================================================
// Collects the CPU time per block of every benchmark (the median where repetitions were asked
// for) and, at the end, prints each module's net cost as a ratio to its peer.
class PeerRatioReporter : public benchmark::ConsoleReporter
{
public:
    // Records each run's CPU time per iteration in microseconds by run name, keeping only the
    // median among aggregates and skipping failed runs, then hands every run on, so the usual
    // console output still appears.
    void ReportRuns (const std::vector<Run>& reports) override
    {
        for (const auto& run : reports)
        {
            if (run.error_occurred)
                continue;

            const auto name = run.run_name.str();
            const auto microseconds = run.GetAdjustedCPUTime() * toMicroseconds (run.time_unit);

            if (run.run_type == Run::RT_Aggregate)
            {
                if (run.aggregate_name == "median")
                    medians[name] = microseconds;
            }
            else
            {
                singles[name] = microseconds;
            }
        }

        ConsoleReporter::ReportRuns (reports);
    }

    void Finalize() override
    {
        // The console's own summary prints first; the ratio table follows it.
        ConsoleReporter::Finalize();

        struct Pair
        {
            const char* module;
            const char* moduleRun;
            const char* peerRun;
            double peerPasses; // how many passes of the peer's work one block of the module does
            // Printed as given in the last column.
            const char* bar;
        };

        // The reverb runs its whole network once per call, so twice per stereo frame.
        const Pair pairs[] = {
            { "lopass", "Process/alone/steady/lopass", "Peer/iirCascade", 1.0, "1.2" },
            { "hipass", "Process/alone/steady/hipass", "Peer/iirCascade", 1.0, "1.2" },
            { "chorus", "Process/alone/steady/chorus", "Peer/chorus", 1.0, "2.5" },
            { "phaser (5 stages)", "Process/alone/matched/phaser", "Peer/phaser", 1.0, "1.2" },
            { "delay", "Process/alone/steady/delay", "Peer/delayLine", 1.0, "1.2" },
            { "reverb (per pass)", "Process/alone/steady/reverb", "Peer/reverb", 2.0, "1.2" },
            { "compressor", "Process/alone/steady/compressor", "Peer/compressor", 1.0, "3" },
            { "limiter", "Process/alone/steady/limiter", "Peer/limiter", 1.0, "1.2" },
        };

        // With no baseline run (for example when a filter left it out), no table is printed at
        // all.
        const auto defaults = timeOf ("Process/defaults");
        if (defaults < 0.0)
            return;

        std::printf ("\nNet cost per 512-sample stereo block against the framework's peers (us):\n");
        std::printf ("%-20s %10s %10s %8s %6s\n", "module", "net", "peer", "ratio", "bar");

        for (const auto& pair : pairs)
        {
            const auto alone = timeOf (pair.moduleRun);
            const auto peerTime = timeOf (pair.peerRun);
            // A pair is left out when either of its runs did not take place.
            if (alone < 0.0 || peerTime < 0.0)
                continue;

            // Example: alone 30 us and defaults 10 us give a net 20 us; a reverb peer of 8 us
            // counted twice is 16 us, so the ratio reads 1.25.
            const auto net = alone - defaults;
            std::printf ("%-20s %10.2f %10.2f %8.2f %6s\n", pair.module, net, peerTime * pair.peerPasses,
                         net / (peerTime * pair.peerPasses), pair.bar);
        }
    }

private:
    // Factor from the run's time unit to microseconds.
    static double toMicroseconds (benchmark::TimeUnit unit)
    {
        switch (unit)
        {
            case benchmark::kNanosecond:
                return 1.0e-3;
            case benchmark::kMicrosecond:
                return 1.0;
            case benchmark::kMillisecond:
                return 1.0e3;
            case benchmark::kSecond:
                return 1.0e6;
        }
        // Reached only for a unit not handled above; times are then taken as they are.
        return 1.0;
    }

    // A median, when repetitions produced one, wins over a single run's time; -1 means neither
    // ran.
    double timeOf (const std::string& name) const
    {
        if (const auto found = medians.find (name); found != medians.end())
            return found->second;
        if (const auto found = singles.find (name); found != singles.end())
            return found->second;
        return -1.0;
    }

    // Both maps are keyed by the benchmark's full run name.
    std::map<std::string, double> medians, singles;
};

// One automation change per block, as a host delivers it on the audio thread.
void parameterChangePerBlock (benchmark::State& state)
{
    Rig rig;
    auto* parameter = rig.processor.apvts.getParameter ("delayTime");
    // Already normalised: it goes to setValueNotifyingHost without conversion.
    float value = 0.2f;

    for (auto _ : state)
    {
        // Steps up by 0.001 each block, and after passing 0.8 (about 600 steps) starts again at
        // 0.2, so every block brings a change.
        value = value > 0.8f ? 0.2f : value + 0.001f;
        parameter->setValueNotifyingHost (value);
        rig.processOneBlock();
    }
    reportRealTimeFactor (state);
}

void updateEngineParameters (benchmark::State& state)
{
    Rig rig;
    // The transfer alone, with no audio processed, timed in microseconds as set at registration.
    for (auto _ : state)
        rig.processor.updateEngineParameters();
    state.SetLabel ("one pass over all module parameters and the gains");
}
} // namespace

int main (int argc, char** argv)
{
    // Keeps the framework initialised while every benchmark, including the editor's, runs.
    juce::ScopedJuceInitialiser_GUI juce;

    benchmark::RegisterBenchmark ("Process/defaults", defaults);
    benchmark::RegisterBenchmark ("Process/allModules/noGlide", allModules, false);
    benchmark::RegisterBenchmark ("Process/allModules/gliding", allModules, true);
    benchmark::RegisterBenchmark ("Process/oneParameterChangePerBlock", parameterChangePerBlock);
    benchmark::RegisterBenchmark ("Transfer/updateEngineParameters", updateEngineParameters)
        ->Unit (benchmark::kMicrosecond);

    // Names such as "Process/alone/steady/delay" must match the reporter's pairs, or those rows
    // drop out of the table.
    for (const auto gliding : { true, false })
        for (int m = 0; m < numModules; ++m)
            benchmark::RegisterBenchmark (
                (juce::String ("Process/alone/") + (gliding ? "gliding/" : "steady/") + moduleName ((ModuleId) m))
                    .toRawUTF8(),
                moduleAlone, m, gliding);

    benchmark::RegisterBenchmark ("Process/alone/matched/phaser", phaserMatched);

    // One silence run for each module, each with only that module on.
    for (int m = 0; m < numModules; ++m)
        benchmark::RegisterBenchmark (
            (juce::String ("Process/silenceAfterBurst/") + moduleName ((ModuleId) m)).toRawUTF8(), silenceAfterBurst,
            m);

    benchmark::RegisterBenchmark ("Peer/reverb", peerReverb);
    benchmark::RegisterBenchmark ("Peer/chorus", peerChorus);
    benchmark::RegisterBenchmark ("Peer/phaser", peerPhaser);
    benchmark::RegisterBenchmark ("Peer/compressor", peerCompressor);
    benchmark::RegisterBenchmark ("Peer/limiter", peerLimiter);
    benchmark::RegisterBenchmark ("Peer/delayLine", peerDelayLine);
    benchmark::RegisterBenchmark ("Peer/iirCascade", peerIirCascade);

    // The editor's and AI generation's benchmarks are added to the same run and filtered with the
    // same flags.
    registerEditorBenchmarks();
    registerAiGenBenchmarks();

    // Reads the benchmark flags such as the filter and repetitions, after every benchmark is
    // registered.
    benchmark::Initialize (&argc, argv);
    PeerRatioReporter reporter;
    // The custom reporter both prints the usual output and collects the times for the ratio table.
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
