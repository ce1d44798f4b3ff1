/*
 * Tests for the module popup's controls: a range slider bound to a value parameter and its
 * range-end twin through RangeSliderParameterAttachment, the value label's text for each kind of
 * setting and control, and the drawing of the checkbox and the dropdown. The fixture drives the
 * slider with built mouse events and runs the message loop by hand with deliverPostedMessages
 * between steps. It then reads back the parameters and the gesture begins, ends and changes that
 * the two HostView listeners count. Host changes made on the message thread reach the slider at
 * once, while those from another thread wait for pollParameters.
 */
#include "PopupTestSupport.h"
#include "WidgetTestSupport.h"

#include "editor/popups/PopupDropdownLookAndFeel.h"
#include "editor/popups/PopupParameterSlider.h"
#include "editor/popups/PopupRangeSlider.h"
#include "editor/popups/PopupValueLabel.h"
#include "editor/popups/RangeSliderParameterAttachment.h"
#include "processor/PluginProcessor.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

using popuptest::deliverPostedMessages;
using popuptest::HostView;
using popuptest::valueOf;
using testsupport::setParameter;
using widgettest::alt;
using widgettest::altLeftButton;
using widgettest::leftButton;
using widgettest::mouseEvent;

namespace
{
// A range slider for the gate's release (10 to 500 ms in steps of 1, default 50) and its range
// twin, 220 × 30 pixels, bound as the module popup binds it.
class RangeSliderBinding : public ::testing::Test
{
protected:
    // The slider's size in pixels; draggedTo and pixelAt derive their positions from it, so
    // changing it shifts every expected setting.
    static constexpr int width = 220;
    static constexpr int height = 30;

    void SetUp() override
    {
        slider.setBounds (0, 0, width, height);
        // Makes the slider report changes during a drag, which the tests rely on when they check
        // the thumbs before the release.
        slider.setChangeNotificationOnlyOnRelease (false);
        // Matches the parameter's 10 to 500 ms in whole steps, so the slider snaps to the same
        // values draggedTo computes.
        slider.setRange (10.0, 500.0, 1.0);
        // Bound after the range is set; the attachment gives the slider both parameters' defaults,
        // 50 and 50.
        attachment = std::make_unique<RangeSliderParameterAttachment> (processor.apvts, "gateRelease",
                                                                       "gateReleaseRange", slider);
    }

    void TearDown() override
    {
        // The attachment goes first and the queue is flushed afterwards, so messages still posted
        // at the end of a test are delivered with no attachment alive.
        attachment.reset();
        deliverPostedMessages();
    }

    // Where a drag to pixel x takes a setting: x maps from 10 px to width - 10 px onto the
    // range, and the parameter keeps whole milliseconds.
    static float draggedTo (int x)
    {
        // Worked through: x = 70 gives (70 - 10) / 200 = 0.3, 490 × 0.3 = 147, so 157 ms; x = 170
        // gives 0.8, so 402 ms; x = 190 gives 451 ms. Pixels outside 10 to 210 clamp to the
        // range's ends.
        const auto proportion = juce::jlimit (0.0, 1.0, (x - 10.0) / (width - 20.0));
        return (float) (10.0 + std::floor (490.0 * proportion + 0.5));
    }

    void press (int x, juce::ModifierKeys mods = leftButton)
    {
        // Kept so that drag and release report the same press point a real mouse would.
        down = { (float) x, height * 0.5f };
        slider.mouseDown (mouseEvent (slider, down, mods, down));
    }

    void drag (int x, juce::ModifierKeys mods = leftButton)
    {
        slider.mouseDrag (mouseEvent (slider, { (float) x, height * 0.5f }, mods, down, 1, true));
    }

    // A release carries no held button by default, as a real mouse up does.
    void release (int x, juce::ModifierKeys mods = {})
    {
        slider.mouseUp (mouseEvent (slider, { (float) x, height * 0.5f }, mods, down, 1, true));
    }

    // Sets both parameters on the message thread and flushes the queue so the slider shows them
    // before the test goes on.
    void setFromHost (float value, float rangeEnd)
    {
        setParameter (processor.apvts, "gateRelease", value);
        setParameter (processor.apvts, "gateReleaseRange", rangeEnd);
        deliverPostedMessages();
    }

    float value() { return valueOf (processor.apvts, "gateRelease"); }
    float rangeEnd() { return valueOf (processor.apvts, "gateReleaseRange"); }

    // Renders the slider and reads its middle row, where the range bar is painted.
    juce::uint32 pixelAt (int x)
    {
        const auto image = slider.createComponentSnapshot (slider.getLocalBounds());
        return image.getPixelAt (x, height / 2).getARGB();
    }

    // Declared first so it is destroyed last, after the slider, the attachment and the two
    // HostViews that refer to its parameters.
    QNRivetfallAudioProcessor processor;
    PopupRangeSlider slider { "Range" };
    std::unique_ptr<RangeSliderParameterAttachment> attachment;
    HostView valueHost { *processor.apvts.getParameter ("gateRelease") };
    HostView rangeHost { *processor.apvts.getParameter ("gateReleaseRange") };
    // The press point, reused by every following drag and release.
    juce::Point<float> down;
};
} // namespace

TEST_F (RangeSliderBinding, PlainDragTakesTheRangeEndAlongAndWritesBothAtTheEnd)
{
    ASSERT_TRUE (attachment->isBound());
    EXPECT_EQ (slider.getMinValue(), 50.0);
    EXPECT_EQ (slider.getRangeValue(), 50.0);

    // The message loop runs between the steps, as it does under a real mouse.
    press (50);
    // Lets the press's posted change arrive before the drag, as under a real mouse.
    deliverPostedMessages();
    drag (70);
    EXPECT_EQ (slider.getMinValue(), draggedTo (70));
    EXPECT_EQ (slider.getRangeValue(), draggedTo (70));
    deliverPostedMessages();
    drag (170);
    deliverPostedMessages();
    EXPECT_EQ (slider.getMinValue(), draggedTo (170));
    EXPECT_EQ (slider.getRangeValue(), draggedTo (170));
    // A plain drag keeps the range bar hidden even though the range end moves.
    EXPECT_FALSE (slider.isShowingRange());
    release (170);

    // Written by the release itself, before any message is delivered.
    EXPECT_EQ (value(), draggedTo (170));
    EXPECT_EQ (rangeEnd(), draggedTo (170));
    // Delivering afterwards leaves the slider where the drag put it: nothing comes back to move
    // it.
    deliverPostedMessages();
    EXPECT_EQ (slider.getMinValue(), draggedTo (170));
    EXPECT_EQ (slider.getRangeValue(), draggedTo (170));
}

TEST_F (RangeSliderBinding, AltDragMovesOnlyTheRangeEndAndColoursTheBarByDirection)
{
    // Both start at 157 ms, the setting under pixel 70.
    setFromHost (draggedTo (70), draggedTo (70));

    // Alt on the press is what brings up the range bar.
    press (70, altLeftButton);
    EXPECT_TRUE (slider.isShowingRange());
    drag (130, altLeftButton);
    drag (190, altLeftButton);
    EXPECT_EQ (slider.getMinValue(), draggedTo (70));
    EXPECT_EQ (slider.getRangeValue(), draggedTo (190));

    // Painted track: 5 % to 95 % of the width; value at 0.3 of it, range end at 0.9.
    EXPECT_EQ (pixelAt (130), 0xff00fe01u);
    // Between these checks, value at 0.3 paints near pixel 70 and range end at 0.9 near 189, so
    // pixel 130 shows the bar's colour for a range end above the value.
    release (190, alt);
    EXPECT_EQ (value(), draggedTo (70));
    EXPECT_EQ (rangeEnd(), draggedTo (190));

    // Below the value: red. Alt released in the middle of the drag still drags the range end.
    press (190, altLeftButton);
    drag (100, altLeftButton);
    drag (50);
    EXPECT_EQ (slider.getRangeValue(), draggedTo (50));
    // The range end at 0.2 paints near pixel 51 and the value near 70, so pixel 60 lies on the
    // bar.
    EXPECT_EQ (pixelAt (60), 0xffff0000u);
    release (50);
    EXPECT_EQ (rangeEnd(), draggedTo (50));
    EXPECT_EQ (value(), draggedTo (70));

    // The bar stays up until a press without Alt.
    EXPECT_TRUE (slider.isShowingRange());
    press (50);
    EXPECT_FALSE (slider.isShowingRange());
    release (50);
}

TEST_F (RangeSliderBinding, ValueAndRangeEndMovingUpPastTheOldRangeEndAreNotHeldBack)
{
    setFromHost (50.0f, 60.0f);

    // The press at 20 sets 35 ms; the drag carries both thumbs to 402 ms, well past the old range
    // end of 60.
    press (20);
    drag (170);
    EXPECT_EQ (slider.getMinValue(), draggedTo (170));
    EXPECT_EQ (slider.getMaxValue(), draggedTo (170));
    release (170);
    EXPECT_EQ (value(), draggedTo (170));

    slider.setValueAndRange (100.0, 120.0);
    slider.setValueAndRange (300.0, 350.0);
    EXPECT_EQ (slider.getMinValue(), 300.0);
    EXPECT_EQ (slider.getMaxValue(), 350.0);
    EXPECT_EQ (slider.getRangeValue(), 350.0);

    // Both limited to the slider's range; the maximum never below the value.
    slider.setValueAndRange (600.0, -5.0);
    EXPECT_EQ (slider.getMinValue(), 500.0);
    EXPECT_EQ (slider.getRangeValue(), 10.0);
    EXPECT_EQ (slider.getMaxValue(), 500.0);
}

TEST_F (RangeSliderBinding, EachDragIsOneGesturePerParameterItChanges)
{
    struct Case
    {
        const char* what;
        juce::ModifierKeys mods;
        int from;
        int to;
        int valueGestures;
        int rangeGestures;
    };

    // Each row: where the drag starts and ends, and how many gestures it should open on the value
    // and on the range end. Alt drags only the range end; an Alt click that does not move opens
    // none.
    const Case cases[] {
        { "plain drag up", leftButton, 50, 170, 1, 1 },
        { "plain drag down", leftButton, 170, 70, 1, 1 },
        { "Alt drag", altLeftButton, 70, 190, 0, 1 },
        { "Alt press and release in place", altLeftButton, 190, 190, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto valueBegins = valueHost.begins;
        const auto rangeBegins = rangeHost.begins;

        press (c.from, c.mods);
        deliverPostedMessages();
        drag ((c.from + c.to) / 2, c.mods);
        drag (c.to, c.mods);
        // The release keeps Alt but no button, as a real mouse up does.
        release (c.to, c.mods.withoutMouseButtons());
        deliverPostedMessages();

        EXPECT_EQ (valueHost.begins - valueBegins, c.valueGestures);
        EXPECT_EQ (rangeHost.begins - rangeBegins, c.rangeGestures);
        // Every gesture opened must also be closed by the end of the drag.
        EXPECT_EQ (valueHost.begins, valueHost.ends);
        EXPECT_EQ (rangeHost.begins, rangeHost.ends);
    }
}

// A change made on the message thread reaches the slider at once; one made on another thread
// (host automation on the audio thread) only raises a flag there, posts nothing, and reaches the
// slider at the next poll, which the editor's tick runs.
TEST_F (RangeSliderBinding, ChangesReachTheSliderAtOnceOrFromAnotherThreadAtThePoll)
{
    struct Case
    {
        const char* id;
        float newValue;
        bool fromAnotherThread;
    };

    const Case cases[] {
        { "gateRelease", 304.0f, false },
        { "gateReleaseRange", 402.0f, false },
        { "gateRelease", 157.0f, true },
        { "gateReleaseRange", 451.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + (c.fromAnotherThread ? " from another thread" : ""));
        const auto before = std::make_pair (slider.getMinValue(), slider.getRangeValue());

        if (c.fromAnotherThread)
        {
            // The thread is joined first, so the change has landed before any messages are
            // delivered.
            std::thread ([&] { setParameter (processor.apvts, c.id, c.newValue); }).join();
            deliverPostedMessages();
            // Delivering messages alone must not move the slider, since the other thread posted
            // nothing.
            EXPECT_EQ (std::make_pair (slider.getMinValue(), slider.getRangeValue()), before);
            attachment->pollParameters();
        }
        else
        {
            setParameter (processor.apvts, c.id, c.newValue);
        }

        EXPECT_EQ (slider.getMinValue(), value());
        EXPECT_EQ (slider.getRangeValue(), rangeEnd());
        // The changed parameter shows on its own thumb: the range end for the Range id, the value
        // otherwise.
        EXPECT_EQ (juce::String (c.id).endsWith ("Range") ? slider.getRangeValue() : slider.getMinValue(), c.newValue);
    }
}

TEST_F (RangeSliderBinding, AChangeFromTheHostDuringADragWaitsForItsEnd)
{
    for (const bool fromAnotherThread : { false, true })
    {
        SCOPED_TRACE (fromAnotherThread ? "from another thread" : "from the message thread");
        press (50);
        drag (170);

        if (fromAnotherThread)
            std::thread ([&] { setParameter (processor.apvts, "gateReleaseRange", 300.0f); }).join();
        else
            setParameter (processor.apvts, "gateReleaseRange", 300.0f);

        // Neither delivered messages nor a poll may move the thumb while the drag is held.
        deliverPostedMessages();
        attachment->pollParameters();
        EXPECT_EQ (slider.getRangeValue(), draggedTo (170));
        // The release writes the dragged 402 over the host's 300.
        release (170);

        // The drag's end writes what the slider shows.
        EXPECT_EQ (rangeEnd(), draggedTo (170));
        deliverPostedMessages();
        attachment->pollParameters();
        EXPECT_EQ (slider.getRangeValue(), rangeEnd());
        EXPECT_EQ (slider.getMinValue(), value());
    }
}

TEST_F (RangeSliderBinding, DoubleClickSendsBothToTheirDefaults)
{
    // Both start away from their default of 50 so the reset is visible.
    setFromHost (304.0f, 402.0f);
    const auto valueBegins = valueHost.begins;

    slider.mouseDoubleClick (mouseEvent (slider, { 100.0f, 15.0f }, {}, { 100.0f, 15.0f }, 2));
    EXPECT_EQ (value(), 50.0f);
    EXPECT_EQ (rangeEnd(), 50.0f);
    // Exactly one gesture on the value; on the range end only the balance of begins and ends is
    // checked.
    EXPECT_EQ (valueHost.begins - valueBegins, 1);
    EXPECT_EQ (valueHost.begins, valueHost.ends);
    EXPECT_EQ (rangeHost.begins, rangeHost.ends);

    // The slider takes the defaults only once the queue is delivered.
    deliverPostedMessages();
    EXPECT_EQ (slider.getMinValue(), 50.0);
    EXPECT_EQ (slider.getRangeValue(), 50.0);
}

// A real double click: its second press starts a drag that moves the value thumb to the
// pointer, the double click comes in the middle of that press, and the release ends the drag.
// The reset wins: the release writes nothing back.
TEST_F (RangeSliderBinding, TheSecondPressOfADoubleClickDoesNotUndoTheReset)
{
    // Pixel 100 maps to 231 ms, left of the 304 value thumb; pixel 170 maps to 402 ms, onto the
    // range end.
    for (const auto x : { 100, 170 })
    {
        SCOPED_TRACE (x);
        setFromHost (304.0f, 402.0f);
        press (x);
        release (x);
        deliverPostedMessages();

        // The second press moves the value thumb toward the pointer before the double click
        // arrives.
        press (x);
        deliverPostedMessages();
        slider.mouseDoubleClick (mouseEvent (slider, { (float) x, height * 0.5f }, leftButton, down, 2));
        release (x);
        deliverPostedMessages();

        EXPECT_EQ (value(), 50.0f);
        EXPECT_EQ (rangeEnd(), 50.0f);
        EXPECT_EQ (slider.getMinValue(), 50.0);
        EXPECT_EQ (slider.getRangeValue(), 50.0);
        EXPECT_EQ (valueHost.begins, valueHost.ends);
        EXPECT_EQ (rangeHost.begins, rangeHost.ends);
    }
}

TEST_F (RangeSliderBinding, NothingPostedReachesADestroyedAttachment)
{
    // Queued: the slider's own change from the press, and a host change.
    press (170);
    setParameter (processor.apvts, "gateRelease", 304.0f);
    const auto shown = slider.getMinValue();

    // With the attachment gone, delivering the queue must leave the slider as it was.
    attachment.reset();
    deliverPostedMessages();
    EXPECT_EQ (slider.getMinValue(), shown);
    // The attachment clears the callback it installed on the slider.
    EXPECT_EQ (slider.onValueChange, nullptr);
    release (170);
    // The release no longer writes: the value stays at the host's 304.
    EXPECT_EQ (value(), 304.0f);
}

TEST_F (RangeSliderBinding, DestroyedInTheMiddleOfADragClosesItsGestures)
{
    setFromHost (402.0f, 402.0f);

    // A press left of the thumbs moves the value thumb there; its change is written once the
    // message loop delivers it, opening the value's gesture.
    press (60);
    deliverPostedMessages();
    ASSERT_GT (valueHost.begins, valueHost.ends);

    // Destroying the attachment closes the gesture the press opened, on both parameters.
    attachment.reset();
    EXPECT_EQ (valueHost.begins, valueHost.ends);
    EXPECT_EQ (rangeHost.begins, rangeHost.ends);
}

TEST_F (RangeSliderBinding, AnUnknownIdLeavesTheSliderUnbound)
{
    // The value id does not exist, so neither parameter is bound, including the valid range id.
    attachment =
        std::make_unique<RangeSliderParameterAttachment> (processor.apvts, "gateReleaseX", "gateReleaseRange", slider);
    EXPECT_FALSE (attachment->isBound());

    press (50);
    drag (170);
    release (170);
    slider.mouseDoubleClick (mouseEvent (slider, { 100.0f, 15.0f }));
    deliverPostedMessages();
    EXPECT_EQ (value(), 50.0f);
    EXPECT_EQ (rangeEnd(), 50.0f);
    // No interaction reaches either parameter, not even as a change notification.
    EXPECT_EQ (valueHost.changes + rangeHost.changes, 0);
}

TEST (PopupValueText, FormatsEachKindOfSetting)
{
    struct Case
    {
        double value;
        const char* id;
        const char* expected;
    };

    // Each row is a value, a parameter id and the expected text. They show small magnitudes
    // rounding to 0.00 with no sign, -60 dB and below as -inf, times of 1000 ms or more in
    // seconds, frequencies of 1000 Hz or more in kHz, and switches as On or Off.
    const Case cases[] {
        { 0.004, "compressorRatio", "0.00" },
        { -0.004, "flangerFeedback", "0.00" },
        { 0.71, "lopassQ", "0.71" },
        { 4.0, "compressorRatio", "4.00" },
        { -20.0, "deesserThreshold", "-20.00" },
        { 0.3, "delayFeedback", "0.30" },
        { 0.35, "delayFeedbackRange", "0.35" },
        { 1.0, "delayPingPong", "On" },
        { 0.5, "delayPingPongDirection", "Off" },
        { -60.0, "delayInput", "-inf dB" },
        { 3.0, "delayOutput", "3.00 dB" },
        { 2.5, "reverbTail", "2.50 s" },
        { 2500.0, "lopassFreq", "2.50 kHz" },
        { 440.0, "hipassFreq", "440.00 Hz" },
        { 1000.0, "deesserFreq", "1.00 kHz" },
        { 1500.0, "gateAttack", "1.50 s" },
        { 12.5, "gateAttack", "12.50 ms" },
        { 999.99, "gateRelease", "999.99 ms" },
        { 250.0, "reverbPreDelay", "250.00 ms" },
        { 1000.0, "limiterRelease", "1.00 s" },
        // The time rule comes before the percent rule.
        { 50.0, "delayMix", "50.00 ms" },
        { -60.0, "gateInput", "-inf dB" },
        { -60.1, "sidechainVol", "-inf dB" },
        { -12.5, "gateOutputRange", "-12.50 dB" },
        { 50.0, "saturationWarmth", "50.00 %" },
        { 30.0, "distortionTone", "30.00 %" },
        { 45.5, "tremoloDepth", "45.50 %" },
        { 25.0, "tapesimFlutter", "25.00 %" },
        { 40.0, "reverbDiffuse", "40.00 %" },
        { 75.0, "chorusMix", "75.00 %" },
        { 1.25, "chorusRate", "1.25" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PopupValueLabel::formatParameterValue (c.value, c.id), c.expected) << c.id << " " << c.value;
}

TEST (PopupValueText, ReadsItsControlByKind)
{
    QNRivetfallAudioProcessor processor;
    PopupValueLabel label;
    label.setParameterId ("gateRelease");

    PopupRangeSlider rangeSlider ("Range");
    rangeSlider.setRange (10.0, 500.0, 1.0);
    // The label should read the value thumb, 120, not the range end.
    rangeSlider.setValueAndRange (120.0, 400.0);

    // Nothing until both the control and the state are set.
    label.setControl (&rangeSlider);
    label.updateText();
    EXPECT_EQ (label.getText(), "");
    label.setParameterState (&processor.apvts);
    label.updateText();
    EXPECT_EQ (label.getText(), "120.00 ms");

    PopupParameterSlider plainSlider;
    plainSlider.setRange (0.0, 100.0, 0.01);
    plainSlider.setValue (33.3);
    label.setParameterId ("vibratoDepth");
    label.setControl (&plainSlider);
    label.updateText();
    EXPECT_EQ (label.getText(), "33.30 %");

    // A checkbox reads as Off or On from its toggle state.
    PopupCheckbox checkbox;
    label.setControl (&checkbox);
    label.updateText();
    EXPECT_EQ (label.getText(), "Off");
    checkbox.setToggleState (true, juce::dontSendNotification);
    label.updateText();
    EXPECT_EQ (label.getText(), "On");

    juce::ComboBox box;
    box.addItemList ({ "Stutter", "Refresh" }, 1);
    box.setSelectedId (2);
    label.setControl (&box);
    label.updateText();
    // A combo box gives no text.
    EXPECT_EQ (label.getText(), "");
    // Cleared so the label holds no pointer to the box, which is destroyed before it.
    label.setControl (nullptr);
}

TEST (PopupCheckboxLook, DrawsATickOnlyWhileOn)
{
    PopupCheckbox checkbox;
    checkbox.setBounds (0, 0, 40, 40);

    // d = 32 at (4, 4): the tick's first stroke passes through (4 + 0.35 d, 4 + 0.59 d).
    const auto darkness = [&checkbox]
    {
        const auto image = checkbox.createComponentSnapshot (checkbox.getLocalBounds());
        // Against the white background the pixel reads 0 while off; the tick must darken it past
        // half.
        return 255 - image.getPixelAt (15, 23).getRed();
    };

    EXPECT_EQ (darkness(), 0);
    checkbox.setToggleState (true, juce::dontSendNotification);
    EXPECT_GT (darkness(), 128);
}

TEST (PopupDropdownLook, ScalesItsFontsAndKeepsAThinMenuBorder)
{
    PopupDropdownLookAndFeel lookAndFeel;
    juce::ComboBox box;
    EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 14.0f);
    // Fonts scale from a base of 14: at 0.5 both the menu and the box use 7.
    lookAndFeel.scale = 0.5f;
    EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 7.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), 7.0f);
    EXPECT_EQ (lookAndFeel.getPopupMenuBorderSize(), 1);
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xffd3d3d3));

    // The box: white inside a black outline, with a black arrow at the right.
    box.setLookAndFeel (&lookAndFeel);
    box.setBounds (0, 0, 180, 30);
    const auto image = box.createComponentSnapshot (box.getLocalBounds());
    // Pixel (20, 15) lies inside the box; pixel (90, 1) lies on the top outline.
    EXPECT_EQ (image.getPixelAt (20, 15).getARGB(), 0xffffffffu);
    EXPECT_LT (image.getPixelAt (90, 1).getRed(), 0xa0);

    // Arrow: 9 wide and 6 high at x 166.5, y 12; its middle column is dark near the top.
    EXPECT_LT (image.getPixelAt (170, 13).getRed(), 64);
    // Detached so the box no longer refers to the look-and-feel when the locals are destroyed.
    box.setLookAndFeel (nullptr);
}
