// The editor and the threads around it: nothing it leaves behind outlives it.

#include "EditorTestSupport.h"

#include <atomic>
#include <thread>

using editortest::pumpMessages;

// A time parameter changed on another thread just before the window closes: nothing is left
// queued for the deleted editor (under AddressSanitizer, a use after free would fail here).
TEST (EditorLifetime, ChangesFromAnotherThreadDoNotOutliveTheEditor)
{
    testsupport::ProcessorHarness harness;

    for (int round = 0; round < 5; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (harness.processor->createEditorIfNeeded());

        std::thread audio (
            [&]
            {
                for (const auto* id : { "stutterTimeFree", "stutterTimeBpm", "refreshTimeFree", "refreshTimeBpm", "mix",
                                        "gateThreshold", "stutterSync", "pageNum" })
                {
                    auto* parameter = harness.processor->apvts.getParameter (id);
                    parameter->setValueNotifyingHost (1.0f - parameter->getValue());
                }
            });
        audio.join();

        editor.reset();
        pumpMessages (20);
    }
}

// Audio keeps running and automating while the window opens and closes again and again.
TEST (EditorLifetime, OpeningAndClosingWhileAudioRuns)
{
    testsupport::ProcessorHarness harness;
    std::atomic<bool> running { true };

    std::thread audio (
        [&]
        {
            auto block = testsupport::noise (2, harness.blockSize, 0.3f);
            juce::Random random (5);
            const char* ids[] = { "stutterTimeFree", "refreshTimeBpm", "input",      "mix",
                                  "gateMixRange",    "pageNum",        "refreshSync" };

            while (running)
            {
                auto* parameter = harness.processor->apvts.getParameter (ids[random.nextInt (7)]);
                parameter->setValueNotifyingHost (random.nextFloat());
                harness.process (block);
            }
        });

    for (int round = 0; round < 8; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (harness.processor->createEditorIfNeeded());
        pumpMessages (40); // the editor's own timer runs meanwhile
        editor.reset();
        pumpMessages (5);
    }

    running = false;
    audio.join();
}
