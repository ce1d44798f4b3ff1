#include "WidgetTestSupport.h"

#include "editor/lookandfeel/LookAndFeels.h"
#include "editor/widgets/RangeKnobSlider.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>

using widgettest::alt;
using widgettest::altLeftButton;
using widgettest::leftButton;
using widgettest::mouseEvent;

namespace
{
// Counts what a host sees of one parameter: gesture begins and ends.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    int begins = 0;
    int ends = 0;
};

// A gate-threshold knob (-60 to 0 dB, default -30) in a stand-in window, bound as the editor
// binds it: the knob sets the range twin, a slider attachment carries the value.
class RangeKnob : public ::testing::Test
{
protected:
    static constexpr int knobSize = 42;

    void SetUp() override
    {
        window.setBounds (0, 0, 200, 200);
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setLookAndFeel (&lookAndFeel);
        knob.setBounds (50, 50, knobSize, knobSize);
        window.addAndMakeVisible (knob);
        window.addChildComponent (label);
        window.sliders[&label] = &knob;
        label.setHoverTarget (&window, &knob);

        knob.bindParameters ("gateThreshold", "gateThresholdRange");
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.apvts,
                                                                                             "gateThreshold", knob);
        knob.setTextValueSuffix (" dB");

        value().addListener (&valueGestures);
        range().addListener (&rangeGestures);
    }

    void TearDown() override
    {
        value().removeListener (&valueGestures);
        range().removeListener (&rangeGestures);
        attachment.reset();
        knob.setLookAndFeel (nullptr);
        window.removeAllChildren();
    }

    juce::RangedAudioParameter& value() { return *processor.apvts.getParameter ("gateThreshold"); }
    juce::RangedAudioParameter& range() { return *processor.apvts.getParameter ("gateThresholdRange"); }

    void setNormalised (juce::RangedAudioParameter& parameter, float normalised)
    {
        parameter.setValueNotifyingHost (normalised);
    }

    void press (float y, juce::ModifierKeys mods = leftButton)
    {
        downPosition = { knobSize * 0.5f, y };
        knob.mouseDown (mouseEvent (knob, downPosition, mods, downPosition));
    }

    void drag (float y, juce::ModifierKeys mods = leftButton)
    {
        knob.mouseDrag (mouseEvent (knob, { knobSize * 0.5f, y }, mods, downPosition, 1, true));
    }

    void release (float y, juce::ModifierKeys mods = {})
    {
        knob.mouseUp (mouseEvent (knob, { knobSize * 0.5f, y }, mods, downPosition, 1, true));
    }

    QNRivetfallAudioProcessor processor;
    SmallKnobLookAndFeel lookAndFeel;
    widgettest::FakeWindow window;
    HoverableLabel label;
    RangeKnobSlider knob { &window, &label, processor.apvts, "gateThreshold", "gateThresholdRange" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    GestureCounter valueGestures;
    GestureCounter rangeGestures;
    juce::Point<float> downPosition;
};

// The slider's own drag: 250 pixels of vertical movement span the whole range.
constexpr float pixelsForFullRange = 250.0f;
} // namespace

TEST_F (RangeKnob, LinkedValueDragMovesTheRangeEndWithoutAGestureOfItsOwn)
{
    ASSERT_TRUE (knob.isLinked());

    press (30.0f);
    drag (20.0f);
    drag (5.0f);
    release (5.0f);

    // 25 pixels up: a tenth of the range, -30 dB + 6 dB.
    const auto expected = value().convertFrom0to1 (0.5f + 25.0f / pixelsForFullRange);
    EXPECT_NEAR (value().convertFrom0to1 (value().getValue()), expected, 1e-3);
    EXPECT_FLOAT_EQ (range().getValue(), value().getValue());
    EXPECT_EQ (rangeGestures.begins, 0);
    EXPECT_EQ (valueGestures.begins, 1);
    EXPECT_EQ (valueGestures.ends, 1);
}

TEST_F (RangeKnob, AltDragMovesOnlyTheRangeEndByHalfItsSpanPerKnobHeight)
{
    struct Case
    {
        float startNormalised;
        float upwardInHeights; // negative: downward
        float expectedNormalised;
    };

    const Case cases[] {
        { 0.5f, 1.0f, 1.0f }, { 0.5f, 0.5f, 0.75f }, { 0.5f, -0.5f, 0.25f },
        { 0.9f, 1.0f, 1.0f }, { 0.1f, -1.0f, 0.0f }, { 0.2f, 0.1f, 0.25f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.startNormalised) + " moved by " + juce::String (c.upwardInHeights));
        setNormalised (range(), c.startNormalised);
        const auto valueBefore = value().getValue();
        const auto beginsBefore = rangeGestures.begins;
        const auto endsBefore = rangeGestures.ends;

        // Three steps, the Alt key held throughout.
        const auto startY = 100.0f;
        const auto endY = startY - c.upwardInHeights * (float) knobSize;
        press (startY, altLeftButton);
        drag (startY + (endY - startY) / 3.0f, altLeftButton);
        drag (startY + 2.0f * (endY - startY) / 3.0f, altLeftButton);
        drag (endY, altLeftButton);

        EXPECT_EQ (rangeGestures.begins - beginsBefore, 1);
        EXPECT_EQ (rangeGestures.ends - endsBefore, 0);
        release (endY, alt);

        EXPECT_NEAR (range().getValue(), c.expectedNormalised, 1e-4);
        EXPECT_EQ (value().getValue(), valueBefore);
        EXPECT_EQ (rangeGestures.begins - beginsBefore, 1);
        EXPECT_EQ (rangeGestures.ends - endsBefore, 1);
        EXPECT_FALSE (knob.isLinked());
    }

    EXPECT_EQ (valueGestures.begins, 0);
}

TEST_F (RangeKnob, AltPressWithoutMovementOpensNoGesture)
{
    press (20.0f, altLeftButton);
    release (20.0f, alt);

    EXPECT_EQ (rangeGestures.begins, 0);
    EXPECT_EQ (rangeGestures.ends, 0);
    EXPECT_EQ (valueGestures.begins, 0);
}

TEST_F (RangeKnob, FirstAltStepAfterAPlainDragMeasuresFromTheCurrentPosition)
{
    // An earlier range drag leaves its last position far away.
    press (100.0f, altLeftButton);
    drag (0.0f, altLeftButton);
    release (0.0f, alt);
    setNormalised (range(), value().getValue());

    // A plain drag, then Alt held: the first range step moves the range end by the distance
    // since the previous drag event only (0.1 of the knob's height: 0.05 of the span).
    press (30.0f);
    drag (25.0f);
    const auto rangeBefore = range().getValue();
    drag (25.0f - 0.1f * (float) knobSize, altLeftButton);

    EXPECT_NEAR (range().getValue(), rangeBefore + 0.05f, 1e-4);
    release (20.0f);
    EXPECT_EQ (rangeGestures.begins, 2);
    EXPECT_EQ (rangeGestures.ends, 2);
}

TEST_F (RangeKnob, SlowAltDragMovesASteppedRangeEnd)
{
    // The bit depth knob has whole steps of 1/15 of its span; one-pixel steps must add up.
    knob.bindParameters ("bitcrusherBit", "bitcrusherBitRange");
    auto& bits = *processor.apvts.getParameter ("bitcrusherBitRange");
    bits.setValueNotifyingHost (bits.convertTo0to1 (8.0f));

    press (100.0f, altLeftButton);
    for (int step = 1; step <= 21; ++step)
        drag (100.0f - (float) step, altLeftButton);
    release (79.0f, alt);

    // 21 pixels of 42: a quarter of the span, 3.75 bits, snapped to 12.
    EXPECT_FLOAT_EQ (bits.convertFrom0to1 (bits.getValue()), 12.0f);
}

TEST_F (RangeKnob, DoubleClickResetsTheRangeEndToTheDefaultAndRelinks)
{
    setNormalised (value(), value().convertTo0to1 (-10.0f));
    press (100.0f, altLeftButton);
    drag (60.0f, altLeftButton);
    release (60.0f, alt);
    ASSERT_FALSE (knob.isLinked());
    const auto beginsBefore = rangeGestures.begins;
    const auto endsBefore = rangeGestures.ends;

    // As the framework delivers a double click: press, release, press, double click, release.
    // The slider attachment turns the framework's double-click-to-default on; the value must
    // stay where it is all the same.
    press (21.0f);
    release (21.0f);
    press (21.0f);
    knob.mouseDoubleClick (mouseEvent (knob, { 21.0f, 21.0f }, leftButton, { 21.0f, 21.0f }, 2));
    release (21.0f);

    EXPECT_FLOAT_EQ (range().convertFrom0to1 (range().getValue()), -30.0f);
    EXPECT_FLOAT_EQ (value().convertFrom0to1 (value().getValue()), -10.0f);
    EXPECT_EQ (rangeGestures.begins - beginsBefore, 1);
    EXPECT_EQ (rangeGestures.ends - endsBefore, 1);
    EXPECT_TRUE (knob.isLinked());

    // Linked again: the next value drag pulls the range end onto the value.
    press (30.0f);
    drag (29.0f);
    release (29.0f);
    EXPECT_FLOAT_EQ (range().getValue(), value().getValue());
}

TEST_F (RangeKnob, BindingTakesTheValueOverAndLinksOnlyEqualPairs)
{
    attachment.reset();
    auto& mix = *processor.apvts.getParameter ("gateMix");
    auto& mixRange = *processor.apvts.getParameter ("gateMixRange");

    mix.setValueNotifyingHost (0.25f);
    mixRange.setValueNotifyingHost (0.25f);
    knob.setRange (0.0, 100.0);
    knob.bindParameters ("gateMix", "gateMixRange");
    EXPECT_TRUE (knob.isLinked());
    EXPECT_DOUBLE_EQ (knob.getValue(), 25.0);

    mixRange.setValueNotifyingHost (0.75f);
    knob.bindParameters ("gateMix", "gateMixRange");
    EXPECT_FALSE (knob.isLinked());

    knob.bindParameters ("gateMix", "noSuchParameter");
    EXPECT_TRUE (knob.isLinked());
}

TEST_F (RangeKnob, LabelShowsTheRangeEndWithAltAndTheValueAfterRelease)
{
    setNormalised (range(), 0.0f);
    knob.mouseEnter (mouseEvent (knob, { 21.0f, 21.0f }, alt));
    EXPECT_TRUE (label.isVisible());
    EXPECT_EQ (label.getText(), "-inf dB");

    // Half the knob's height up: a quarter of the span, from -60 dB to -45 dB.
    press (100.0f, altLeftButton);
    drag (100.0f - 0.5f * (float) knobSize, altLeftButton);
    EXPECT_EQ (label.getText(), "-45.00 dB");

    release (100.0f - 0.5f * (float) knobSize, alt);
    EXPECT_TRUE (label.isVisible());
    EXPECT_EQ (label.getText(), "-30.00 dB"); // the knob's own value

    setNormalised (value(), value().convertTo0to1 (-12.0f));
    press (100.0f, altLeftButton);
    drag (90.0f, altLeftButton);
    release (90.0f, alt);
    EXPECT_EQ (label.getText(), "-12.00 dB");
}

TEST_F (RangeKnob, ArcIsGreenAboveTheValueRedBelowAndAbsentWhenEqual)
{
    struct Case
    {
        float rangeNormalised;
        juce::uint32 arcColour; // 0: no arc
    };

    // The value sits at the middle; a range end 5e-7 above it counts as equal.
    const Case cases[] { { 0.8f, 0xff00fe01 }, { 0.2f, 0xffff0000 }, { 0.5f + 5e-7f, 0 } };

    const auto rotary = knob.getRotaryParameters();
    const auto angleOf = [&] (float normalised)
    { return rotary.startAngleRadians + normalised * (rotary.endAngleRadians - rotary.startAngleRadians); };
    const auto radius = knobSize * 0.5f * 0.95f;
    const juce::Point<float> centre { knobSize * 0.5f, knobSize * 0.5f };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rangeNormalised);
        setNormalised (value(), 0.5f);
        setNormalised (range(), c.rangeNormalised);

        const auto image = knob.createComponentSnapshot (knob.getLocalBounds());
        const auto towardsRange = c.rangeNormalised >= 0.5f ? 0.65f : 0.35f;
        const auto onArc = widgettest::pointAtAngle (centre, radius * 0.8f, angleOf (towardsRange));
        const auto pastRange =
            widgettest::pointAtAngle (centre, radius * 0.8f, angleOf (c.rangeNormalised >= 0.5f ? 0.9f : 0.1f));
        const auto insideRing = widgettest::pointAtAngle (centre, radius * 0.3f, angleOf (towardsRange));

        EXPECT_EQ (widgettest::argbAt (image, onArc), c.arcColour);
        EXPECT_EQ (widgettest::argbAt (image, pastRange), 0u);
        EXPECT_EQ (widgettest::argbAt (image, insideRing), 0u);
    }
}
