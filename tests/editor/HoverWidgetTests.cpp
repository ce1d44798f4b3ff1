/*
 * Tests a hoverable slider, its value label and a hover area over that label, wired to a fake
 * window. Entering or pressing shows the label, and leaving or releasing elsewhere hides it unless
 * the label's text editor is open. Widgets without a window do nothing, and the label paints a
 * white box whose text dims when disabled. The setup points the slider and the area at the label
 * and the label back at the slider, and records the slider under the label in the window's sliders
 * map. A final test checks that a PopupBlocker wins hit tests while painting nothing.
 */
#include "WidgetTestSupport.h"

#include "editor/popups/PopupBlocker.h"
#include "editor/widgets/HoverableSlider.h"
#include "editor/widgets/LabelHoverArea.h"

#include <gtest/gtest.h>

using widgettest::leftButton;
using widgettest::mouseEvent;

namespace
{
// A slider, its value label and a hover area over the label, in a stand-in window. The real
// mouse is nowhere near, so "the mouse is over" checks are false throughout.
class HoverWidgets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setBounds (0, 0, 300, 200);
        slider.setBounds (20, 100, 130, 10);
        label.setBounds (50, 70, 65, 20);
        area.setBounds (label.getBounds());
        window.addAndMakeVisible (slider);
        // Added hidden, so every test starts with the label invisible and only a hover shows it.
        window.addChildComponent (label);
        window.addAndMakeVisible (area);

        slider.setHoverTarget (&window, &label);
        label.setHoverTarget (&window, &slider);
        area.setHoverTarget (&window, &label);
        // Editable on single and double click, keeping changes when focus is lost, so showEditor
        // opens a text editor.
        label.setEditable (true, true, false);
        window.sliders[&label] = &slider;
    }

    // Detaches the widgets before the members are destroyed, so none is destroyed while still a
    // child of the window.
    void TearDown() override { window.removeAllChildren(); }

    widgettest::FakeWindow window;
    HoverableSlider slider;
    HoverableLabel label;
    LabelHoverArea area;
};
} // namespace

TEST_F (HoverWidgets, SliderShowsItsLabelOnEnterAndPressAndHidesItOnExit)
{
    slider.mouseEnter (mouseEvent (slider, { 5, 5 }));
    EXPECT_TRUE (label.isVisible());
    // A fresh slider holds 0, which the label shows with two decimals.
    EXPECT_EQ (label.getText(), "0.00");

    slider.mouseExit (mouseEvent (slider, { 500, 5 }));
    EXPECT_FALSE (label.isVisible());

    slider.mouseDown (mouseEvent (slider, { 5, 5 }, leftButton, { 5, 5 }));
    EXPECT_TRUE (label.isVisible());

    // Released away from the slider: the label goes.
    slider.mouseUp (mouseEvent (slider, { 500, 5 }, {}, { 5, 5 }, 1, true));
    EXPECT_FALSE (label.isVisible());
}

TEST_F (HoverWidgets, HoverAreaShowsTheLabelAndLeavingItHidesIt)
{
    area.mouseEnter (mouseEvent (area, { 3, 3 }));
    EXPECT_TRUE (label.isVisible());
    // Shown labels come to the front, above their hover area.
    EXPECT_GT (window.getIndexOfChildComponent (&label), window.getIndexOfChildComponent (&area));

    area.mouseExit (mouseEvent (area, { 300, 3 }));
    EXPECT_FALSE (label.isVisible());
}

TEST_F (HoverWidgets, LabelStaysWhileItsTextEditorIsOpen)
{
    label.mouseEnter (mouseEvent (label, { 3, 3 }));
    ASSERT_TRUE (label.isVisible());

    label.showEditor();
    auto* textEditor = label.getCurrentTextEditor();
    ASSERT_NE (textEditor, nullptr);

    // The text shows straight on the label's box: no background, no outline, no border.
    EXPECT_EQ (textEditor->findColour (juce::TextEditor::backgroundColourId).getAlpha(), 0);
    EXPECT_EQ (textEditor->findColour (juce::TextEditor::outlineColourId).getAlpha(), 0);
    EXPECT_EQ (textEditor->findColour (juce::TextEditor::focusedOutlineColourId).getAlpha(), 0);
    EXPECT_EQ (textEditor->findColour (juce::TextEditor::textColourId), juce::Colour (0xff000000));
    EXPECT_EQ (textEditor->getBorder(), juce::BorderSize<int> (0));
    EXPECT_EQ (textEditor->getJustificationType(), label.getJustificationType());

    label.mouseExit (mouseEvent (label, { 300, 3 }));
    area.mouseExit (mouseEvent (area, { 300, 3 }));
    // Neither exit hides the label while its editor is open.
    EXPECT_TRUE (label.isVisible());

    // Closed with the mouse elsewhere: the label goes.
    label.hideEditor (true);
    EXPECT_FALSE (label.isVisible());
}

// With no window given, the widgets have nothing to show through, and the window's showCalls
// counter stays at 0.
TEST_F (HoverWidgets, WidgetsWithoutAWindowDoNothing)
{
    HoverableSlider lone;
    lone.mouseEnter (mouseEvent (lone, { 1, 1 }));
    lone.mouseExit (mouseEvent (lone, { 100, 1 }));

    label.setHoverTarget (nullptr, &slider);
    label.setVisible (true);
    label.mouseExit (mouseEvent (label, { 300, 3 }));
    EXPECT_TRUE (label.isVisible());

    LabelHoverArea loneArea;
    loneArea.mouseEnter (mouseEvent (loneArea, { 1, 1 }));
    EXPECT_EQ (window.showCalls, 0);
}

TEST_F (HoverWidgets, LabelPaintsAWhiteBoxWithBlackTextDimmedWhenDisabled)
{
    label.setText ("8888", juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setVisible (true);

    // Takes the lowest brightness over the interior, skipping a 2-pixel margin so the outline
    // isn't counted. That leaves the text as the darkest thing measured.
    const auto darkest = [this]
    {
        const auto image = label.createComponentSnapshot (label.getLocalBounds());
        auto least = 1.0f;
        for (int y = 2; y < image.getHeight() - 2; ++y)
            for (int x = 2; x < image.getWidth() - 2; ++x)
                least = std::min (least, image.getPixelAt (x, y).getBrightness());
        return least;
    };

    const auto image = label.createComponentSnapshot (label.getLocalBounds());
    // Inside the outline, the background is opaque white.
    EXPECT_EQ (widgettest::argbAt (image, { 4, 3 }), 0xffffffffu);
    EXPECT_LT (image.getPixelAt (label.getWidth() / 2, 0).getBrightness(), 0.6f); // the outline, half inside
    EXPECT_LT (darkest(), 0.15f);

    // Disabling the window disables the label with it, so the text draws greyed, between 0.35 and
    // 0.65 at its darkest.
    slider.setEnabled (false);
    window.setEnabled (false);
    EXPECT_GT (darkest(), 0.35f);
    EXPECT_LT (darkest(), 0.65f);
    window.setEnabled (true);
}

TEST (PopupBlocker, DrawsNothingAndTakesTheClicksMeantForWhatLiesBeneath)
{
    juce::Component window;
    window.setBounds (0, 0, 200, 100);
    window.setVisible (true);
    juce::TextButton beneath;
    beneath.setBounds (10, 10, 80, 30);
    PopupBlocker blocker;
    blocker.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (beneath);
    window.addAndMakeVisible (blocker);

    // Added last, the blocker lies on top, so a point over the button hits the blocker.
    EXPECT_EQ (window.getComponentAt (30, 20), &blocker);

    const juce::Colour fill (0xff336699);
    // The image is filled first. Pixels unchanged after paint show that the blocker drew nothing.
    auto image = widgettest::blankImage (200, 100, fill);
    {
        juce::Graphics g (image);
        blocker.paint (g);
    }
    EXPECT_EQ (image.getPixelAt (30, 20), fill);
    EXPECT_EQ (image.getPixelAt (150, 80), fill);

    window.removeAllChildren();
}
