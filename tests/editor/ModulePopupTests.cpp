/*
 * Tests the FX module popup: which rows each of the 24 modules gets and the parameters they bind
 * to, and the scaled layout in 4:3 and other window shapes. They also check hiding and showing the
 * host's controls and holding the background picture only while open. How parameter changes reach
 * the rows is tested too: synchronously from the message thread, and only at `pollParameters` from
 * any other thread. The fixture owns a processor, a fake host and one popup. It opens a module by
 * setting the `pageNum` parameter and then calling `openForSlot`, where the module shown is
 * `ModuleId` (page - 1) × 3 + slot. Several tests close the popup, change every parameter from two
 * threads and then poll, so that a binding left behind by a closed row or a destroyed popup gets
 * reached and flagged.
 */
#include "PopupTestSupport.h"

#include "editor/popups/FxModulePopup.h"
#include "editor/popups/PopupParameterSlider.h"
#include "editor/popups/PopupRangeSlider.h"
#include "processor/PluginProcessor.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using popuptest::deliverPostedMessages;
using popuptest::FakeHost;
using popuptest::valueOf;
using testsupport::setParameter;

namespace
{
// Runs `setParameter` on a new thread and joins it. The change therefore comes from a non-message
// thread but is finished before the call returns.
void setFromAnotherThread (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
{
    std::thread other ([&] { setParameter (state, id, value); });
    other.join();
}

class ModulePopup : public ::testing::Test
{
protected:
    // Closes any open popup and flushes the message queue, so that no posted update runs after the
    // fixture's members are destroyed.
    void TearDown() override
    {
        popup.close();
        deliverPostedMessages();
    }

    // The page is an ordinary parameter, and the popup reads it when opened to pick the module for
    // a slot.
    void showPage (int page) { setParameter (processor.apvts, "pageNum", (float) page); }

    // As the gear button does: open, then the whole window. Tests that do not look at the
    // picture leave the popup without an area, so it does not decode the picture.
    void openAt (int page, int slot, int width = 0, int height = 0)
    {
        showPage (page);
        popup.openForSlot (slot);
        // Bounds are set after opening, so layout and picture loading happen for the module just
        // opened.
        popup.setBounds (0, 0, width, height);
    }

    // Every parameter changed, on this thread and on another, then the rows polled as the
    // editor's tick does: a binding left behind by a closed row would now reach a deleted
    // attachment (the sanitised run reports it).
    void changeEveryParameter()
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (0.37f);
        std::thread other (
            [this]
            {
                for (auto* parameter : processor.getParameters())
                    parameter->setValueNotifyingHost (0.61f);
            });
        other.join();
        popup.pollParameters();
        deliverPostedMessages();
    }

    // Returns a row's control as a combo box. The test fails if that row holds a different kind of
    // control.
    juce::ComboBox& boxAt (int row)
    {
        auto* box = dynamic_cast<juce::ComboBox*> (popup.getRowControl (row));
        EXPECT_NE (box, nullptr);
        return *box;
    }

    // Members are destroyed in reverse order, so the popup, which is given the host and
    // `processor.apvts`, goes before both of them.
    QNRivetfallAudioProcessor processor;
    FakeHost host;
    FxModulePopup popup { host, processor.apvts };
};

// One row as a module should show it: its caption, the parameter id, whether it is a range slider
// or a choice box, and the choice items, which are empty for ranges.
struct ExpectedRow
{
    const char* caption;
    const char* id;
    const char* kind; // "range", "choice"
    juce::StringArray items;
};

// These are the item lists shared by every Follow row and by both filters' Slope rows.
const juce::StringArray follow { "Stutter", "Refresh" };
const juce::StringArray slopes { "12 dB/oct", "18 dB/oct", "24 dB/oct", "30 dB/oct", "36 dB/oct" };

ExpectedRow range (const char* caption, const char* id)
{
    return { caption, id, "range", {} };
}

ExpectedRow choice (const char* caption, const char* id, juce::StringArray items)
{
    return { caption, id, "choice", items };
}

struct ExpectedModule
{
    const char* title;
    std::vector<ExpectedRow> rows;
};

// Every module's rows, written out: follow first where a module has one, the two gains last.
std::vector<ExpectedModule> expectedModules()
{
    // The position in this list is the `ModuleId`, opened at page index / 3 + 1 and slot index %
    // 3. For example, COMP at index 22 opens at page 8, slot 1. The list must therefore stay in
    // `ModuleId` order.
    return {
        { "GATE",
          { choice ("Follow", "gateFollow", follow), range ("Attack", "gateAttack"), range ("Release", "gateRelease"),
            range ("Input Gain", "gateInput"), range ("Output Gain", "gateOutput") } },
        { "SIDECHAIN",
          { choice ("Follow", "sidechainFollow", follow),
            choice ("Shape", "sidechainShape", { "Classic", "Soft", "Punch", "Quick", "Quicker", "Short", "Shorter" }),
            range ("Input Gain", "sidechainInput"), range ("Output Gain", "sidechainOutput") } },
        { "FADE",
          { choice ("Follow", "fadeFollow", follow),
            choice ("Curve", "fadeCurve", { "Linear", "Quadratic", "S-Curve" }), range ("Input Gain", "fadeInput"),
            range ("Output Gain", "fadeOutput") } },
        { "LO PASS",
          { choice ("Follow", "lopassFollow", follow), range ("Q", "lopassQ"), choice ("Slope", "lopassSlope", slopes),
            range ("Input Gain", "lopassInput"), range ("Output Gain", "lopassOutput") } },
        { "HI PASS",
          { choice ("Follow", "hipassFollow", follow), range ("Q", "hipassQ"), choice ("Slope", "hipassSlope", slopes),
            range ("Input Gain", "hipassInput"), range ("Output Gain", "hipassOutput") } },
        { "PHONE",
          { choice ("Follow", "telephoneFollow", follow), range ("Input Gain", "telephoneInput"),
            range ("Output Gain", "telephoneOutput") } },
        { "SATURATE",
          { choice ("Follow", "saturationFollow", follow), range ("Warmth", "saturationWarmth"),
            range ("Input Gain", "saturationInput"), range ("Output Gain", "saturationOutput") } },
        { "DISTORT",
          { choice ("Follow", "distortionFollow", follow), range ("Tone", "distortionTone"),
            range ("Input Gain", "distortionInput"), range ("Output Gain", "distortionOutput") } },
        { "EXCITE", { range ("Input Gain", "exciterInput"), range ("Output Gain", "exciterOutput") } },
        { "BITCRUSH", { range ("Input Gain", "bitcrusherInput"), range ("Output Gain", "bitcrusherOutput") } },
        { "LOFI", { range ("Input Gain", "lofiInput"), range ("Output Gain", "lofiOutput") } },
        { "VINYL",
          { choice ("Follow", "vinylFollow", follow), range ("Input Gain", "vinylInput"),
            range ("Output Gain", "vinylOutput") } },
        { "VIBRATO",
          { choice ("Follow", "vibratoFollow", follow), range ("Depth", "vibratoDepth"),
            range ("Input Gain", "vibratoInput"), range ("Output Gain", "vibratoOutput") } },
        { "TREMOLO",
          { choice ("Follow", "tremoloFollow", follow), range ("Depth", "tremoloDepth"),
            range ("Input Gain", "tremoloInput"), range ("Output Gain", "tremoloOutput") } },
        { "TAPESIM",
          { choice ("Follow", "tapesimFollow", follow), range ("Flutter", "tapesimFlutter"),
            range ("Input Gain", "tapesimInput"), range ("Output Gain", "tapesimOutput") } },
        { "CHORUS",
          { choice ("Follow", "chorusFollow", follow), range ("Rate", "chorusRate"),
            range ("Input Gain", "chorusInput"), range ("Output Gain", "chorusOutput") } },
        { "FLANGER",
          { choice ("Follow", "flangerFollow", follow), range ("Rate", "flangerRate"),
            range ("Feedback", "flangerFeedback"), range ("Input Gain", "flangerInput"),
            range ("Output Gain", "flangerOutput") } },
        { "PHASER",
          { choice ("Follow", "phaserFollow", follow), range ("Rate", "phaserRate"),
            range ("Input Gain", "phaserInput"), range ("Output Gain", "phaserOutput") } },
        { "DEESS",
          { choice ("Follow", "deesserFollow", follow), range ("Threshold", "deesserThreshold"),
            range ("Input Gain", "deesserInput"), range ("Output Gain", "deesserOutput") } },
        { "DELAY",
          { choice ("Follow", "delayFollow", follow), range ("Feedback", "delayFeedback"),
            choice ("Ping Pong", "delayPingPong", { "Off", "On" }),
            choice ("PP Direction", "delayPingPongDirection", { "Left", "Right" }), range ("Input Gain", "delayInput"),
            range ("Output Gain", "delayOutput") } },
        { "REVERB",
          { choice ("Follow", "reverbFollow", follow), range ("Pre-Delay", "reverbPreDelay"),
            range ("Diffuse", "reverbDiffuse"), range ("Input Gain", "reverbInput"),
            range ("Output Gain", "reverbOutput") } },
        { "SPREAD",
          { choice ("Follow", "spreadFollow", follow), range ("Input Gain", "spreadInput"),
            range ("Output Gain", "spreadOutput") } },
        { "COMP",
          { choice ("Follow", "compressorFollow", follow), range ("Ratio", "compressorRatio"),
            range ("Attack", "compressorAttack"), range ("Release", "compressorRelease"),
            range ("Input Gain", "compressorInput"), range ("Output Gain", "compressorOutput") } },
        { "LIMITER",
          { choice ("Follow", "limiterFollow", follow), range ("Release", "limiterRelease"),
            range ("Input Gain", "limiterInput"), range ("Output Gain", "limiterOutput") } },
    };
}
} // namespace

// For each module, checks the static descriptors and the live rows of an opened popup against the
// list above. It then closes the popup before opening the next one.
TEST_F (ModulePopup, EveryModuleOpensWithItsRowsBoundToItsParameters)
{
    const auto modules = expectedModules();
    ASSERT_EQ (modules.size(), (size_t) numModules);

    for (int m = 0; m < numModules; ++m)
    {
        const auto& expected = modules[(size_t) m];
        // Inverts the page and slot numbering: module 5 (PHONE) is page 2, slot 2.
        const auto page = m / 3 + 1;
        const auto slot = m % 3;
        SCOPED_TRACE (expected.title);

        const auto descriptors = FxModulePopup::getControlDescriptors ((ModuleId) m);
        ASSERT_EQ (descriptors.size(), expected.rows.size());

        openAt (page, slot);
        EXPECT_EQ (popup.getTitleLabel().getText(), expected.title);
        EXPECT_EQ (popup.getModuleName (slot), expected.title);
        // The follow parameter id is derived from the module name for every module, including
        // those without a Follow row.
        EXPECT_EQ (popup.getModeParameterId(), juce::String (moduleName ((ModuleId) m)) + "Follow");
        ASSERT_EQ (popup.getNumRows(), (int) expected.rows.size());

        for (size_t r = 0; r < expected.rows.size(); ++r)
        {
            const auto& row = expected.rows[r];
            const auto& descriptor = descriptors[r];
            SCOPED_TRACE (row.caption);
            const bool isRange = juce::String (row.kind) == "range";

            EXPECT_EQ (descriptor.label, row.caption);
            EXPECT_EQ (descriptor.paramId, row.id);
            // A range row always has a companion parameter with "Range" appended to its id. A
            // choice row has none.
            EXPECT_EQ (descriptor.rangeParamId, isRange ? juce::String (row.id) + "Range" : juce::String());
            EXPECT_EQ (descriptor.kind, isRange ? ControlDescriptor::slider : ControlDescriptor::choiceBox);
            EXPECT_EQ (descriptor.choices, row.items);
            EXPECT_NE (processor.apvts.getParameter (row.id), nullptr);

            const auto i = (int) r;
            EXPECT_EQ (popup.getRowCaption (i)->getText(), row.caption);

            if (isRange)
            {
                EXPECT_NE (processor.apvts.getParameter (descriptor.rangeParamId), nullptr);
                auto* slider = dynamic_cast<PopupRangeSlider*> (popup.getRowControl (i));
                ASSERT_NE (slider, nullptr);
                EXPECT_EQ (slider->getName(), "Range");
                // The slider's steps are the parameter's, taken into double precision.
                EXPECT_NEAR (slider->getMinValue(), valueOf (processor.apvts, row.id), 1.0e-5);
                const auto& parameterRange = processor.apvts.getParameter (row.id)->getNormalisableRange();
                // The slider's limits are copied from the parameter's normalisable range.
                EXPECT_EQ (slider->getMinimum(), parameterRange.start);
                EXPECT_EQ (slider->getMaximum(), parameterRange.end);
            }
            else
            {
                auto& box = boxAt (i);
                ASSERT_EQ (box.getNumItems(), row.items.size());
                for (int k = 0; k < row.items.size(); ++k)
                {
                    EXPECT_EQ (box.getItemText (k), row.items[k]);
                    // Item ids are 1-based: the item at index k has id k + 1.
                    EXPECT_EQ (box.getItemId (k), k + 1);
                }
            }
        }

        popup.close();
    }
}

// Slot -1 and slot 3 both lie outside the three slots of a page. The popup still opens, but it is
// titled UNKNOWN, has no rows and no follow parameter.
TEST_F (ModulePopup, SlotsOutsideTheChainOpenAnEmptyUnknownPopup)
{
    for (const auto slot : { -1, 3 })
    {
        openAt (1, slot);
        EXPECT_EQ (popup.getTitleLabel().getText(), "UNKNOWN");
        EXPECT_EQ (popup.getNumRows(), 0);
        EXPECT_TRUE (popup.getModeParameterId().isEmpty());
        EXPECT_TRUE (popup.getControlDescriptors (slot).empty());
        popup.close();
    }
}

// Layout scales with s = width / 800. Rows, title and close area are placed at integer positions
// derived from a fixed 800 × 600 design, and fonts are 14·s for captions and 25·s for the title.
TEST_F (ModulePopup, RowsTitleAndCloseAreaSitOnTheScaledGrid)
{
    struct Case
    {
        int width;
        int height;
        int labelX, controlX, valueX, labelWidth, controlWidth, y0, rowStep, rowHeight;
        juce::Rectangle<int> title;
        juce::Rectangle<int> close;
    };

    // s = 1: labelX = (800 - 240 - 20 - 180) / 2. s = 0.5: widths 60 and 90, labelX =
    // (400 - 120 - 20 - 90) / 2, rows 15 high every (int) 17.5 = 17 from (int) 95.
    const Case cases[] {
        { 800, 600, 180, 310, 500, 120, 180, 190, 35, 30, { 275, 150, 250, 24 }, { 600, 150, 25, 25 } },
        { 400, 300, 85, 155, 255, 60, 90, 95, 17, 15, { 137, 75, 125, 12 }, { 300, 75, 12, 12 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));

        // COMP has the most rows: six.
        openAt (8, 1, c.width, c.height);
        ASSERT_EQ (popup.getNumRows(), 6);

        for (int i = 0; i < popup.getNumRows(); ++i)
        {
            // Row i sits at y0 + i × rowStep. At s = 1, row 5 is at 190 + 5 × 35 = 365. At s =
            // 0.5, it is at 95 + 5 × 17 = 180.
            const auto y = c.y0 + i * c.rowStep;
            EXPECT_EQ (popup.getRowCaption (i)->getBounds(),
                       juce::Rectangle<int> (c.labelX, y, c.labelWidth, c.rowHeight));
            EXPECT_EQ (popup.getRowControl (i)->getBounds(),
                       juce::Rectangle<int> (c.controlX, y, c.controlWidth, c.rowHeight));
            // The value label sits right of the control and has the same width as the caption.
            EXPECT_EQ (popup.getRowValueLabel (i)->getBounds(),
                       juce::Rectangle<int> (c.valueX, y, c.labelWidth, c.rowHeight));
            EXPECT_FLOAT_EQ (popup.getRowCaption (i)->getFont().getHeight(), 14.0f * c.width / 800.0f);
        }

        EXPECT_EQ (popup.getTitleLabel().getBounds(), c.title);
        EXPECT_EQ (popup.getCloseButton().getBounds(), c.close);
        EXPECT_FLOAT_EQ (popup.getTitleLabel().getFont().getHeight(), 25.0f * c.width / 800.0f);
        // The dropdown look-and-feel carries the same scale factor as the fonts.
        EXPECT_FLOAT_EQ (popup.getDropdownLookAndFeel().scale, c.width / 800.0f);
        // The blocker and the background both cover the whole popup when the window is 4:3.
        EXPECT_EQ (popup.getPopupBlocker()->getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height));
        EXPECT_EQ (popup.getBackgroundComponent()->getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height));
        popup.close();
    }
}

// When the window is not 4:3, s is still taken from the 800 × 600 picture that fits. Every control
// moves with the picture's offset, while the blocker still covers the whole window.
TEST_F (ModulePopup, InAWindowThatIsNot4To3EverythingGoesWithTheCentredPicture)
{
    struct Case
    {
        int width;
        int height;
        juce::Rectangle<int> picture;
    };

    // s = 1 in both: the 800 × 600 picture lies in the middle, 100 in from the side or 50 down.
    const Case cases[] {
        { 1000, 600, { 100, 0, 800, 600 } },
        { 800, 700, { 0, 50, 800, 600 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        openAt (1, 0, c.width, c.height);
        const auto offset = c.picture.getPosition();

        EXPECT_EQ (popup.getBackgroundComponent()->getBounds(), c.picture);
        EXPECT_EQ (popup.getPopupBlocker()->getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height));
        EXPECT_EQ (popup.getTitleLabel().getBounds(), juce::Rectangle<int> (275, 150, 250, 24) + offset);
        EXPECT_EQ (popup.getCloseButton().getBounds(), juce::Rectangle<int> (600, 150, 25, 25) + offset);
        // Row 1 at s = 1 is at y = 190 + 35 = 225, plus the picture's offset.
        EXPECT_EQ (popup.getRowCaption (1)->getBounds(), juce::Rectangle<int> (180, 225, 120, 30) + offset);
        EXPECT_EQ (popup.getRowControl (1)->getBounds(), juce::Rectangle<int> (310, 225, 180, 30) + offset);
        popup.close();
    }
}

// Opening with a non-empty area loads a 3200 × 2400 background image and hides the host's controls
// once. Closing, which arrives through the message loop, releases that image, removes the rows and
// shows the host's controls once.
TEST_F (ModulePopup, OpeningHidesTheMainControlsAndHoldsThePictureOnlyWhileOpen)
{
    EXPECT_FALSE (popup.getBackgroundImage().isValid());
    openAt (1, 0, 800, 600);
    EXPECT_TRUE (popup.isPopupOpen());
    EXPECT_TRUE (popup.isVisible());
    EXPECT_EQ (popup.getCurrentSlot(), 0);
    EXPECT_EQ (host.hides, 1);
    EXPECT_EQ (host.shows, 0);
    EXPECT_EQ (popup.getBackgroundImage().getWidth(), 3200);
    EXPECT_EQ (popup.getBackgroundImage().getHeight(), 2400);

    // Children from the bottom: blocker, picture, the rows, then close area and title.
    EXPECT_EQ (popup.getIndexOfChildComponent (popup.getPopupBlocker()), 0);
    EXPECT_LT (popup.getIndexOfChildComponent (popup.getBackgroundComponent()),
               popup.getIndexOfChildComponent (popup.getRowControl (0)));
    EXPECT_LT (popup.getIndexOfChildComponent (popup.getRowControl (0)),
               popup.getIndexOfChildComponent (&popup.getCloseButton()));
    EXPECT_EQ (popup.getIndexOfChildComponent (&popup.getTitleLabel()), popup.getNumChildComponents() - 1);

    // The close area is clicked; the click arrives through the message loop.
    popup.getCloseButton().triggerClick();
    deliverPostedMessages();
    EXPECT_FALSE (popup.isPopupOpen());
    EXPECT_FALSE (popup.isVisible());
    // After closing, the current slot goes back to -1 and no rows remain.
    EXPECT_EQ (popup.getCurrentSlot(), -1);
    EXPECT_EQ (popup.getNumRows(), 0);
    EXPECT_EQ (host.shows, 1);
    EXPECT_FALSE (popup.getBackgroundImage().isValid());
}

TEST_F (ModulePopup, OpeningAndClosingLeavesNoBindingThatAnotherThreadCouldReach)
{
    // Because 8 and 3 share no factor, pages i % 8 + 1 and slots i % 3 run through all 24 modules,
    // and 100 passes cover each module at least four times.
    for (int i = 0; i < 100; ++i)
    {
        openAt (i % 8 + 1, i % 3);
        popup.close();
    }

    changeEveryParameter();
    EXPECT_EQ (popup.getNumRows(), 0);
    EXPECT_TRUE (popup.getModeParameterId().isEmpty());

    // A page change while open: the rows and the follow parameter stay those of the module the
    // popup was opened for.
    openAt (1, 0);
    // The page is switched to 5 while the popup is open. The popup keeps the GATE rows and
    // gateFollow, and a value polled from another thread still reaches its Follow box.
    showPage (5);
    EXPECT_EQ (popup.getModeParameterId(), "gateFollow");
    EXPECT_EQ (popup.getTitleLabel().getText(), "GATE");
    setFromAnotherThread (processor.apvts, "gateFollow", 1.0f);
    popup.pollParameters();
    EXPECT_EQ (boxAt (0).getText(), "Refresh");
    popup.close();
    EXPECT_TRUE (popup.getModeParameterId().isEmpty());
    changeEveryParameter();

    // Opening again while open: the rows are those of the module now shown, and only its
    // follow parameter reaches the follow box.
    setParameter (processor.apvts, "gateFollow", 0.0f);
    setParameter (processor.apvts, "sidechainFollow", 0.0f);
    // The popup is reopened for slot 1 without being closed first. It rebinds to SIDECHAIN, so a
    // later gateFollow change must leave the Follow box alone.
    openAt (1, 0);
    popup.openForSlot (1);
    EXPECT_EQ (popup.getTitleLabel().getText(), "SIDECHAIN");
    EXPECT_EQ (popup.getModeParameterId(), "sidechainFollow");
    ASSERT_EQ (popup.getNumRows(), 4);
    setFromAnotherThread (processor.apvts, "gateFollow", 1.0f);
    popup.pollParameters();
    // A gateFollow value of 1 would read Refresh, so Stutter shows that the old GATE binding is
    // gone.
    EXPECT_EQ (boxAt (0).getText(), "Stutter");
    setFromAnotherThread (processor.apvts, "sidechainFollow", 1.0f);
    popup.pollParameters();
    EXPECT_EQ (boxAt (0).getText(), "Refresh");
    popup.close();

    changeEveryParameter();
}

// The popup is destroyed while still open, after a page change. It has been given a follow value,
// which may post an update, so the parameter changes and message flush that follow would reach any
// listener or posted call it left behind.
TEST_F (ModulePopup, DestroyedWhileOpenAfterAPageChangeLeavesNoListenerBehind)
{
    auto open = std::make_unique<FxModulePopup> (host, processor.apvts);
    showPage (1);
    open->openForSlot (0);
    open->setBounds (0, 0, 800, 600);
    setParameter (processor.apvts, "gateFollow", 1.0f);
    showPage (3);
    open.reset();

    // A registration left behind would now call a deleted popup (the sanitised run reports it),
    // and the posted follow update must not run either.
    setParameter (processor.apvts, "gateFollow", 0.0f);
    setParameter (processor.apvts, "gateAttack", 20.0f);
    deliverPostedMessages();
}

// The Follow box writes to its parameter through one host gesture. It shows changes made on the
// message thread at once, and changes made on another thread only when polled.
TEST_F (ModulePopup, FollowBoxOffersTheTwoChoicesAndFollowsBothWays)
{
    openAt (1, 0);
    auto& box = boxAt (0);
    ASSERT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getText(), "Stutter");

    // A choice is one touch of the follow parameter.
    popuptest::HostView follow (*processor.apvts.getParameter ("gateFollow"));
    // Selecting item id 2 stores index 1. The host view counts exactly one begin, one change and
    // one end.
    box.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (valueOf (processor.apvts, "gateFollow"), 1.0f);
    EXPECT_EQ (follow.begins, 1);
    EXPECT_EQ (follow.ends, 1);
    EXPECT_EQ (follow.changes, 1);

    // Set here (the message thread): at once, and no gesture of the popup's.
    setParameter (processor.apvts, "gateFollow", 0.0f);
    EXPECT_EQ (box.getText(), "Stutter");
    setParameter (processor.apvts, "gateFollow", 1.0f);
    EXPECT_EQ (box.getText(), "Refresh");
    EXPECT_EQ (follow.begins, 1);

    // Set on another thread: at the next poll, and nothing posted in the meantime.
    setFromAnotherThread (processor.apvts, "gateFollow", 0.0f);
    // The flush alone leaves the box at Refresh, which shows that the other thread's change posted
    // nothing the box acts on.
    deliverPostedMessages();
    EXPECT_EQ (box.getText(), "Refresh");
    popup.pollParameters();
    EXPECT_EQ (box.getText(), "Stutter");
    EXPECT_EQ (follow.begins, 1);
}

// Each of the seven SIDECHAIN shapes is written by selecting its item and then read back after the
// parameter changes.
TEST_F (ModulePopup, EverySidechainShapeHasItsOwnItem)
{
    openAt (1, 1);
    auto& box = boxAt (1);
    ASSERT_EQ (box.getNumItems(), 7);

    for (int shape = 0; shape < 7; ++shape)
    {
        SCOPED_TRACE (shape);
        box.setSelectedItemIndex (shape, juce::sendNotificationSync);
        EXPECT_EQ (valueOf (processor.apvts, "sidechainShape"), (float) shape);

        // The parameter is reset to 0 and then set to the shape, with queued messages flushed
        // after each step, so that the box's index is read after each change has been processed.
        setParameter (processor.apvts, "sidechainShape", 0.0f);
        deliverPostedMessages();
        setParameter (processor.apvts, "sidechainShape", (float) shape);
        deliverPostedMessages();
        EXPECT_EQ (box.getSelectedItemIndex(), shape);
    }
}

// Each choice row stores the plain item index as the parameter value, and choice rows show no
// value text.
TEST_F (ModulePopup, ChoiceRowsStoreTheirItemIndex)
{
    struct Case
    {
        int page;
        int slot;
        int row;
        const char* id;
    };

    const Case cases[] {
        { 1, 2, 1, "fadeCurve" },
        { 2, 0, 2, "lopassSlope" },
        { 2, 1, 2, "hipassSlope" },
        { 7, 1, 2, "delayPingPong" },
        { 7, 1, 3, "delayPingPongDirection" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        openAt (c.page, c.slot);
        auto& box = boxAt (c.row);

        for (int k = 0; k < box.getNumItems(); ++k)
        {
            box.setSelectedItemIndex (k, juce::sendNotificationSync);
            EXPECT_EQ (valueOf (processor.apvts, c.id), (float) k);
        }

        EXPECT_EQ (popup.getRowValueLabel (c.row)->getText(), "");
        popup.close();
    }
}

// LOFI has no Follow row, yet the popup still names lofiFollow as its follow parameter. Changing
// that parameter, on either thread, must not move the first slider or write to a gain.
TEST_F (ModulePopup, AFollowChangeOfAModuleWithoutFollowRowChangesNothing)
{
    // Page 4, slot 1: LOFI, gains only.
    openAt (4, 1);
    ASSERT_EQ (popup.getNumRows(), 2);
    auto* firstSlider = dynamic_cast<PopupRangeSlider*> (popup.getRowControl (0));
    ASSERT_NE (firstSlider, nullptr);
    const auto before = firstSlider->getMinValue();

    setParameter (processor.apvts, "lofiFollow", 1.0f);
    setFromAnotherThread (processor.apvts, "lofiFollow", 0.0f);
    popup.pollParameters();
    deliverPostedMessages();
    EXPECT_EQ (popup.getModeParameterId(), "lofiFollow");
    EXPECT_EQ (firstSlider->getMinValue(), before);
    EXPECT_EQ (valueOf (processor.apvts, "lofiInput"), 0.0f);
}

// Value labels are refreshed by hand here, so the check does not wait on the popup's own timing.
TEST_F (ModulePopup, RowsShowTheirValuesAndTheQSliderCentresOnThree)
{
    setParameter (processor.apvts, "gateAttack", 12.5f);
    openAt (1, 0);
    deliverPostedMessages();

    auto* attack = popup.getRowValueLabel (1);
    attack->updateText();
    // The 12.5 set before opening is shown with two decimals and its unit. An untouched gain reads
    // 0.00 dB.
    EXPECT_EQ (attack->getText(), "12.50 ms");
    popup.getRowValueLabel (3)->updateText();
    EXPECT_EQ (popup.getRowValueLabel (3)->getText(), "0.00 dB");
    popup.close();

    openAt (2, 0);
    auto* q = dynamic_cast<PopupRangeSlider*> (popup.getRowControl (1));
    ASSERT_NE (q, nullptr);
    // The midpoint of the Q slider's track maps to 3.0, so the track is skewed. The gain rows
    // below keep 0.0 at the midpoint.
    EXPECT_NEAR (q->proportionOfLengthToValue (0.5), 3.0, 1e-9);
    popup.close();

    // The gains keep the linear track.
    openAt (1, 0);
    auto* input = dynamic_cast<PopupRangeSlider*> (popup.getRowControl (3));
    EXPECT_NEAR (input->proportionOfLengthToValue (0.5), 0.0, 1e-9);
}

// A message-thread change to the companion Range parameter moves the slider's range value once the
// queued messages are flushed.
TEST_F (ModulePopup, AHostChangeOfARowReachesItsSlider)
{
    openAt (1, 0);
    auto* release = dynamic_cast<PopupRangeSlider*> (popup.getRowControl (2));
    ASSERT_NE (release, nullptr);

    setParameter (processor.apvts, "gateReleaseRange", 300.0f);
    deliverPostedMessages();
    EXPECT_EQ (release->getRangeValue(), 300.0);
}

// Host automation reaches the rows from the audio thread: nothing is posted, and every row,
// choice boxes and both ends of the range sliders, shows the new values at the next poll.
TEST_F (ModulePopup, EveryRowTakesUpChangesFromAnotherThreadAtThePoll)
{
    // Page 7, slot 1: DELAY, the most kinds of row.
    openAt (7, 1);
    // DELAY has six rows: Follow, Feedback, Ping Pong, PP Direction and both gains.
    ASSERT_EQ (popup.getNumRows(), 6);

    struct Change
    {
        const char* id;
        float value;
    };

    const Change changes[] {
        { "delayFollow", 1.0f },
        { "delayFeedback", 0.5f },
        { "delayFeedbackRange", 0.8f },
        { "delayPingPong", 1.0f },
        { "delayInput", -6.0f },
        { "delayInputRange", 6.0f },
        { "delayPingPongDirection", 1.0f },
        { "delayOutput", 3.0f },
        { "delayOutputRange", -3.0f },
    };

    const auto rangeSliderAt = [this] (int row) { return dynamic_cast<PopupRangeSlider*> (popup.getRowControl (row)); };
    for (const auto row : { 1, 4, 5 })
        ASSERT_NE (rangeSliderAt (row), nullptr);

    // Returns the shown state in row order. For the range rows, it gives the lower thumb and then
    // the range value.
    const auto shown = [&]
    {
        return std::vector<double> {
            (double) boxAt (0).getSelectedItemIndex(), rangeSliderAt (1)->getMinValue(),
            rangeSliderAt (1)->getRangeValue(),        (double) boxAt (2).getSelectedItemIndex(),
            (double) boxAt (3).getSelectedItemIndex(), rangeSliderAt (4)->getMinValue(),
            rangeSliderAt (4)->getRangeValue(),        rangeSliderAt (5)->getMinValue(),
            rangeSliderAt (5)->getRangeValue()
        };
    };

    const auto before = shown();
    std::thread automation (
        [&]
        {
            for (const auto& change : changes)
                setParameter (processor.apvts, change.id, change.value);
        });
    automation.join();

    deliverPostedMessages();
    // Flushing messages changes nothing, so the automation thread posted no update the rows act
    // on.
    EXPECT_EQ (shown(), before);

    popup.pollParameters();
    // The expected values follow the order of `shown`, not the order of `changes`: for example,
    // delayPingPongDirection appears as the fifth item.
    const std::vector<double> expected { 1.0, 0.5, 0.8, 1.0, 1.0, -6.0, 6.0, 3.0, -3.0 };
    const auto after = shown();
    ASSERT_EQ (after.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (after[i], expected[i], 1.0e-6) << "item " << i;
}

// The popup shows a well for each row its module has and none for rows it has not: an empty
// well would look like a missing control. Looked at in the rendered popup, 6 units below the
// middle of each of the six row places: the well's margin left of the control is darker than
// the panel left of the captions, and the same tone where no row is framed.
TEST_F (ModulePopup, AWellIsDrawnOnlyForARowTheModuleHas)
{
    struct Case
    {
        const char* module;
        int page;
        int slot;
        int rows;
    };

    const Case cases[] {
        { "LOFI", 4, 1, 2 }, { "PHONE", 2, 2, 3 }, { "TREMOLO", 5, 1, 4 }, { "GATE", 1, 0, 5 }, { "COMP", 8, 1, 6 },
    };

    // Uses Rec. 709 luma weights scaled by alpha, so a transparent pixel counts as dark.
    const auto luminance = [] (const juce::Image& image, int x, int y)
    {
        const auto colour = image.getPixelAt (x, y);
        return (0.2126f * colour.getFloatRed() + 0.7152f * colour.getFloatGreen() + 0.0722f * colour.getFloatBlue()) *
               colour.getFloatAlpha();
    };

    // Includes a 5:3 window, so the wells must follow the centred picture as well as the scale.
    for (const auto& [width, height] : std::vector<std::pair<int, int>> { { 800, 600 }, { 1000, 600 }, { 1600, 1200 } })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.module) + " at " + juce::String (width) + " x " + juce::String (height));
            openAt (c.page, c.slot, width, height);
            ASSERT_EQ (popup.getTitleLabel().getText(), c.module);
            ASSERT_EQ (popup.getNumRows(), c.rows);

            const auto image = popup.createComponentSnapshot (popup.getLocalBounds());
            // The expected places come from the same layout metrics the popup uses, so the samples
            // follow any change to the grid.
            const auto metrics = ModulePopupLayout::Metrics::forSize (width, height);
            const auto unit = metrics.scale;

            for (int row = 0; row < ModulePopupLayout::maxRows; ++row)
            {
                const auto places = metrics.row (row);
                // Samples 6 units below the row's centre, 2 units left of the control for the well
                // margin and 20 units left of the caption for the bare panel.
                const auto y = juce::roundToInt ((float) places.control.getCentreY() + 6.0f * unit);
                const auto wellMargin = luminance (image, places.control.getX() - juce::roundToInt (2.0f * unit), y);
                const auto leftOfRows = luminance (image, places.caption.getX() - juce::roundToInt (20.0f * unit), y);

                // A framed row needs its margin at least 0.03 darker than the panel. A row the
                // module lacks must match the panel within 0.01.
                if (row < c.rows)
                    EXPECT_GT (leftOfRows - wellMargin, 0.03f) << "row " << row << " has no well";
                else
                    EXPECT_LT (std::abs (leftOfRows - wellMargin), 0.01f) << "a well for the missing row " << row;
            }

            popup.close();
        }
    }
}
