// An open editor adds nothing to the audio thread's work that allocates: automation of the
// parameters its controls are bound to reaches them without a message posted from that thread.

#include "EditorTestSupport.h"
#include "editor/PageSlots.h"
#include "support/AllocationCounter.h"

#include <atomic>
#include <thread>

TEST (EditorRealTime, AutomatingBoundParametersWithTheEditorOpenAllocatesNothing)
{
    testsupport::ProcessorHarness harness (48000.0, 256);

    // Every module on beforehand: switching one on prepares it, which is not this test's matter.
    for (const auto& info : parameterTable())
        if (info.module >= 0 && juce::String (info.id).endsWith ("Mix"))
            harness.set (info.id, 50.0f);

    // The parameters the editor's controls are bound to, on any page.
    juce::StringArray bound { "stutterTimeFree", "stutterTimeBpm", "refreshTimeFree", "refreshTimeBpm",
                              "stutterSync",     "refreshSync",    "input",           "mix",
                              "output",          "pageNum" };
    for (int page = 1; page <= 8; ++page)
        for (int slot = 0; slot < 3; ++slot)
            if (const auto slotParameters = slotParametersFor (page, slot))
                bound.addArray ({ slotParameters->valueId, slotParameters->valueRangeId, slotParameters->mixId,
                                  slotParameters->mixRangeId });

    std::unique_ptr<juce::AudioProcessorEditor> editor (harness.processor->createEditorIfNeeded());
    std::atomic<long> allocations { -1 };
    std::atomic<bool> done { false };

    std::thread audio (
        [&]
        {
            auto block = testsupport::noise (2, harness.blockSize, 0.4f);
            const auto input = block;
            juce::Random random (17);
            std::vector<juce::RangedAudioParameter*> parameters;
            for (const auto& id : bound)
                parameters.push_back (harness.processor->apvts.getParameter (id));

            ScopedAllocationCount counting;
            for (int b = 0; b < 600; ++b)
            {
                for (int change = 0; change < 3; ++change)
                    parameters[(size_t) random.nextInt ((int) parameters.size())]->setValueNotifyingHost (
                        random.nextFloat());

                block.makeCopyOf (input, true);
                harness.process (block);

                if (b % 20 == 0)
                    std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
            allocations = counting.count();
            done = true;
        });

    // The message thread meanwhile runs the editor's ticks, which take up the changes.
    while (! done)
        editortest::pumpMessages (10);
    audio.join();

    EXPECT_EQ (allocations.load(), 0);
    editor.reset();
}
