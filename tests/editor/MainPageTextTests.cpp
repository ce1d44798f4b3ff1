// The texts of the main page: time texts, division names, value labels and the freeze message.

#include "EditorTestSupport.h"

#include "editor/MainPageTexts.h"
#include "editor/widgets/ValueText.h"

#include <vector>

using editortest::OpenEditor;

// Values 0 to 20 come in threes for each note from 1/128 to 1/2, ordered triplet, plain, dotted;
// 21 and 22 are whole bars.
TEST (MainPageTexts, NoteDivisionNames)
{
    const std::vector<std::pair<float, const char*>> cases {
        { 0, "1/128 T" },
        { 1, "1/128" },
        { 2, "1/128 D" },
        { 3, "1/64 T" },
        { 4, "1/64" },
        { 5, "1/64 D" },
        { 6, "1/32 T" },
        { 7, "1/32" },
        { 8, "1/32 D" },
        { 9, "1/16 T" },
        { 10, "1/16" },
        { 11, "1/16 D" },
        { 12, "1/8 T" },
        { 13, "1/8" },
        { 14, "1/8 D" },
        { 15, "1/4 T" },
        { 16, "1/4" },
        { 17, "1/4 D" },
        { 18, "1/2 T" },
        { 19, "1/2" },
        { 20, "1/2 D" },
        { 21, "1 BAR" },
        { 22, "2 BARS" },
        // Cut toward zero, then limited.
        { 13.9f, "1/8" },
        { -0.7f, "1/128 T" },
        { -5.0f, "1/128 T" },
        { 22.5f, "2 BARS" },
        { 99.0f, "2 BARS" },
    };

    // The later cases show that a value is truncated toward zero (13.9 reads as 13) and then held
    // within 0 to 22.
    for (const auto& [value, name] : cases)
        EXPECT_EQ (getNoteDivisionName (value), juce::String (name)) << value;
}

// Below 1000 ms the text is in milliseconds, with a fraction only when there is one; from 1000 ms
// on it is in seconds to two places, so 2345 reads as 2.35 s.
TEST (MainPageTexts, FreeTimes)
{
    const std::vector<std::pair<float, const char*>> cases {
        { 5, "5 ms" },      { 375, "375 ms" },  { 999, "999 ms" },  { 999.5f, "999.5 ms" },
        { 1000, "1.00 s" }, { 1500, "1.50 s" }, { 2345, "2.35 s" }, { 10000, "10.00 s" },
    };

    for (const auto& [milliseconds, text] : cases)
        EXPECT_EQ (freeTimeText (milliseconds), juce::String (text)) << milliseconds;
}

// Always two decimals, and a value that rounds to zero carries no minus sign, as -0.004 shows.
TEST (MainPageTexts, FormatValue)
{
    const std::vector<std::pair<float, const char*>> cases {
        { 0.0f, "0.00" },     { 0.004f, "0.00" },   { -0.004f, "0.00" },   { 0.006f, "0.01" },   { 8.0f, "8.00" },
        { 100.0f, "100.00" }, { -60.0f, "-60.00" }, { 999.99f, "999.99" }, { 12.345f, "12.35" }, { -3.5f, "-3.50" },
    };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (formatValue (value), juce::String (text)) << value;
}

// The minutes have no upper limit (3725.25 s reads as 62:05.25), and the seconds are padded to two
// digits with two decimals.
TEST (MainPageTexts, FreezeMessages)
{
    const std::vector<std::pair<double, const char*>> cases {
        { 125.5, "2:05.50" },
        { 45.0, "0:45.00" },
        { 0.0, "0:00.00" },
        { 60.0, "1:00.00" },
        { 3725.25, "62:05.25" },
        { 9.994, "0:09.99" },
        // Seconds that round up to a whole minute carry into the minutes.
        { 59.999, "1:00.00" },
        { 119.996, "2:00.00" },
    };

    for (const auto& [seconds, time] : cases)
        EXPECT_EQ (freezeMessageText (seconds), "Frozen! Start Time Saved: " + juce::String (time)) << seconds;
}

// The time labels of an open editor show their parameters' values.
TEST (MainPageTexts, TimeLabelsFollowTheirParameters)
{
    // Before any change, the labels show what the parameters start at.
    OpenEditor open;
    EXPECT_EQ (open.child<juce::Label> ("stutterTimeBpmLabel").getText(), "1/8 D");
    EXPECT_EQ (open.child<juce::Label> ("refreshTimeBpmLabel").getText(), "1/4");
    EXPECT_EQ (open.child<juce::Label> ("stutterTimeFreeLabel").getText(), "375 ms");
    EXPECT_EQ (open.child<juce::Label> ("refreshTimeFreeLabel").getText(), "500 ms");

    open.set ("stutterTimeFree", 1000);
    open.set ("refreshTimeBpm", 21);
    // tick runs the editor's periodic update, after which the new values are read.
    open.tick();
    EXPECT_EQ (open.child<juce::Label> ("stutterTimeFreeLabel").getText(), "1.00 s");
    EXPECT_EQ (open.child<juce::Label> ("refreshTimeBpmLabel").getText(), "1 BAR");

    open.set ("refreshTimeBpm", 22);
    open.tick();
    EXPECT_EQ (open.child<juce::Label> ("refreshTimeBpmLabel").getText(), "2 BARS");
}

namespace
{
// The parameter to set and its value, the page to show, the component ID of the label, and the
// text expected.
struct HoverCase
{
    const char* setting;
    float value;
    int page;
    const char* label;
    const char* text;
};

// The label is hidden first because showHoverText leaves a label that is already visible as it is,
// as the next test shows; hiding it forces the text to be written afresh.
void showLabel (OpenEditor& open, const char* id)
{
    auto& label = open.child<HoverableLabel> (id);
    label.setVisible (false);
    open.editor->showHoverText (&label);
}
} // namespace

// What a value label says when its control is hovered, per unit.
TEST (MainPageTexts, ValueLabelsShowTheValueInItsUnit)
{
    // The same label IDs, such as valueKnobLabels0, serve different controls on different pages,
    // so the page decides which parameter a label reports.
    const std::vector<HoverCase> cases {
        { "input", 0.0f, 1, "inputValueLabel", "0.00 dB" },
        { "input", -24.0f, 1, "inputValueLabel", "-24.00 dB" },
        { "output", 6.5f, 1, "outputValueLabel", "6.50 dB" },
        { "mix", 100.0f, 1, "mixValueLabel", "100.00 %" },
        { "mix", 0.0f, 1, "mixValueLabel", "0.00 %" },
        { "gateThreshold", -60.0f, 1, "valueKnobLabels0", "-inf dB" },
        { "gateThreshold", -12.0f, 1, "valueKnobLabels0", "-12.00 dB" },
        { "gateMix", 42.0f, 1, "mixKnobLabels0", "42.00 %" },
        { "lopassFreq", 18000.0f, 2, "valueKnobLabels0", "18.00 kHz" },
        { "lopassFreq", 2500.0f, 2, "valueKnobLabels0", "2.50 kHz" },
        { "hipassFreq", 400.0f, 2, "valueKnobLabels1", "400.00 Hz" },
        { "telephonePeak", 30.0f, 2, "valueKnobLabels2", "30.00 %" },
        { "bitcrusherBit", 8.0f, 4, "valueKnobLabels0", "8.00" },
        { "delayTime", 1500.0f, 7, "valueKnobLabels1", "1.50 s" },
        { "delayTime", 250.0f, 7, "valueKnobLabels1", "250.00 ms" },
        { "reverbTail", 2.0f, 7, "valueKnobLabels2", "2.00 s" },
        { "spreadMix", 55.5f, 8, "mixKnobLabels0", "55.50 %" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.setting) + " " + juce::String (c.value));
        OpenEditor open;
        // The page is set before the value, so the label shows the control on that page.
        open.set ("pageNum", (float) c.page);
        open.set (c.setting, c.value);
        open.tick();

        showLabel (open, c.label);
        auto& label = open.child<HoverableLabel> (c.label);
        EXPECT_TRUE (label.isVisible());
        EXPECT_EQ (label.getText(), juce::String (c.text));
    }
}

TEST (MainPageTexts, HoveringALabelThatIsShownAlreadyChangesNothing)
{
    OpenEditor open;
    auto& label = open.child<HoverableLabel> ("inputValueLabel");
    label.setText ("as it was", juce::dontSendNotification);
    label.setVisible (true);
    open.editor->showHoverText (&label);
    EXPECT_EQ (label.getText(), "as it was");

    // A label that is none of the editor's keeps its text and is shown.
    HoverableLabel stranger;
    stranger.setText ("mine", juce::dontSendNotification);
    // The stranger is a child of the editor but not one of its labels; it is removed before it is
    // destroyed, since it goes out of scope before the editor does.
    open.editor->addChildComponent (stranger);
    open.editor->showHoverText (&stranger);
    EXPECT_TRUE (stranger.isVisible());
    EXPECT_EQ (stranger.getText(), "mine");
    open.editor->removeChildComponent (&stranger);
}

// A change of any listened control refreshes every value label on show; there the decibel
// floor is strict: exactly -60 reads as a number, below it "-inf".
TEST (MainPageTexts, ShownLabelsFollowChangesWithAStrictFloor)
{
    OpenEditor open;
    open.set ("gateThreshold", -60.0f);
    open.tick();
    showLabel (open, "valueKnobLabels0");
    showLabel (open, "mixValueLabel");
    auto& gateLabel = open.child<HoverableLabel> ("valueKnobLabels0");
    auto& mixLabel = open.child<HoverableLabel> ("mixValueLabel");
    // When the label is first shown, -60 reads as -inf, unlike the strict floor used on a later
    // refresh.
    EXPECT_EQ (gateLabel.getText(), "-inf dB");

    // A synchronous notification runs the listener before the next line, and 0.004 reads as 0.00
    // %.
    open.child<juce::Slider> ("mixSlider").setValue (0.004, juce::sendNotificationSync);
    EXPECT_EQ (gateLabel.getText(), "-60.00 dB");
    EXPECT_EQ (mixLabel.getText(), "0.00 %");

    open.child<juce::Slider> ("mixSlider").setValue (50.0, juce::sendNotificationSync);
    EXPECT_EQ (mixLabel.getText(), "50.00 %");

    // A hidden label is left alone.
    auto& outputLabel = open.child<HoverableLabel> ("outputValueLabel");
    // This label was never shown, so it still holds its starting text.
    EXPECT_FALSE (outputLabel.isVisible());
    EXPECT_EQ (outputLabel.getText(), "Output");
}

namespace
{
// A click on the freeze button, delivered at once: the button toggles itself, then runs its
// handler.
void clickFreeze (OpenEditor& open)
{
    auto& button = open.child<juce::Button> ("freezeButton");
    // Toggling with a synchronous notification runs the button's handler before this returns.
    button.setToggleState (! button.getToggleState(), juce::sendNotificationSync);
}
} // namespace

// Switching freeze on shows where the last processed block began, in minutes and seconds.
TEST (MainPageTexts, FreezeMessageShowsThePositionOfTheLastBlock)
{
    for (const auto& [seconds, text] :
         { std::pair { 125.5, "2:05.50" }, std::pair { 45.0, "0:45.00" }, std::pair { 0.0, "0:00.00" } })
    {
        OpenEditor open;
        // The start of the block in samples is the number of seconds times the harness's sample
        // rate.
        open.harness.playHead.timeInSamples = (juce::int64) (seconds * open.harness.sampleRate);
        // One block is processed, so the processor has a position to report.
        open.play (open.harness.blockSize);

        auto& message = open.child<juce::Label> ("freezeMessageLabel");
        clickFreeze (open);
        EXPECT_TRUE (open.harness.processor->isFreezeEnabled());
        EXPECT_TRUE (open.child<juce::Button> ("freezeButton").getToggleState());
        EXPECT_TRUE (message.isVisible());
        EXPECT_EQ (message.getText(), "Frozen! Start Time Saved: " + juce::String (text));

        // Hidden after 50 ticks, not before.
        open.tick (49);
        EXPECT_TRUE (message.isVisible());
        open.tick();
        EXPECT_FALSE (message.isVisible());

        // Switching off shows nothing.
        clickFreeze (open);
        EXPECT_FALSE (open.harness.processor->isFreezeEnabled());
        EXPECT_FALSE (open.child<juce::Button> ("freezeButton").getToggleState());
        EXPECT_FALSE (message.isVisible());
    }
}

// Without a position to show, freeze still switches and the button follows, but no message.
TEST (MainPageTexts, FreezeWithoutAPositionShowsNoMessage)
{
    struct Case
    {
        const char* name;
        bool processBlock;
        bool givesTime;
    };

    for (const auto& c :
         { Case { "no block processed yet", false, true }, Case { "the host gives no time in samples", true, false } })
    {
        SCOPED_TRACE (c.name);
        OpenEditor open;
        // With givesTime false, the play head reports no time in samples.
        open.harness.playHead.givesTime = c.givesTime;
        if (c.processBlock)
            open.play (open.harness.blockSize);

        auto& message = open.child<juce::Label> ("freezeMessageLabel");
        // The text is cleared first, so that any message written by the click would show up.
        message.setText ({}, juce::dontSendNotification);
        clickFreeze (open);
        EXPECT_TRUE (open.harness.processor->isFreezeEnabled());
        EXPECT_TRUE (open.child<juce::Button> ("freezeButton").getToggleState());
        EXPECT_EQ (message.getText(), juce::String());
    }
}
