// The attachments that bind the editor's controls: the control takes the parameter's range and
// default, user changes reach the parameter, and changes made on another thread wait for a poll.

#include "EditorTestSupport.h"

#include "editor/widgets/PolledAttachments.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <utility>

namespace
{
void setFromAnotherThread (juce::RangedAudioParameter& parameter, float value)
{
    std::thread other ([&] { parameter.setValueNotifyingHost (parameter.convertTo0to1 (value)); });
    other.join();
}
} // namespace

TEST (PolledAttachments, TheSliderTakesTheParametersRangeAndDefault)
{
    QNRivetfallAudioProcessor processor;
    auto& parameter = *processor.apvts.getParameter ("lopassFreq"); // 20 Hz to 18 kHz, logarithmic
    juce::Slider slider;
    PolledSliderAttachment attachment (parameter, slider);

    EXPECT_EQ (slider.getMinimum(), 20.0);
    EXPECT_EQ (slider.getMaximum(), 18000.0);
    EXPECT_NEAR (slider.proportionOfLengthToValue (0.5), std::sqrt (20.0 * 18000.0), 0.05);
    EXPECT_FLOAT_EQ ((float) slider.getValue(), 8000.0f);
    EXPECT_FLOAT_EQ ((float) slider.getDoubleClickReturnValue(), 8000.0f);
    EXPECT_TRUE (slider.isDoubleClickReturnEnabled());

    slider.setValue (440.0, juce::sendNotificationSync);
    EXPECT_NEAR (parameter.convertFrom0to1 (parameter.getValue()), 440.0f, 0.01f);

    // Set on this (the message) thread: at once.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (1000.0f));
    EXPECT_NEAR (slider.getValue(), 1000.0, 0.01);
}

TEST (PolledAttachments, ChangesFromAnotherThreadWaitForThePoll)
{
    QNRivetfallAudioProcessor processor;
    auto& mix = *processor.apvts.getParameter ("mix");
    auto& sync = *processor.apvts.getParameter ("stutterSync");
    juce::Slider slider;
    juce::ToggleButton button;
    PolledSliderAttachment sliderAttachment (mix, slider);
    PolledButtonAttachment buttonAttachment (sync, button);
    ASSERT_TRUE (button.getToggleState());

    int sliderChanges = 0;
    slider.onValueChange = [&] { ++sliderChanges; };

    setFromAnotherThread (mix, 20.0f);
    setFromAnotherThread (mix, 30.0f);
    setFromAnotherThread (sync, 0.0f);
    EXPECT_EQ (slider.getValue(), 100.0);
    EXPECT_TRUE (button.getToggleState());

    // The latest value, once.
    sliderAttachment.pollParameter();
    buttonAttachment.pollParameter();
    EXPECT_FLOAT_EQ ((float) slider.getValue(), 30.0f);
    EXPECT_EQ (sliderChanges, 1);
    EXPECT_FALSE (button.getToggleState());

    sliderAttachment.pollParameter();
    EXPECT_EQ (sliderChanges, 1);
}

TEST (PolledAttachments, AClickSetsTheSwitchAsOneGesture)
{

    QNRivetfallAudioProcessor processor;
    auto& sync = *processor.apvts.getParameter ("refreshSync");
    juce::TextButton button;
    button.setClickingTogglesState (true);
    PolledButtonAttachment attachment (sync, button);
    editortest::GestureCounter gestures;
    sync.addListener (&gestures);

    button.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (sync.getValue(), 0.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    // Following the parameter is no click of the user's: no gesture, no change sent back.
    sync.setValueNotifyingHost (1.0f);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (gestures.begins, 1);

    sync.removeListener (&gestures);
}

// A choice box's items are spread evenly over the parameter's normalised range, item k of n at
// k / (n - 1): for the fade's three curves (0 to 2 in steps of 1) item k is curve k.
TEST (PolledAttachments, AChoiceBoxMapsItsItemsOntoTheParameterAndTakesOtherThreadsChangesAtThePoll)
{
    QNRivetfallAudioProcessor processor;
    auto& curve = *processor.apvts.getParameter ("fadeCurve");
    juce::ComboBox box;
    box.addItemList ({ "Linear", "Quadratic", "S-Curve" }, 1);
    setFromAnotherThread (curve, 1.0f); // from its default, 2
    PolledComboBoxAttachment attachment (curve, box);
    EXPECT_EQ (box.getSelectedItemIndex(), 1);

    editortest::GestureCounter gestures;
    curve.addListener (&gestures);

    // Each choice is one gesture; choosing the item shown already is none.
    for (const auto item : { 0, 0, 2, 1 })
    {
        box.setSelectedItemIndex (item, juce::sendNotificationSync);
        EXPECT_EQ (curve.convertFrom0to1 (curve.getValue()), (float) item);
    }
    EXPECT_EQ (gestures.begins, 3);
    EXPECT_EQ (gestures.ends, 3);

    // Following the parameter: at once on this thread, at the poll from another, and never a
    // gesture of the box's.
    curve.setValueNotifyingHost (curve.convertTo0to1 (2.0f));
    EXPECT_EQ (box.getSelectedItemIndex(), 2);
    setFromAnotherThread (curve, 0.0f);
    EXPECT_EQ (box.getSelectedItemIndex(), 2);
    attachment.pollParameter();
    EXPECT_EQ (box.getSelectedItemIndex(), 0);
    EXPECT_EQ (gestures.begins, 3);

    curve.removeListener (&gestures);
}

// A change on the message thread stores its value and only then tells the listeners. Automation
// that lands on another thread in between stores a newer value and raises the poll flag before
// the message thread's report of the older value arrives: the control must end at the newer one.
TEST (PolledAttachments, AReportOvertakenByAnotherThreadsChangeShowsTheParametersCurrentValue)
{
    QNRivetfallAudioProcessor processor;
    auto& mix = *processor.apvts.getParameter ("mix"); // 0 to 100 %
    auto& sync = *processor.apvts.getParameter ("stutterSync");
    auto& curve = *processor.apvts.getParameter ("fadeCurve"); // items 0, 1, 2
    juce::Slider slider;
    juce::ToggleButton button;
    juce::ComboBox box;
    box.addItemList ({ "Linear", "Quadratic", "S-Curve" }, 1);
    PolledSliderAttachment sliderAttachment (mix, slider);
    PolledButtonAttachment buttonAttachment (sync, button);
    PolledComboBoxAttachment boxAttachment (curve, box);

    const auto interleave = [] (juce::RangedAudioParameter& parameter, float messageThreadValue, float otherThreadValue)
    {
        const auto older = parameter.convertTo0to1 (messageThreadValue);
        parameter.setValue (older);
        setFromAnotherThread (parameter, otherThreadValue);
        parameter.sendValueChangedMessageToListeners (older);
    };

    interleave (mix, 20.0f, 70.0f);
    interleave (sync, 1.0f, 0.0f);
    interleave (curve, 2.0f, 0.0f);

    for (int poll = 0; poll < 2; ++poll)
    {
        SCOPED_TRACE (poll == 0 ? "before the poll" : "after the poll");
        EXPECT_EQ (slider.getValue(), 70.0);
        EXPECT_FALSE (button.getToggleState());
        EXPECT_EQ (box.getSelectedItemIndex(), 0);

        sliderAttachment.pollParameter();
        buttonAttachment.pollParameter();
        boxAttachment.pollParameter();
    }
}

// A change from another thread can land while a poll is giving the control the parameter's
// value (after the value was read, before the control is done with it): the next poll shows the
// newer value. Here it lands from inside the slider's own change callback. (A change on the
// message thread cannot be overtaken this way: it tells the listeners under the parameter's
// listener lock, so another thread's report waits until the control has its value.)
TEST (PolledAttachments, AChangeFromAnotherThreadLandingWhileAPollSetsTheControlShowsAtTheNextPoll)
{
    QNRivetfallAudioProcessor processor;
    auto& mix = *processor.apvts.getParameter ("mix"); // 0 to 100 %
    juce::Slider slider;
    PolledSliderAttachment attachment (mix, slider);

    std::optional<float> landing;
    slider.onValueChange = [&]
    {
        if (const auto value = std::exchange (landing, std::nullopt))
            setFromAnotherThread (mix, *value);
    };

    setFromAnotherThread (mix, 20.0f);
    landing = 70.0f;
    attachment.pollParameter();
    ASSERT_FALSE (landing.has_value());
    ASSERT_EQ (slider.getValue(), 20.0); // given before the change landed

    attachment.pollParameter();
    EXPECT_EQ (slider.getValue(), 70.0);
}
