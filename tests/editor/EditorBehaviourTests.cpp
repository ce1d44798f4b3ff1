// What the editor's controls do: page turning and binding, the sync rule, parameters changed
// elsewhere, hiding and showing around popups, and the timer's feeds.

#include "EditorTestSupport.h"
#include "WidgetTestSupport.h"

#include <thread>
#include <vector>

using editortest::OpenEditor;
using editortest::pumpMessages;

namespace
{
// One slot's binding: the ids of its main parameter and its mix parameter, and the text suffix the
// main knob shows.
struct SlotBinding
{
    const char* valueId;
    const char* mixId;
    const char* suffix;
};

// Page p shows modules 3p - 2 to 3p; each slot binds the module's main setting and its mix.
const std::vector<std::vector<SlotBinding>> pages {
    { { "gateThreshold", "gateMix", " dB" },
      { "sidechainVol", "sidechainMix", " dB" },
      { "fadeVol", "fadeMix", " dB" } },
    { { "lopassFreq", "lopassMix", " Hz" },
      { "hipassFreq", "hipassMix", " Hz" },
      { "telephonePeak", "telephoneMix", " %" } },
    { { "saturationDrive", "saturationMix", " dB" },
      { "distortionDrive", "distortionMix", " dB" },
      { "exciterFreq", "exciterMix", " Hz" } },
    { { "bitcrusherBit", "bitcrusherMix", "" }, { "lofiDegrade", "lofiMix", " %" }, { "vinylAge", "vinylMix", " %" } },
    { { "vibratoRate", "vibratoMix", " Hz" },
      { "tremoloSpeed", "tremoloMix", " Hz" },
      { "tapesimWow", "tapesimMix", " %" } },
    { { "chorusDepth", "chorusMix", " %" },
      { "flangerDepth", "flangerMix", " %" },
      { "phaserDepth", "phaserMix", " %" } },
    { { "deesserFreq", "deesserMix", " Hz" }, { "delayTime", "delayMix", " ms" }, { "reverbTail", "reverbMix", " s" } },
    { { "spreadWidth", "spreadMix", " %" },
      { "compressorThreshold", "compressorMix", " dB" },
      { "limiterThreshold", "limiterMix", " dB" } },
};

// Checks that the editor reports the page as bound, then checks each of the page's three slots.
// Each slot's knobs must carry the expected parameter ids, range ids (the id plus "Range") and
// suffixes. Each knob must show its parameter's current value, and moving it must write straight
// through to the parameter. The mix is left at 37 afterwards.
void expectPageBound (OpenEditor& open, int page)
{
    SCOPED_TRACE ("page " + std::to_string (page));
    EXPECT_EQ (open.editor->getBoundPage(), page);

    for (int k = 0; k < 3; ++k)
    {
        // Pages are numbered from 1 while the table starts at 0, hence page − 1.
        const auto& expected = pages[(size_t) page - 1][(size_t) k];
        // Children are found by name, with the slot index appended: valueKnobs0 to valueKnobs2.
        auto& valueKnob = open.child<RangeKnobSlider> ("valueKnobs" + juce::String (k));
        auto& mixKnob = open.child<RangeKnobSlider> ("mixKnobs" + juce::String (k));

        EXPECT_EQ (valueKnob.getValueParameterId(), juce::String (expected.valueId));
        EXPECT_EQ (valueKnob.getRangeParameterId(), juce::String (expected.valueId) + "Range");
        EXPECT_EQ (valueKnob.getTextValueSuffix(), juce::String (expected.suffix));
        EXPECT_EQ (mixKnob.getValueParameterId(), juce::String (expected.mixId));
        EXPECT_EQ (mixKnob.getRangeParameterId(), juce::String (expected.mixId) + "Range");
        // Every mix knob shows a percent, whatever its module's main setting uses.
        EXPECT_EQ (mixKnob.getTextValueSuffix(), " %");

        // The knobs show their parameters' values and move them.
        EXPECT_FLOAT_EQ ((float) valueKnob.getValue(), open.get (expected.valueId));
        EXPECT_FLOAT_EQ ((float) mixKnob.getValue(), open.get (expected.mixId));
        // sendNotificationSync makes the knob pass the new value on before setValue returns, so
        // the parameter can be read at once.
        mixKnob.setValue (37.0, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (open.get (expected.mixId), 37.0f);
    }
}

// The wait lets the editor's own handling finish before the test reads parameters or visibility.
// JUCE delivers a triggerClick through the message loop, so the click lands only while messages
// are pumped.
void clickAndWait (juce::Button& button)
{
    button.triggerClick();
    pumpMessages (30);
}
} // namespace

// A fresh editor starts on page 1. For each page, setting pageNum and calling refreshPage rebinds
// at once, with no tick.
TEST (EditorPages, EveryPageBindsItsThreeModules)
{
    OpenEditor open;
    expectPageBound (open, 1);

    for (int page = 1; page <= 8; ++page)
    {
        open.set ("pageNum", (float) page);
        open.editor->refreshPage();
        expectPageBound (open, page);
    }
}

// From page 1, previous wraps to 8 and next from 8 wraps back to 1. Seven nexts then step through
// 2 to 8, and previous from 8 gives 7.
TEST (EditorPages, PageButtonsStepAndWrapAround)
{
    OpenEditor open;
    auto& previous = open.child<juce::Button> ("previousPageButton");
    auto& next = open.child<juce::Button> ("nextPageButton");

    clickAndWait (previous);
    EXPECT_EQ (open.get ("pageNum"), 8.0f);
    expectPageBound (open, 8);

    clickAndWait (next);
    EXPECT_EQ (open.get ("pageNum"), 1.0f);
    expectPageBound (open, 1);

    for (int expected = 2; expected <= 8; ++expected)
    {
        clickAndWait (next);
        EXPECT_EQ (open.get ("pageNum"), (float) expected);
    }

    clickAndWait (previous);
    EXPECT_EQ (open.get ("pageNum"), 7.0f);
    expectPageBound (open, 7);
}

// Automation or a restored state turns the page: the knobs follow at the next tick.
TEST (EditorPages, APageTurnedByTheHostRebindsTheSlots)
{
    OpenEditor open;

    // The change comes from a thread other than the message thread, like a host's. Joining makes
    // sure it has happened before the checks.
    std::thread host ([&] { open.set ("pageNum", 5.0f); });
    host.join();
    // The host's change alone leaves the slots on page 1. Only the message thread rebinds.
    EXPECT_EQ (open.editor->getBoundPage(), 1);

    open.tick();
    expectPageBound (open, 5);

    // A restored state.
    juce::MemoryBlock state;
    {
        // A second processor saves a state with page 3 and is destroyed when the block ends. Only
        // its saved bytes are used.
        testsupport::ProcessorHarness other;
        other.set ("pageNum", 3.0f);
        other.processor->getStateInformation (state);
    }
    // Loading the bytes moves pageNum to 3 without touching the editor, which rebinds at the next
    // tick.
    open.harness.processor->setStateInformation (state.getData(), (int) state.getSize());
    open.tick();
    expectPageBound (open, 3);
}

// Each case uses a fresh editor, so nothing carries over between cases. The third case repeats the
// first to show that the on state holds on its own. Sync 1 shows the BPM slider and label and
// toggles the button on; sync 0 shows the free pair.
TEST (EditorSync, TheSyncSwitchChoosesWhichTimeKnobShows)
{
    struct Case
    {
        float sync;
        bool bpmShown;
    };

    for (const auto& [syncId, prefix] :
         { std::pair { "stutterSync", "stutter" }, std::pair { "refreshSync", "refresh" } })
    {
        for (const auto& c : { Case { 1.0f, true }, Case { 0.0f, false }, Case { 1.0f, true } })
        {
            SCOPED_TRACE (juce::String (syncId) + " " + juce::String (c.sync));
            OpenEditor open;
            open.set (syncId, c.sync);
            open.tick();

            const juce::String p (prefix);
            EXPECT_EQ (open.child (p + "TimeBpmSlider").isVisible(), c.bpmShown);
            EXPECT_EQ (open.child (p + "TimeBpmLabel").isVisible(), c.bpmShown);
            EXPECT_EQ (open.child (p + "TimeFreeSlider").isVisible(), ! c.bpmShown);
            EXPECT_EQ (open.child (p + "TimeFreeLabel").isVisible(), ! c.bpmShown);
            EXPECT_EQ (open.child<juce::Button> (p + "SyncButton").getToggleState(), c.bpmShown);
        }
    }
}

// Stutter sync starts at 1, as the assertion requires. A click flips the parameter, and the
// visible pair follows without a tick.
TEST (EditorSync, ClickingTheSyncButtonSwitchesAtOnce)
{
    OpenEditor open;
    auto& button = open.child<juce::Button> ("stutterSyncButton");
    ASSERT_TRUE (open.child ("stutterTimeBpmSlider").isVisible());

    clickAndWait (button);
    EXPECT_EQ (open.get ("stutterSync"), 0.0f);
    EXPECT_FALSE (open.child ("stutterTimeBpmSlider").isVisible());
    EXPECT_TRUE (open.child ("stutterTimeFreeSlider").isVisible());
    EXPECT_TRUE (open.child ("stutterTimeFreeLabel").isVisible());

    clickAndWait (button);
    EXPECT_EQ (open.get ("stutterSync"), 1.0f);
    EXPECT_TRUE (open.child ("stutterTimeBpmSlider").isVisible());
    EXPECT_FALSE (open.child ("stutterTimeFreeSlider").isVisible());

    // The refresh pair is not touched.
    EXPECT_TRUE (open.child ("refreshTimeBpmSlider").isVisible());
}

// A change made on another thread reaches the controls with the next tick, on the message
// thread; the changing thread itself leaves them alone.
TEST (EditorControls, ChangesFromAnotherThreadArriveWithTheNextTick)
{
    // The values checked below are the controls' starting ones: mix 100, gate mix 0, label "1/8
    // D".
    OpenEditor open;
    auto& mix = open.child<juce::Slider> ("mixSlider");
    auto& gateMix = open.child<juce::Slider> ("mixKnobs0");
    auto& label = open.child<juce::Label> ("stutterTimeBpmLabel");

    std::thread audio (
        [&]
        {
            open.set ("mix", 25.0f);
            open.set ("gateMix", 60.0f);
            open.set ("stutterTimeBpm", 3.0f);
        });
    audio.join();

    // The other thread has changed the parameters, but the controls still show the old values
    // until a tick.
    EXPECT_EQ (mix.getValue(), 100.0);
    EXPECT_EQ (gateMix.getValue(), 0.0);
    EXPECT_EQ (label.getText(), "1/8 D");

    open.tick();
    EXPECT_FLOAT_EQ ((float) mix.getValue(), 25.0f);
    EXPECT_FLOAT_EQ ((float) gateMix.getValue(), 60.0f);
    // After the tick, stutterTimeBpm 3 shows as "1/64 T".
    EXPECT_EQ (label.getText(), "1/64 T");
}

// Setting the value from code writes the parameter without a gesture. A mouse press begins exactly
// one gesture and the release ends it.
TEST (EditorControls, SlidersSetTheirParametersAsOneGesturePerDrag)
{

    OpenEditor open;
    auto* parameter = open.harness.processor->apvts.getParameter ("output");
    editortest::GestureCounter gestures;
    // gestures is declared after open, so it is destroyed first. Removing it from the parameter
    // before then keeps the parameter from holding a listener that no longer exists.
    parameter->addListener (&gestures);

    auto& output = open.child<juce::Slider> ("outputSlider");
    output.setValue (-6.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (open.get ("output"), -6.0f);
    EXPECT_EQ (gestures.begins, 0);

    // A drag: its start and end bracket the changes.
    const auto centre = output.getLocalBounds().getCentre().toFloat();
    output.mouseDown (widgettest::mouseEvent (output, centre, widgettest::leftButton, centre));
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 0);
    output.mouseUp (widgettest::mouseEvent (output, centre, {}, centre));
    EXPECT_EQ (gestures.ends, 1);

    parameter->removeListener (&gestures);
}

TEST (EditorControls, HidingAndShowingAroundAPopup)
{
    OpenEditor open;
    // The set-up puts every hideable kind into view: the free refresh pair, a hovered value label
    // and the freeze message.
    open.set ("refreshSync", 0.0f);
    open.tick();
    open.editor->showHoverText (&open.child<HoverableLabel> ("valueKnobLabels1"));
    open.child<juce::Label> ("freezeMessageLabel").setVisible (true);

    const juce::StringArray mainControls { "valueKnobs0",       "mixKnobs0",         "gearButtons0",
                                           "valueHoverAreas0",  "mixHoverAreas0",    "valueKnobs2",
                                           "gearButtons2",      "inputSlider",       "mixSlider",
                                           "outputSlider",      "ioHoverAreas0",     "ioHoverAreas2",
                                           "stutterSyncButton", "refreshSyncButton", "previousPageButton",
                                           "nextPageButton",    "vuMeters0",         "vuMeters3",
                                           "aiGenButton",       "freezeButton",      "burgerButton",
                                           "savePresetButton",  "presetBox",         "previousPresetButton",
                                           "nextPresetButton" };

    // Hiding covers the main controls, whichever time pair the sync rule chose, the hover label
    // and the progress bars, and it stops the meters ticking. The freeze message is left as it is.
    open.editor->hideMainControls();
    for (const auto& id : mainControls)
        EXPECT_FALSE (open.child (id).isVisible()) << id;
    for (const auto* id : { "stutterTimeBpmSlider", "stutterTimeBpmLabel", "refreshTimeFreeSlider",
                            "refreshTimeFreeLabel", "valueKnobLabels1", "progressIndicator" })
        EXPECT_FALSE (open.child (id).isVisible()) << id;
    EXPECT_FALSE (open.child<VUMeter> ("vuMeters1").isTicking());
    EXPECT_TRUE (open.child ("freezeMessageLabel").isVisible());

    // The bars come back under the popup with the next tick.
    open.tick();
    // The next tick brings the progress bars back under the popup.
    EXPECT_TRUE (open.child ("progressIndicator").isVisible());

    // Showing restores the main controls and restarts the meters. It applies the sync rule again
    // instead of the state saved before hiding, and it leaves the hover label hidden.
    open.editor->showMainControls();
    for (const auto& id : mainControls)
        EXPECT_TRUE (open.child (id).isVisible()) << id;
    EXPECT_TRUE (open.child<VUMeter> ("vuMeters1").isTicking());

    // The value labels wait for a hover; the sync rule picks the time knobs.
    EXPECT_FALSE (open.child ("valueKnobLabels1").isVisible());
    EXPECT_TRUE (open.child ("stutterTimeBpmSlider").isVisible());
    EXPECT_FALSE (open.child ("stutterTimeFreeSlider").isVisible());
    EXPECT_TRUE (open.child ("refreshTimeFreeSlider").isVisible());
    EXPECT_TRUE (open.child ("refreshTimeFreeLabel").isVisible());
    EXPECT_FALSE (open.child ("refreshTimeBpmSlider").isVisible());
}

TEST (EditorControls, TheTimerFeedsMetersAndProgress)
{
    OpenEditor open;
    // The meters and progress bars are read after one tick following play.
    open.play (8192, 0.5f);
    open.tick();

    const auto& processor = *open.harness.processor;
    const std::vector<std::pair<const char*, float>> meters {
        { "vuMeters0", processor.getInputLevel (0) },
        { "vuMeters1", processor.getInputLevel (1) },
        { "vuMeters2", processor.getOutputLevel (0) },
        { "vuMeters3", processor.getOutputLevel (1) },
    };
    // Meters 0 and 1 carry the processor's input channels, 2 and 3 its output channels. Each must
    // hold exactly that channel's level, and each level must be above zero.
    for (const auto& [id, level] : meters)
    {
        EXPECT_GT (level, 0.0f) << id;
        EXPECT_EQ (open.child<VUMeter> (id).getLevel(), level) << id;
    }

    auto& engine = open.harness.processor->getEngine();
    auto& progress = open.child<ProgressIndicator> ("progressIndicator");
    // The bars show the engine's display progress clamped to 0 to 1, and refresh progress must
    // have moved above zero.
    EXPECT_EQ (progress.getStutterProgress(), juce::jlimit (0.0f, 1.0f, engine.getDisplayStutterProgress()));
    EXPECT_EQ (progress.getRefreshProgress(), juce::jlimit (0.0f, 1.0f, engine.getDisplayRefreshProgress()));
    EXPECT_GT (progress.getRefreshProgress(), 0.0f);
}

TEST (EditorControls, AGearButtonOpensTheModulePopupForItsSlot)
{
    // The window is larger than the design, so the popup check below shows the popup covers the
    // whole window and not just the scaled design area.
    OpenEditor open (1600, 1000);
    open.set ("pageNum", 2.0f);
    open.tick();
    auto& popup = open.child<FxModulePopup> ("fxModulePopup");
    EXPECT_FALSE (popup.isVisible());

    clickAndWait (open.child<juce::Button> ("gearButtons1"));
    EXPECT_TRUE (popup.isVisible());
    EXPECT_TRUE (popup.isPopupOpen());
    // Page 2, slot 1 is the hipass module, matching the pages table. The popup is the last child,
    // so it sits on top, and the slot's own controls are hidden beneath it.
    EXPECT_EQ (popup.getCurrentSlot(), 1);
    EXPECT_EQ (popup.getModuleForSlot (1), ModuleId::hipass);
    EXPECT_EQ (popup.getBounds(), juce::Rectangle<int> (0, 0, 1600, 1000));
    EXPECT_EQ (open.editor->getChildren().getLast(), &popup);
    EXPECT_FALSE (open.child ("valueKnobs1").isVisible());
    EXPECT_FALSE (open.child ("gearButtons1").isVisible());

    // Closing brings the hidden controls back.
    popup.close();
    EXPECT_FALSE (popup.isVisible());
    EXPECT_TRUE (open.child ("valueKnobs1").isVisible());
    EXPECT_TRUE (open.child ("gearButtons1").isVisible());
}

TEST (EditorControls, TheGeneratorButtonOpensItsPopupOverTheWholeWindow)
{
    OpenEditor open (1000, 600);
    auto& popup = open.child<AiGenPopup> ("aiGenPopup");
    EXPECT_FALSE (popup.isVisible());
    // The popup is sized to the whole editor even before it is shown.
    EXPECT_EQ (popup.getBounds(), open.editor->getLocalBounds());

    clickAndWait (open.child<juce::Button> ("aiGenButton"));
    EXPECT_TRUE (popup.isVisible());
    EXPECT_EQ (popup.getBounds(), juce::Rectangle<int> (0, 0, 1000, 600));
    EXPECT_EQ (open.editor->getChildren().getLast(), &popup);
    EXPECT_FALSE (open.child ("valueKnobs0").isVisible());
    EXPECT_FALSE (open.child ("aiGenButton").isVisible());

    popup.hide();
    EXPECT_FALSE (popup.isVisible());
    EXPECT_TRUE (open.child ("valueKnobs0").isVisible());
    EXPECT_TRUE (open.child ("aiGenButton").isVisible());
}

// The generator's popup closed during a generation, then the module popup opened: the
// generation's late completion closes the closed popup again, which must not bring the main
// controls back under the module popup.
TEST (EditorControls, ALateGeneratorCompletionLeavesTheModulePopupAlone)
{
    OpenEditor open;
    auto& generator = open.child<AiGenPopup> ("aiGenPopup");
    auto& modulePopup = open.child<FxModulePopup> ("fxModulePopup");

    clickAndWait (open.child<juce::Button> ("aiGenButton"));
    ASSERT_TRUE (generator.isVisible());
    // Closing through the popup's own button brings the main controls back, which the assertions
    // require before the module popup opens.
    generator.getCloseButton().triggerClick();
    pumpMessages (30);
    ASSERT_FALSE (generator.isVisible());
    ASSERT_TRUE (open.child ("valueKnobs0").isVisible());

    clickAndWait (open.child<juce::Button> ("gearButtons0"));
    ASSERT_TRUE (modulePopup.isVisible());

    // What the completion does.
    generator.hide();
    EXPECT_TRUE (modulePopup.isVisible());
    for (const auto* id : { "valueKnobs0", "gearButtons0", "presetBox", "aiGenButton", "inputSlider" })
        EXPECT_FALSE (open.child (id).isVisible()) << id;

    // Only closing the module popup brings the controls back.
    modulePopup.close();
    EXPECT_TRUE (open.child ("valueKnobs0").isVisible());
}

// What a preset load asks for: the page bound again (the knobs' linking is worked out anew)
// at the next tick; callable from any thread.
TEST (EditorControls, AUiRefreshRequestRebindsAtTheNextTick)
{
    // Page 6, slot 0 is chorusDepth, whose knob starts out linked.
    OpenEditor open;
    open.set ("pageNum", 6.0f);
    open.editor->refreshPage();
    ASSERT_TRUE (open.child<RangeKnobSlider> ("valueKnobs0").isLinked());

    // The same page, but the range end was replaced behind the knob's back.
    open.set ("chorusDepthRange", 80.0f);
    // The request comes from another thread and only marks the page for rebinding, so the knob
    // stays linked until the tick.
    std::thread loader ([&] { open.editor->requestUiRefresh(); });
    loader.join();
    EXPECT_TRUE (open.child<RangeKnobSlider> ("valueKnobs0").isLinked());

    open.tick();
    expectPageBound (open, 6);
    // Rebinding works the linking out again from the current parameters, and with the range set to
    // 80 the knob is no longer linked.
    EXPECT_FALSE (open.child<RangeKnobSlider> ("valueKnobs0").isLinked());
}
