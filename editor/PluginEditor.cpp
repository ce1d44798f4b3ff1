/*
 * Builds and runs the plug-in's main window: one skin picture per page with controls laid over it,
 * two popups that cover the whole window, level meters and two progress bars the editor paints
 * itself. The constructor makes the look-and-feels and preset manager, then the controls and their
 * attachments, starts the timer and sets the size, and only then adds the popups and the progress
 * holder above the controls. From then on the timer does the polling: it refreshes meters, bars
 * and texts, moves every attached control to its parameter, rebinds the slot knobs when the page
 * changes and repaints only the parts that changed. The popups hide and show the main controls
 * through MainControlsHost.
 */
#include "editor/PluginEditor.h"

#include "editor/PageSlots.h"
#include "editor/PictureScaling.h"
#include "editor/lookandfeel/UiTypeface.h"
#include "processor/Parameters.h"

namespace
{
constexpr int minimumWidth = 400;
constexpr int minimumHeight = 300;
constexpr int maximumWidth = 1600;
constexpr int maximumHeight = 1200;

// Opaque white, the colour of the filled part of both progress bars.
const juce::Colour barColour { 0xffffffff };
} // namespace

// The slot knobs start bound to the first three modules, which is page 1; initialiseControls then
// rebinds them through refreshPage to whatever page the state holds.
QNRivetfallAudioProcessorEditor::QNRivetfallAudioProcessorEditor (QNRivetfallAudioProcessor& processorToUse,
                                                                  juce::AudioProcessorValueTreeState& state)
    : juce::AudioProcessorEditor (processorToUse), apvts (state), audioProcessor (processorToUse),
      valueKnobs { { { this, &valueKnobLabels[0], state, ParamIDs::gateThreshold, ParamIDs::gateThresholdRange },
                     { this, &valueKnobLabels[1], state, ParamIDs::sidechainVol, ParamIDs::sidechainVolRange },
                     { this, &valueKnobLabels[2], state, ParamIDs::fadeVol, ParamIDs::fadeVolRange } } },
      mixKnobs { { { this, &mixKnobLabels[0], state, ParamIDs::gateMix, ParamIDs::gateMixRange },
                   { this, &mixKnobLabels[1], state, ParamIDs::sidechainMix, ParamIDs::sidechainMixRange },
                   { this, &mixKnobLabels[2], state, ParamIDs::fadeMix, ParamIDs::fadeMixRange } } },
      engine (&processorToUse.getEngine())
{
    // Made before any control; the destructor detaches every control that uses one before the
    // members are destroyed.
    largeKnobLookAndFeel = std::make_unique<LargeKnobLookAndFeel>();
    smallKnobLookAndFeel = std::make_unique<SmallKnobLookAndFeel>();
    gearButtonLookAndFeel = std::make_unique<GearButtonLookAndFeel>();
    syncButtonLookAndFeel = std::make_unique<SyncButtonLookAndFeel>();
    horizontalSliderLookAndFeel = std::make_unique<HorizontalSliderLookAndFeel>();
    burgerMenuButtonLookAndFeel = std::make_unique<BurgerMenuButtonLookAndFeel>();
    presetSaveButtonLookAndFeel = std::make_unique<PresetSaveButtonLookAndFeel>();
    presetDropdownLookAndFeel = std::make_unique<PresetDropdownLookAndFeel>();
    presetNavButtonLookAndFeel = std::make_unique<PresetNavButtonLookAndFeel>();

    presetManager = std::make_unique<PresetManager> (processorToUse);

    addParameterListeners();
    initialiseControls();
    startTimer (timerPeriodMs);

    // Minimum and maximum differ, so hosts may resize the window; the layout letterboxes
    // instead of imposing an aspect ratio, and no resize corner is added.
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    // setSize calls resized, so every bound and the look-and-feels' scale exist from here on; the
    // popups are still null at this point, which is why resized checks them.
    setSize (static_cast<int> (DesignGrid::width), static_cast<int> (DesignGrid::height));

    // Made after the first layout, hidden, above every control.
    fxModulePopup = std::make_unique<FxModulePopup> (*this, apvts);
    fxModulePopup->setComponentID ("fxModulePopup");
    fxModulePopup->setVisible (false);
    addChildComponent (*fxModulePopup);

    aiGenPopup = std::make_unique<AiGenPopup> (*this, apvts);
    // The generated sound is no preset: the box stops naming one. Only the processor's entry is
    // touched (on the worker thread), which outlives the window; the box follows at a tick.
    aiGenPopup->onSettingsApplied = [&selection = processorToUse.getPresetSelection()] {
        selection.set ({ PresetManager::generatedName, -1 });
    };
    aiGenPopup->setComponentID ("aiGenPopup");
    aiGenPopup->setVisible (false);
    addChildComponent (*aiGenPopup);

    // Holds the progress values; while it is visible the editor paints the bars. It draws nothing
    // itself and takes no clicks.
    progressIndicator = std::make_unique<ProgressIndicator>();
    progressIndicator->setComponentID ("progressIndicator");
    addAndMakeVisible (*progressIndicator);
}

QNRivetfallAudioProcessorEditor::~QNRivetfallAudioProcessorEditor()
{
    stopTimer();

    // A dialog, question or menu still open goes with the window; none of their completions
    // runs afterwards.
    presetChooser.reset();
    presetAlert.reset();
    // Only while a menu of ours is open: dismissAllActiveMenus closes every open popup menu of the
    // process, including those of another window.
    if (presetMenuShowing)
        juce::PopupMenu::dismissAllActiveMenus();

    // Once these return, no callback of this listener is running on any thread.
    for (const auto* id : { &ParamIDs::stutterTimeFree, &ParamIDs::stutterTimeBpm, &ParamIDs::refreshTimeFree,
                            &ParamIDs::refreshTimeBpm })
        apvts.removeParameterListener (*id, this);

    // A look-and-feel destroyed while a component still uses it trips the framework's assertion,
    // so every control lets go of its look-and-feel first.
    forEach (timeKnobs(), [] (auto& c) { c.setLookAndFeel (nullptr); });
    forEach (slotKnobs(), [] (auto& c) { c.setLookAndFeel (nullptr); });
    forEach (ioSliders(), [] (auto& c) { c.setLookAndFeel (nullptr); });
    forEach (navigationButtons(), [] (auto& c) { c.setLookAndFeel (nullptr); });
    forEach (presetBarControls(), [] (auto& c) { c.setLookAndFeel (nullptr); });

    // Removed so that a slider changing during teardown does not call back into a half-destroyed
    // editor.
    forEach (ioSliders(), [this] (juce::Slider& c) { c.removeListener (this); });
    forEach (slotKnobs(), [this] (juce::Slider& c) { c.removeListener (this); });

    if (progressIndicator != nullptr)
        removeChildComponent (progressIndicator.get());
    progressIndicator.reset();

    // Indices 0 and 1 are the input meters and 2 and 3 the output meters, matching the levels fed
    // in timerCallback.
    for (auto index : { 0, 2, 1, 3 })
        vuMeters[(size_t) index].reset();

    // Waits for a generation still running; it sets parameters, not the editor.
    aiGenPopup.reset();
    // The popup holds this editor as its MainControlsHost, so it is destroyed while the controls
    // it hides and shows still exist.
    fxModulePopup.reset();

    // The remaining members go in reverse order of declaration: every attachment before the
    // control it binds, the look-and-feels after every control.
}

// The controls must exist before createAttachments binds parameters to them; refreshPage then
// rebinds the three slot pairs to the current page before the IDs are assigned and the preset box
// gets its text.
void QNRivetfallAudioProcessorEditor::initialiseControls()
{
    createIoControls();
    createNavigationButtons();
    createPresetBar();
    createAttachments();
    refreshPage();
    assignComponentIds();
    updatePresetBoxText();
}

//==============================================================================
void QNRivetfallAudioProcessorEditor::resized()
{
    // Letterboxes the design area in the window and derives its scale; every bound below and the
    // skin cache in skinForPage compare against this area, so the next paint brings a fresh skin
    // at the new size.
    area = EditorArea::forWindow (getWidth(), getHeight());
    const auto s = area.scale;

    // These look-and-feels draw at the current scale and take it from here.
    if (horizontalSliderLookAndFeel != nullptr)
        horizontalSliderLookAndFeel->scale = s;
    if (syncButtonLookAndFeel != nullptr)
        syncButtonLookAndFeel->scale = s;
    if (presetDropdownLookAndFeel != nullptr)
        presetDropdownLookAndFeel->scale = s;

    using namespace MainPageLayout;
    // Turns a rectangle in design units into window pixels through the area.
    const auto place = [this] (juce::Component& component, DesignRect rect)
    { component.setBounds (area.place (rect)); };

    place (burgerButton, MainPageLayout::burgerButton);
    place (savePresetButton, MainPageLayout::savePresetButton);
    place (presetBox, MainPageLayout::presetBox);
    place (previousPresetButton, MainPageLayout::previousPresetButton);
    place (nextPresetButton, MainPageLayout::nextPresetButton);
    place (aiGenButton, MainPageLayout::aiGenButton);
    place (freezeButton, MainPageLayout::freezeButton);
    // Each free knob and its synced twin share one spot, as do their labels; which of each pair
    // shows is left to applySyncRules.
    place (stutterTimeFreeSlider, stutterTimeKnob);
    place (stutterTimeBpmSlider, stutterTimeKnob);
    place (refreshTimeFreeSlider, refreshTimeKnob);
    place (refreshTimeBpmSlider, refreshTimeKnob);
    place (stutterTimeFreeLabel, stutterTimeLabel);
    place (stutterTimeBpmLabel, stutterTimeLabel);
    place (refreshTimeFreeLabel, refreshTimeLabel);
    place (refreshTimeBpmLabel, refreshTimeLabel);
    place (stutterSyncButton, MainPageLayout::stutterSyncButton);
    place (refreshSyncButton, MainPageLayout::refreshSyncButton);
    place (previousPageButton, MainPageLayout::previousPageButton);
    place (nextPageButton, MainPageLayout::nextPageButton);
    place (inputSlider, MainPageLayout::inputSlider);
    place (mixSlider, MainPageLayout::mixSlider);
    place (outputSlider, MainPageLayout::outputSlider);

    for (size_t k = 0; k < (size_t) numSlots; ++k)
        place (gearButtons[k], MainPageLayout::gearButtons[k]);

    for (size_t k = 0; k < (size_t) numSlots; ++k)
    {
        place (valueKnobs[k], MainPageLayout::valueKnobs[k]);
        place (mixKnobs[k], MainPageLayout::mixKnobs[k]);
    }

    // The kerning factor is relative to the font's height already and grows with the scale on
    // top of that, as the design has it.
    const auto timeFont = juce::Font (getUiTypeface()).withHeight (18.0f * s).withExtraKerningFactor (0.15f * s);
    for (auto* label : timeLabels())
        label->setFont (timeFont);

    const juce::Font valueFont (12.0f * s);
    const auto setValueFont = [&valueFont] (HoverableLabel& label)
    {
        // Compared first, so a resize that keeps the scale leaves the labels untouched and
        // unrepainted.
        if (label.getFont() != valueFont)
        {
            label.setFont (valueFont);
            label.repaint();
        }
    };
    forEach (ioValueLabels(), setValueFont);
    forEach (slotValueLabels(), setValueFont);

    for (int i = 0; i < numMeters; ++i)
    {
        auto& meter = vuMeters[(size_t) i];
        // A null meter, or one whose parent is not this editor, is left where it is.
        if (meter != nullptr && meter->getParentComponent() == this)
        {
            meter->setBounds (area.placeMeter (i));
            meter->setScale (s);
        }
    }

    const auto sliders = ioSliders();
    const auto labels = ioValueLabels();
    for (size_t i = 0; i < sliders.size(); ++i)
    {
        // The label and its hover area get the same bounds, so hovering that spot is what brings
        // up the hidden value text.
        const auto bounds = ioValueLabelBounds (sliders[i]->getBounds(), s);
        labels[i]->setBounds (bounds);
        ioHoverAreas[i].setBounds (bounds);
    }

    for (size_t k = 0; k < (size_t) numSlots; ++k)
    {
        const auto valueBounds = slotValueLabelBounds (valueKnobs[k].getBounds(), s);
        valueKnobLabels[k].setBounds (valueBounds);
        valueHoverAreas[k].setBounds (valueBounds);

        const auto mixBounds = slotMixLabelBounds (mixKnobs[k].getBounds(), s);
        mixKnobLabels[k].setBounds (mixBounds);
        mixHoverAreas[k].setBounds (mixBounds);
    }

    // Placed from the full window width, not the design area alone.
    freezeMessageLabel.setBounds (area.freezeMessageBounds (getWidth()));
    freezeMessageLabel.setFont (juce::Font (12.0f * s, juce::Font::bold));

    // The popups cover the whole window and lay themselves out on it, without the centring.
    if (fxModulePopup != nullptr)
        fxModulePopup->setBounds (getLocalBounds());
    if (aiGenPopup != nullptr)
        aiGenPopup->setBounds (getLocalBounds());
}

//==============================================================================
int QNRivetfallAudioProcessorEditor::currentPage() const
{
    // Rounds the page parameter's raw value to the nearest whole page, so 2.6 reads as page 3. A
    // value outside 1 to 8 is returned as it is; skinForPage and refreshPage each check it.
    return juce::roundToInt (apvts.getRawParameterValue (ParamIDs::pageNum)->load());
}

const juce::Image& QNRivetfallAudioProcessorEditor::skinForPage (int page)
{
    const auto wanted = (page >= 1 && page <= numPages) ? page : 1;

    // Scaled once per page and window size: stretching the full picture on every repaint would
    // resample millions of pixels each time, and its bilinear sampling would break up the
    // skin's fine lines and small text, which the area-averaged copy keeps whole.
    if (scaledSkinPage != wanted || scaledSkin.getWidth() != area.width || scaledSkin.getHeight() != area.height)
    {
        // An empty area gives an invalid image, and paint then draws no skin; the cached page and
        // size make the next call with a valid size rescale.
        scaledSkin = scalePictureDown (skin.getPage (wanted), area.width, area.height);
        scaledSkinPage = wanted;
    }

    return scaledSkin;
}

void QNRivetfallAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The design area only: the letterbox bands around it stay unpainted.
    const auto& picture = skinForPage (currentPage());
    if (picture.isValid())
        g.drawImageAt (picture, area.x, area.y);

    // The bars are painted over the skin only while the indicator is visible; hideMainControls
    // turns it off, so the bars disappear until the next tick.
    if (progressIndicator != nullptr && progressIndicator->isVisible())
    {
        g.setColour (barColour);
        g.fillRect (area.progressBarFill (MainPageLayout::stutterProgressBar, progressIndicator->getStutterProgress()));
        g.fillRect (area.progressBarFill (MainPageLayout::refreshProgressBar, progressIndicator->getRefreshProgress()));
    }
}

void QNRivetfallAudioProcessorEditor::timerCallback()
{
    // Counted in ticks; the freeze message hides on the tick the count reaches zero, and zero
    // means no message is counting down.
    if (messageCountdown > 0)
    {
        --messageCountdown;
        if (messageCountdown == 0)
            freezeMessageLabel.setVisible (false);
    }

    if (progressIndicator != nullptr)
    {
        // Shown again within a tick of hideMainControls: the bars stay painted under a popup.
        if (! progressIndicator->isVisible())
            progressIndicator->setVisible (true);

        progressIndicator->setStutterProgress (engine->getDisplayStutterProgress());
        progressIndicator->setRefreshProgress (engine->getDisplayRefreshProgress());
    }

    // Ordered as the meters are: input channels 0 and 1, then output channels 0 and 1. A null
    // meter is skipped below.
    const std::array<float, MainPageLayout::numMeters> levels { audioProcessor.getInputLevel (0),
                                                                audioProcessor.getInputLevel (1),
                                                                audioProcessor.getOutputLevel (0),
                                                                audioProcessor.getOutputLevel (1) };
    for (size_t i = 0; i < vuMeters.size(); ++i)
        if (vuMeters[i] != nullptr)
            vuMeters[i]->setLevel (levels[i]);

    // Called only while at least one manual launch is still being watched.
    if (! manualLaunches.empty())
        watchManualLaunches();

    // The atomic exchange reads and clears the flag in one step, so a request made between the
    // read and the clear is not lost. A full refresh also rebinds the page, so the page check
    // below is skipped then.
    if (uiRefreshPending.exchange (false))
    {
        refreshPage();
        updateTimeLabels();
        resized();
    }
    else if (currentPage() != boundPage)
    {
        // Turned by automation or a restored state: the knobs follow the skin.
        refreshPage();
    }

    // Separate from the full refresh, so a change to the time parameters alone only rewrites the
    // labels.
    if (timeLabelsPending.exchange (false))
        updateTimeLabels();

    // Changed by a restored state or a generation.
    if (audioProcessor.getPresetSelection().getChangeCount() != shownPresetSelection)
        updatePresetBoxText();

    pollAttachments();

    // Only what changed: the skin and everything else the editor paints stay as they are, the
    // meters repaint themselves and the texts and knobs do when their values change.
    repaintChangedProgress();
    repaintChangedRangeArcs();
}

// Repaints only the strip between the last painted end of each bar's white part and its new end;
// shownStutterProgress and shownRefreshProgress hold what was last painted. While the bars are
// hidden their progress counts as 0, so hiding them repaints their whole white part away. Example:
// from 0.25 to 0.5, only the span between those two ends is repainted.
void QNRivetfallAudioProcessorEditor::repaintChangedProgress()
{
    const auto barsShown = progressIndicator != nullptr && progressIndicator->isVisible();
    const std::array<std::pair<const DesignRect*, float*>, 2> bars {
        { { &MainPageLayout::stutterProgressBar, &shownStutterProgress },
          { &MainPageLayout::refreshProgressBar, &shownRefreshProgress } }
    };
    const std::array<float, 2> progress { barsShown ? progressIndicator->getStutterProgress() : 0.0f,
                                          barsShown ? progressIndicator->getRefreshProgress() : 0.0f };

    for (size_t i = 0; i < bars.size(); ++i)
    {
        auto& shown = *bars[i].second;
        // An unchanged value repaints nothing.
        if (shown == progress[i])
            continue;

        // The span between the old and the new end of the white part.
        const auto from = area.progressBarFill (*bars[i].first, juce::jmin (shown, progress[i]));
        const auto to = area.progressBarFill (*bars[i].first, juce::jmax (shown, progress[i]));
        repaint (juce::Rectangle<float>::leftTopRightBottom (from.getRight(), to.getY(), to.getRight(), to.getBottom())
                     .getSmallestIntegerContainer()
                     .expanded (1, 0));
        shown = progress[i];
    }
}

// shownRangeEnds holds one normalised range value per knob, value knobs first and then mix knobs,
// and the knob is repainted only when it changes.
void QNRivetfallAudioProcessorEditor::repaintChangedRangeArcs()
{
    // A range end moved from elsewhere (automation, a preset, the generator) changes a knob's
    // arc without moving the knob.
    for (size_t i = 0; i < shownRangeEnds.size(); ++i)
    {
        // Index 4, for example, is 4 − 3 = 1, so mixKnobs[1].
        auto& knob = i < valueKnobs.size() ? valueKnobs[i] : mixKnobs[i - valueKnobs.size()];
        const auto* range = apvts.getParameter (knob.getRangeParameterId());
        // A range parameter that cannot be found counts as 0.
        const auto rangeEnd = range != nullptr ? range->getValue() : 0.0f;

        if (rangeEnd != shownRangeEnds[i])
        {
            shownRangeEnds[i] = rangeEnd;
            knob.repaint();
        }
    }
}

// Each attachment brings its control to its parameter's current value once per tick; a null one,
// such as a slot attachment whose parameter was not found, is skipped.
void QNRivetfallAudioProcessorEditor::pollAttachments()
{
    for (auto* attachment :
         { stutterTimeFreeAttachment.get(), stutterTimeBpmAttachment.get(), refreshTimeFreeAttachment.get(),
           refreshTimeBpmAttachment.get(), inputAttachment.get(), mixAttachment.get(), outputAttachment.get() })
        if (attachment != nullptr)
            attachment->pollParameter();

    for (size_t k = 0; k < (size_t) MainPageLayout::numSlots; ++k)
    {
        if (valueKnobAttachments[k] != nullptr)
            valueKnobAttachments[k]->pollParameter();
        if (mixKnobAttachments[k] != nullptr)
            mixKnobAttachments[k]->pollParameter();
    }

    for (auto* attachment : { stutterSyncAttachment.get(), refreshSyncAttachment.get() })
        if (attachment != nullptr)
            attachment->pollParameter();

    // The module popup's rows are bound the same way.
    if (fxModulePopup != nullptr)
        fxModulePopup->pollParameters();
}

//==============================================================================
void QNRivetfallAudioProcessorEditor::refreshPage()
{
    // An invalid page leaves the old binding and boundPage unchanged, so the timer's page check
    // calls this again on every tick until the page becomes valid.
    const auto page = currentPage();
    if (page < 1 || page > numPages)
        return;

    for (int k = 0; k < slotsPerPage; ++k)
    {
        const auto slot = (size_t) k;
        // The page was checked above and k stays within 0 to 2, so parameters always holds a value
        // here.
        const auto parameters = slotParametersFor (page, k);
        auto* value = apvts.getParameter (parameters->valueId);
        auto* mix = apvts.getParameter (parameters->mixId);

        // The old attachments go before the knobs are rebound, so none of them writes its old
        // parameter to a knob that now shows another.
        valueKnobAttachments[slot].reset();
        mixKnobAttachments[slot].reset();

        valueKnobs[slot].bindParameters (parameters->valueId, parameters->valueRangeId);
        mixKnobs[slot].bindParameters (parameters->mixId, parameters->mixRangeId);

        if (value != nullptr)
            valueKnobAttachments[slot] = std::make_unique<PolledSliderAttachment> (*value, valueKnobs[slot]);
        if (mix != nullptr)
            mixKnobAttachments[slot] = std::make_unique<PolledSliderAttachment> (*mix, mixKnobs[slot]);

        // Only the value knob's unit changes with the module; the mix knobs keep theirs.
        valueKnobs[slot].setTextValueSuffix (parameters->valueSuffix);
    }

    boundPage = page;
    // Each page has its own skin, so the whole window is repainted.
    repaint();
}

//==============================================================================
void QNRivetfallAudioProcessorEditor::hideMainControls()
{
    const auto hide = [] (juce::Component& c) { c.setVisible (false); };
    forEach (slotKnobs(), hide);
    forEach (slotValueLabels(), hide);
    forEach (slotHoverAreas(), hide);
    forEach (gearButtons, hide);
    forEach (ioSliders(), hide);
    forEach (ioValueLabels(), hide);
    forEach (ioHoverAreas, hide);
    forEach (timeKnobs(), hide);
    forEach (timeLabels(), hide);
    forEach (navigationButtons(), hide);
    forEach (presetBarControls(), hide);
    aiGenButton.setVisible (false);
    freezeButton.setVisible (false);

    for (auto& meter : vuMeters)
        if (meter != nullptr)
            meter->setVisible (false);

    // Hidden, the bars count as 0 in repaintChangedProgress, which repaints their filled part
    // away; the next tick shows the indicator again.
    if (progressIndicator != nullptr)
        progressIndicator->setVisible (false);

    repaintChangedProgress();
}

void QNRivetfallAudioProcessorEditor::showMainControls()
{
    // The value labels stay hidden until hovered; the time pairs follow the sync rule.
    const auto show = [] (juce::Component& c) { c.setVisible (true); };
    forEach (slotKnobs(), show);
    forEach (slotHoverAreas(), show);
    forEach (gearButtons, show);
    forEach (ioSliders(), show);
    forEach (ioHoverAreas, show);
    forEach (navigationButtons(), show);
    forEach (presetBarControls(), show);
    aiGenButton.setVisible (true);
    freezeButton.setVisible (true);

    for (auto& meter : vuMeters)
        if (meter != nullptr)
            meter->setVisible (true);

    if (progressIndicator != nullptr)
        progressIndicator->setVisible (true);

    repaintChangedProgress();
    // The time knobs and labels are not shown above; applySyncRules decides which of each pair
    // becomes visible, after everything else is back.
    applySyncRules (true);
}

//==============================================================================
std::array<juce::Slider*, 4> QNRivetfallAudioProcessorEditor::timeKnobs()
{
    return { &stutterTimeFreeSlider, &stutterTimeBpmSlider, &refreshTimeFreeSlider, &refreshTimeBpmSlider };
}

std::array<juce::Label*, 4> QNRivetfallAudioProcessorEditor::timeLabels()
{
    return { &stutterTimeFreeLabel, &stutterTimeBpmLabel, &refreshTimeFreeLabel, &refreshTimeBpmLabel };
}

std::array<HoverableSlider*, 3> QNRivetfallAudioProcessorEditor::ioSliders()
{
    return { &inputSlider, &mixSlider, &outputSlider };
}

std::array<HoverableLabel*, 3> QNRivetfallAudioProcessorEditor::ioValueLabels()
{
    return { &inputValueLabel, &mixValueLabel, &outputValueLabel };
}

// Each value knob is followed by its slot's mix knob; slotValueLabels and slotHoverAreas use the
// same order, so index i names the same knob in all three.
std::array<RangeKnobSlider*, 6> QNRivetfallAudioProcessorEditor::slotKnobs()
{
    return { &valueKnobs[0], &mixKnobs[0], &valueKnobs[1], &mixKnobs[1], &valueKnobs[2], &mixKnobs[2] };
}

std::array<HoverableLabel*, 6> QNRivetfallAudioProcessorEditor::slotValueLabels()
{
    return { &valueKnobLabels[0], &mixKnobLabels[0],   &valueKnobLabels[1],
             &mixKnobLabels[1],   &valueKnobLabels[2], &mixKnobLabels[2] };
}

std::array<LabelHoverArea*, 6> QNRivetfallAudioProcessorEditor::slotHoverAreas()
{
    return { &valueHoverAreas[0], &mixHoverAreas[0],   &valueHoverAreas[1],
             &mixHoverAreas[1],   &valueHoverAreas[2], &mixHoverAreas[2] };
}

std::array<juce::Button*, 4> QNRivetfallAudioProcessorEditor::navigationButtons()
{
    return { &stutterSyncButton, &refreshSyncButton, &previousPageButton, &nextPageButton };
}

std::array<juce::Component*, 5> QNRivetfallAudioProcessorEditor::presetBarControls()
{
    return { &burgerButton, &savePresetButton, &presetBox, &previousPresetButton, &nextPresetButton };
}

//==============================================================================
void QNRivetfallAudioProcessorEditor::openModulePopup (int slot)
{
    if (fxModulePopup == nullptr)
        return;

    // The popup is set to the slot first, then placed and shown over the window.
    fxModulePopup->openForSlot (slot);
    showPopup (*fxModulePopup);
}

void QNRivetfallAudioProcessorEditor::openAiGenPopup()
{
    if (aiGenPopup == nullptr)
        return;

    aiGenPopup->show();
    showPopup (*aiGenPopup);
}

void QNRivetfallAudioProcessorEditor::showPopup (juce::Component& popup)
{
    // Fills the window and comes to the front without taking keyboard focus, so it covers the
    // controls and the other popup; the repaint refreshes what lies beneath it.
    popup.setBounds (getLocalBounds());
    popup.setVisible (true);
    popup.toFront (false);
    repaint();
}
