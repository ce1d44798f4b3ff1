// An open editor adds nothing to the audio thread's work that allocates: automation of the
// parameters its controls are bound to reaches them without a message posted from that thread,
// on the main page and in either popup.

#include "EditorTestSupport.h"
#include "editor/PageSlots.h"
#include "support/AllocationCounter.h"

#include <atomic>
#include <thread>

namespace
{
// Every module on: switching one on prepares it, which is not these tests' matter.
void switchEveryModuleOn (testsupport::ProcessorHarness& harness)
{
    for (const auto& info : parameterTable())
        if (info.module >= 0 && juce::String (info.id).endsWith ("Mix"))
            harness.set (info.id, 50.0f);
}

// Plays blocks on a thread of its own, as a host's audio thread does, and changes three of the
// given parameters before each block as automation would; the message thread meanwhile runs the
// editor's ticks, which take up the changes. Returns the allocations made on the audio thread.
long allocationsWhileAutomating (testsupport::ProcessorHarness& harness, const juce::StringArray& ids, int blocks)
{
    std::vector<juce::RangedAudioParameter*> parameters;
    for (const auto& id : ids)
        parameters.push_back (harness.processor->apvts.getParameter (id));

    std::atomic<long> allocations { -1 };
    std::atomic<bool> done { false };

    std::thread audio (
        [&]
        {
            auto block = testsupport::noise (2, harness.blockSize, 0.4f);
            const auto input = block;
            juce::Random random (17);

            ScopedAllocationCount counting;
            for (int b = 0; b < blocks; ++b)
            {
                for (int change = 0; change < 3; ++change)
                    parameters[(size_t) random.nextInt ((int) parameters.size())]->setValueNotifyingHost (
                        random.nextFloat());

                block.makeCopyOf (input, true);
                harness.process (block);

                // Lets the message thread drain what it has: the next message posted to an
                // empty queue grows it again.
                if (b % 20 == 0)
                    std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
            allocations = counting.count();
            done = true;
        });

    while (! done)
        editortest::pumpMessages (10);
    audio.join();

    return allocations.load();
}

// A parameter set to a value in its own units on a thread other than the message thread.
void setFromAnotherThread (juce::RangedAudioParameter& parameter, float value)
{
    std::thread other ([&] { parameter.setValueNotifyingHost (parameter.convertTo0to1 (value)); });
    other.join();
}
} // namespace

// A processor with every module on and its editor open at the design size.
class EditorRealTime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        switchEveryModuleOn (harness);
        editor.reset (dynamic_cast<QNRivetfallAudioProcessorEditor*> (harness.processor->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        editor->setSize (800, 600);
    }

    void TearDown() override { editor.reset(); }

    testsupport::ProcessorHarness harness { 48000.0, 256 };
    std::unique_ptr<QNRivetfallAudioProcessorEditor> editor;
};

TEST_F (EditorRealTime, AutomatingBoundParametersWithTheEditorOpenAllocatesNothing)
{
    // The parameters the editor's controls are bound to, on any page.
    juce::StringArray bound { "stutterTimeFree", "stutterTimeBpm", "refreshTimeFree", "refreshTimeBpm",
                              "stutterSync",     "refreshSync",    "input",           "mix",
                              "output",          "pageNum" };
    for (int page = 1; page <= 8; ++page)
        for (int slot = 0; slot < 3; ++slot)
            if (const auto slotParameters = slotParametersFor (page, slot))
                bound.addArray ({ slotParameters->valueId, slotParameters->valueRangeId, slotParameters->mixId,
                                  slotParameters->mixRangeId });

    EXPECT_EQ (allocationsWhileAutomating (harness, bound, 600), 0);
}

// Each module's popup open in turn, as its gear button opens it, while the host automates the
// parameters of its rows; then the rows still follow the automation, at the editor's next tick.
TEST_F (EditorRealTime, AudioThreadAutomationOfAnOpenModulePopupsRowsAllocatesNothing)
{
    auto* popup = dynamic_cast<FxModulePopup*> (editor->findChildWithID ("fxModulePopup"));
    ASSERT_NE (popup, nullptr);
    auto& state = harness.processor->apvts;

    for (int m = 0; m < numModules; ++m)
    {
        const auto module = static_cast<ModuleId> (m);
        SCOPED_TRACE (moduleName (module));
        harness.set ("pageNum", (float) (m / 3 + 1));
        editor->openModulePopup (m % 3);
        ASSERT_TRUE (popup->isPopupOpen());
        ASSERT_EQ (popup->getModuleForSlot (m % 3), module);

        const auto rows = FxModulePopup::getControlDescriptors (module);
        juce::StringArray ids;
        for (const auto& row : rows)
        {
            ids.add (row.paramId);
            if (row.rangeParamId.isNotEmpty())
                ids.add (row.rangeParamId);
        }

        EXPECT_EQ (allocationsWhileAutomating (harness, ids, 150), 0);

        // The output gain (the last row) and its range end, moved from another thread to values
        // no row shows yet: they show at the next tick.
        const auto lastRow = (int) rows.size() - 1;
        auto* output = dynamic_cast<PopupRangeSlider*> (popup->getRowControl (lastRow));
        ASSERT_NE (output, nullptr);
        auto& gain = *state.getParameter (rows.back().paramId);
        auto& gainRangeEnd = *state.getParameter (rows.back().rangeParamId);
        const auto newGain = output->getMinValue() < 0.0 ? 12.5f : -12.5f;
        const auto newRangeEnd = output->getRangeValue() < 0.0 ? 7.25f : -7.25f;
        setFromAnotherThread (gain, newGain);
        setFromAnotherThread (gainRangeEnd, newRangeEnd);

        // The follow box, where the module has one.
        auto* follow = dynamic_cast<juce::ComboBox*> (popup->getRowControl (0));
        const auto newFollowItem = follow != nullptr && follow->getSelectedItemIndex() == 1 ? 0 : 1;
        if (follow != nullptr)
            setFromAnotherThread (*state.getParameter (rows.front().paramId), (float) newFollowItem);

        editor->timerCallback();
        EXPECT_NEAR (output->getMinValue(), newGain, 1.0e-6);
        EXPECT_NEAR (output->getRangeValue(), newRangeEnd, 1.0e-6);
        if (follow != nullptr)
        {
            EXPECT_EQ (follow->getSelectedItemIndex(), newFollowItem);
        }

        popup->close();
    }
}

// The generator's popup binds no control: with it open, automation of every parameter there is
// reaches nothing that allocates.
TEST_F (EditorRealTime, AudioThreadAutomationOfEveryParameterWithTheGeneratorPopupOpenAllocatesNothing)
{
    auto* generator = dynamic_cast<AiGenPopup*> (editor->findChildWithID ("aiGenPopup"));
    ASSERT_NE (generator, nullptr);

    auto* button = dynamic_cast<juce::Button*> (editor->findChildWithID ("aiGenButton"));
    ASSERT_NE (button, nullptr);
    button->triggerClick();
    editortest::pumpMessages (30);
    ASSERT_TRUE (generator->isPopupOpen());

    juce::StringArray every;
    for (const auto& info : parameterTable())
        every.add (info.id);

    EXPECT_EQ (allocationsWhileAutomating (harness, every, 600), 0);

    generator->hide();
}
