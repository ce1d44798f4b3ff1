/*
 * Checks that the processor's block processing makes no heap allocation while an allocation
 * counter watches a run of blocks. The helpers first set parameters so that modules are on and
 * gliding. They then play blocks on the test thread while continuous parameters move at random,
 * the play head stops, changes tempo and jumps back, and freeze is switched on and off. The count
 * over that span must be zero. A last test checks the counter itself through one allocation on
 * each route, so a zero elsewhere means nothing was allocated rather than nothing was seen.
 */
#include "support/AllocationCounter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>

using namespace testsupport;

namespace
{
// Switches a module on through its mix and sends every range twin to the far end of its
// range from its control, so every setting glides.
void switchOnGliding (ProcessorHarness& harness, int module)
{
    const auto& table = parameterTable();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& info = table[i];
        if (info.module != module)
            continue;

        if (juce::String (info.id).endsWith ("Mix"))
            harness.set (info.id, 100.0f);
        else if (info.isRangeTwin)
        {
            // A range twin's control is the table entry just before it, so each twin must directly
            // follow its control. The twin goes to the end of the range farther from the control:
            // with a range of 0..10 and a control at 3, 3 < 5 gives the twin 10, leaving a gap to
            // glide over.
            const auto control = harness.get (table[i - 1].id);
            harness.set (info.id, control < (info.minimum + info.maximum) / 2 ? info.maximum : info.minimum);
        }
    }
}

// Plays blocks the way a session does, on this thread: parameters of the given modules move
// (as automation would), the transport stops and starts, the tempo changes and freeze is
// armed. Returns the allocations counted while doing so.
long allocationsWhilePlaying (ProcessorHarness& harness, const std::vector<int>& modules, int blocks)
{
    // Only continuous parameters move: those of the listed modules, plus the global one whose id
    // is mix (module below zero). With an empty list, only mix moves.
    std::vector<const ParameterInfo*> moving;
    for (const auto& info : parameterTable())
        if (info.kind == ParameterKind::continuous &&
            (info.module < 0 ? juce::String (info.id) == "mix"
                             : std::find (modules.begin(), modules.end(), info.module) != modules.end()))
            moving.push_back (&info);

    auto block = noise (2, harness.blockSize, 0.7f);
    const auto input = block;
    juce::MidiBuffer midi;
    // The fixed seed makes every run pick the same parameters and values, so a nonzero count
    // repeats.
    juce::Random random (99);

    // Counting starts only after the parameter list, buffers and random generator exist, so their
    // setup is not charged to processing.
    ScopedAllocationCount allocations;

    for (int b = 0; b < blocks; ++b)
    {
        if (! moving.empty())
        {
            // One parameter per block is set to a random normalized value in 0..1 through the
            // host-notifying path, as automation would.
            const auto* info = moving[(size_t) random.nextInt ((int) moving.size())];
            auto* parameter = harness.processor->apvts.getParameter (info->id);
            parameter->setValueNotifyingHost (random.nextFloat());
        }

        // With b % 40, blocks 39, 79 and so on are stopped, and the next block plays again.
        harness.playHead.playing = (b % 40) != 39;           // a stop now and then: a restart follows
        harness.playHead.bpm = (b % 60) < 30 ? 120.0 : 97.5; // tempo changes restart too

        // Freeze is on from block 5 through block 149, so switching it both on and off happens
        // under the counter, since every caller plays at least 200 blocks.
        if (b == 5)
            harness.processor->setFreezeEnabled (true);
        if (b == 150)
            harness.processor->setFreezeEnabled (false);

        // The input is restored from the saved copy each block so that processed output never
        // feeds the next block. The true argument asks the buffer to keep its storage, which
        // matters because this copy runs inside the counted span.
        block.makeCopyOf (input, true);
        harness.processor->processBlock (block, midi);
        // On blocks 49, 99 and so on, the position jumps back 20000 samples instead of advancing
        // one block, like a loop; at a block size of 512, block 49 goes from 25088 to 5088.
        harness.playHead.timeInSamples += (b % 50 == 49) ? -20000 : harness.blockSize; // loops back
    }

    return allocations.count();
}
} // namespace

TEST (RealTimeSafety, ProcessingAllocatesNothingAtDefaults)
{
    ProcessorHarness harness (48000.0, 512);
    EXPECT_EQ (allocationsWhilePlaying (harness, {}, 300), 0);
}

TEST (RealTimeSafety, EachModuleSwitchedOnAndGlidingAllocatesNothing)
{
    // Each module gets a fresh harness, so it is checked on its own, here at 44100 Hz with
    // 256-sample blocks.
    for (int m = 0; m < numModules; ++m)
    {
        SCOPED_TRACE (moduleName ((ModuleId) m));
        ProcessorHarness harness (44100.0, 256);
        switchOnGliding (harness, m);
        // ASSERT ends the test at the first module the settings fail to switch on, since a zero
        // count for an inactive module would prove nothing.
        ASSERT_TRUE (harness.processor->getEngine().isModuleActive ((ModuleId) m));
        EXPECT_EQ (allocationsWhilePlaying (harness, { m }, 200), 0);
    }
}

TEST (RealTimeSafety, AllModulesSwitchedOnAndGlidingAllocateNothing)
{
    ProcessorHarness harness (48000.0, 512);
    std::vector<int> all;
    for (int m = 0; m < numModules; ++m)
    {
        // Modules are switched on one after another in a single harness, so all of them run
        // together while the continuous parameters of every module move.
        switchOnGliding (harness, m);
        all.push_back (m);
    }

    EXPECT_EQ (allocationsWhilePlaying (harness, all, 300), 0);
}

// Host automation delivered on the processing thread between blocks switches every module on
// in turn while the audio runs: no switch-on allocates, on any route.
TEST (RealTimeSafety, SwitchingModulesOnThroughAutomationAllocatesNothing)
{
    for (const auto rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        ProcessorHarness harness (rate, 256);
        auto& engine = harness.processor->getEngine();
        auto block = noise (2, harness.blockSize, 0.7f);
        const auto input = block;
        juce::MidiBuffer midi;

        // The mix parameters are looked up before counting starts; each id is the module's name
        // followed by Mix.
        std::vector<juce::RangedAudioParameter*> mixes;
        for (int m = 0; m < numModules; ++m)
            mixes.push_back (harness.processor->apvts.getParameter (juce::String (moduleName ((ModuleId) m)) + "Mix"));

        long allocations = 0;
        {
            ScopedAllocationCount counter;

            // Each module gets three blocks: block 3m+1 switches module m on through its mix at
            // 50, with a plain block before and after (module 2 switches on at block 7).
            for (int b = 0; b < 3 * numModules; ++b)
            {
                if (b % 3 == 1)
                {
                    auto* mix = mixes[(size_t) (b / 3)];
                    // convertTo0to1 turns 50 in the mix's own units into the normalized value the
                    // host path takes.
                    mix->setValueNotifyingHost (mix->convertTo0to1 (50.0f));
                }

                block.makeCopyOf (input, true);
                harness.processor->processBlock (block, midi);
                harness.playHead.timeInSamples += harness.blockSize;
            }

            // The count is read before the counter's scope closes, so the module checks below are
            // not counted.
            allocations = counter.count();
        }

        EXPECT_EQ (allocations, 0);
        // Every module must have ended up active, so the zero count covers each switch-on.
        for (int m = 0; m < numModules; ++m)
            EXPECT_TRUE (engine.isModuleActive ((ModuleId) m)) << moduleName ((ModuleId) m);
    }
}

// Every allocation route the counter must see, the framework's buffers among them.
TEST (RealTimeSafety, TheCounterSeesEveryAllocationRoute)
{
    struct Route
    {
        const char* name;
        std::function<void()> allocateAndRelease;
        // Routes with oneCall must add exactly one to the count; the others only need to add at
        // least one.
        bool oneCall = true; // one allocation exactly; the framework's and the library's types make at least one
    };

    // Each block's pointer is stored through a static volatile, so every allocation is observably
    // used before its release.
    static void* volatile sink = nullptr;
    const Route routes[] = {
        { "operator new", [] { ::operator delete (sink = ::operator new (16)); } },
        { "operator new[]", [] { ::operator delete[] (sink = ::operator new[] (32)); } },
        { "operator new, nothrow", [] { ::operator delete (sink = ::operator new (16, std::nothrow)); } },
        { "operator new[], nothrow", [] { ::operator delete[] (sink = ::operator new[] (16, std::nothrow)); } },
        { "operator new, aligned",
          [] { ::operator delete (sink = ::operator new (64, std::align_val_t (64)), std::align_val_t (64)); } },
        { "operator new[], aligned",
          [] { ::operator delete[] (sink = ::operator new[] (64, std::align_val_t (64)), std::align_val_t (64)); } },
        { "malloc", [] { std::free (sink = std::malloc (24)); } },
        { "calloc", [] { std::free (sink = std::calloc (3, 8)); } },
        { "realloc", [] { std::free (sink = std::realloc (nullptr, 40)); } },
        { "posix_memalign",
          []
          {
              // posix_memalign reports failure through its return value, and the block is freed
              // only on success.
              void* p = nullptr;
              if (posix_memalign (&p, 64, 128) == 0)
                  std::free (sink = p);
          } },
        { "aligned_alloc", [] { std::free (sink = std::aligned_alloc (64, 128)); } },
        { "juce::HeapBlock",
          []
          {
              juce::HeapBlock<float> block (100);
              sink = block.get();
          },
          false },
        { "juce::AudioBuffer",
          []
          {
              juce::AudioBuffer<float> buffer (2, 100);
              sink = buffer.getWritePointer (0);
          },
          false },
        { "std::vector",
          []
          {
              std::vector<int> v (10);
              sink = v.data();
          },
          false },
    };

    for (const auto& route : routes)
    {
        // A new counter for each route, so every route's count starts from zero.
        ScopedAllocationCount allocations;
        route.allocateAndRelease();
        if (route.oneCall)
            EXPECT_EQ (allocations.count(), 1) << route.name;
        else
            EXPECT_GE (allocations.count(), 1) << route.name;
    }
}
