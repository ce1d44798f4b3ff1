// Real-time factor of the processor (seconds of audio per second of CPU) at 48 kHz, stereo,
// 512-sample blocks, transport playing, and the cost of one parameter transfer.

#include "BenchSupport.h"
#include "EditorBench.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct Rig
{
    Rig()
    {
        processor.setPlayHead (&head);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        juce::Random random (7);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (ch, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));
    }

    void set (const juce::String& id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float get (const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }

    // Switches a module on through its mix; gliding sends every range twin to the far end of
    // its range from its control, otherwise every twin equals its control.
    void switchOn (int module, bool gliding)
    {
        const auto& table = parameterTable();
        for (size_t i = 0; i < table.size(); ++i)
        {
            const auto& info = table[i];
            if (info.module != module)
                continue;

            if (juce::String (info.id).endsWith ("Mix") || juce::String (info.id).endsWith ("MixRange"))
            {
                if (! (gliding && info.isRangeTwin))
                    set (info.id, 100.0f);
            }
            else if (info.isRangeTwin)
            {
                const auto control = get (table[i - 1].id);
                const auto far = control < (info.minimum + info.maximum) / 2 ? info.maximum : info.minimum;
                set (info.id, gliding ? far : control);
            }
        }
    }

    void processOneBlock (bool silent = false)
    {
        block.makeCopyOf (input, true);
        if (silent)
            block.clear();
        processor.processBlock (block, midi);
        head.position += blockSize;
    }

    QNRivetfallAudioProcessor processor;
    PlayingHead head;
    juce::AudioBuffer<float> input { 2, blockSize }, block { 2, blockSize };
    juce::MidiBuffer midi;
};

void reportRealTimeFactor (benchmark::State& state)
{
    state.counters["realtime_x"] =
        benchmark::Counter (blockSize / sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

void processBlocks (benchmark::State& state, Rig& rig)
{
    for (auto _ : state)
        rig.processOneBlock();
    reportRealTimeFactor (state);
}

void defaults (benchmark::State& state)
{
    Rig rig;
    processBlocks (state, rig);
}

void moduleAlone (benchmark::State& state, int module, bool gliding)
{
    Rig rig;
    rig.switchOn (module, gliding);
    processBlocks (state, rig);
}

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
    Rig rig;
    rig.switchOn (module, false);
    for (int i = 0; i < 200; ++i)
        rig.processOneBlock();
    for (int i = 0; i < 2000; ++i)
        rig.processOneBlock (true);

    for (auto _ : state)
        rig.processOneBlock (true);
    reportRealTimeFactor (state);
}

// One automation change per block, as a host delivers it on the audio thread.
void parameterChangePerBlock (benchmark::State& state)
{
    Rig rig;
    auto* parameter = rig.processor.apvts.getParameter ("delayTime");
    float value = 0.2f;

    for (auto _ : state)
    {
        value = value > 0.8f ? 0.2f : value + 0.001f;
        parameter->setValueNotifyingHost (value);
        rig.processOneBlock();
    }
    reportRealTimeFactor (state);
}

void updateEngineParameters (benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        rig.processor.updateEngineParameters();
    state.SetLabel ("one pass over all module parameters and the gains");
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    benchmark::RegisterBenchmark ("Process/defaults", defaults);
    benchmark::RegisterBenchmark ("Process/allModules/noGlide", allModules, false);
    benchmark::RegisterBenchmark ("Process/allModules/gliding", allModules, true);
    benchmark::RegisterBenchmark ("Process/oneParameterChangePerBlock", parameterChangePerBlock);
    benchmark::RegisterBenchmark ("Transfer/updateEngineParameters", updateEngineParameters)
        ->Unit (benchmark::kMicrosecond);

    for (const auto gliding : { true, false })
        for (int m = 0; m < numModules; ++m)
            benchmark::RegisterBenchmark (
                (juce::String ("Process/alone/") + (gliding ? "gliding/" : "steady/") + moduleName ((ModuleId) m))
                    .toRawUTF8(),
                moduleAlone, m, gliding);

    for (int m = 0; m < numModules; ++m)
        benchmark::RegisterBenchmark (
            (juce::String ("Process/silenceAfterBurst/") + moduleName ((ModuleId) m)).toRawUTF8(), silenceAfterBurst,
            m);

    registerEditorBenchmarks();

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
