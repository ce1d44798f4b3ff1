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

const juce::Colour barColour { 0xffffffff };
} // namespace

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
    largeKnobLookAndFeel = std::make_unique<LargeKnobLookAndFeel>();
    smallKnobLookAndFeel = std::make_unique<SmallKnobLookAndFeel>();
    gearButtonLookAndFeel = std::make_unique<GearButtonLookAndFeel>();
    syncButtonLookAndFeel = std::make_unique<SyncButtonLookAndFeel>();
    horizontalSliderLookAndFeel = std::make_unique<HorizontalSliderLookAndFeel>();
    burgerMenuButtonLookAndFeel = std::make_unique<BurgerMenuButtonLookAndFeel>();
    presetSaveButtonLookAndFeel = std::make_unique<PresetSaveButtonLookAndFeel>();
    presetDropdownLookAndFeel = std::make_unique<PresetDropdownLookAndFeel>();
    presetNavButtonLookAndFeel = std::make_unique<PresetNavButtonLookAndFeel>();

    addParameterListeners();
    initialiseControls();
    startTimer (timerPeriodMs);

    // Minimum and maximum differ, so hosts may resize the window; the layout letterboxes
    // instead of imposing an aspect ratio, and no resize corner is added.
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    setSize (static_cast<int> (DesignGrid::width), static_cast<int> (DesignGrid::height));

    // Holds the progress values; while it is visible the editor paints the bars. It draws nothing
    // itself and takes no clicks.
    progressIndicator = std::make_unique<ProgressIndicator>();
    progressIndicator->setComponentID ("progressIndicator");
    addAndMakeVisible (*progressIndicator);
}

QNRivetfallAudioProcessorEditor::~QNRivetfallAudioProcessorEditor()
{
    stopTimer();

    // Once these return, no callback of this listener is running on any thread.
    for (const auto* id : { &ParamIDs::stutterTimeFree, &ParamIDs::stutterTimeBpm, &ParamIDs::refreshTimeFree,
                            &ParamIDs::refreshTimeBpm })
        apvts.removeParameterListener (*id, this);

    for (auto* component : std::initializer_list<juce::Component*> { &stutterTimeFreeSlider,
                                                                     &stutterTimeBpmSlider,
                                                                     &refreshTimeFreeSlider,
                                                                     &refreshTimeBpmSlider,
                                                                     &inputSlider,
                                                                     &mixSlider,
                                                                     &outputSlider,
                                                                     &valueKnobs[0],
                                                                     &valueKnobs[1],
                                                                     &valueKnobs[2],
                                                                     &mixKnobs[0],
                                                                     &mixKnobs[1],
                                                                     &mixKnobs[2],
                                                                     &stutterSyncButton,
                                                                     &refreshSyncButton,
                                                                     &previousPageButton,
                                                                     &nextPageButton,
                                                                     &gearButtons[0],
                                                                     &gearButtons[1],
                                                                     &gearButtons[2],
                                                                     &burgerButton,
                                                                     &savePresetButton,
                                                                     &presetBox,
                                                                     &previousPresetButton,
                                                                     &nextPresetButton })
        component->setLookAndFeel (nullptr);

    for (auto* slider :
         std::initializer_list<juce::Slider*> { &inputSlider, &mixSlider, &outputSlider, &valueKnobs[0], &valueKnobs[1],
                                                &valueKnobs[2], &mixKnobs[0], &mixKnobs[1], &mixKnobs[2] })
        slider->removeListener (this);

    if (progressIndicator != nullptr)
        removeChildComponent (progressIndicator.get());
    progressIndicator.reset();

    for (auto index : { 0, 2, 1, 3 })
        vuMeters[(size_t) index].reset();

    // The remaining members go in reverse order of declaration: every attachment before the
    // control it binds, the look-and-feels after every control.
}

void QNRivetfallAudioProcessorEditor::initialiseControls()
{
    createIoControls();
    createNavigationButtons();
    createPresetBar();
    createAttachments();
    refreshPage();
    assignComponentIds();
}

//==============================================================================
void QNRivetfallAudioProcessorEditor::resized()
{
    area = EditorArea::forWindow (getWidth(), getHeight());
    const auto s = area.scale;

    if (horizontalSliderLookAndFeel != nullptr)
        horizontalSliderLookAndFeel->scale = s;
    if (syncButtonLookAndFeel != nullptr)
        syncButtonLookAndFeel->scale = s;
    if (presetDropdownLookAndFeel != nullptr)
        presetDropdownLookAndFeel->scale = s;

    using namespace MainPageLayout;
    const auto place = [this] (juce::Component& component, DesignRect rect)
    { component.setBounds (area.place (rect)); };

    place (burgerButton, MainPageLayout::burgerButton);
    place (savePresetButton, MainPageLayout::savePresetButton);
    place (presetBox, MainPageLayout::presetBox);
    place (previousPresetButton, MainPageLayout::previousPresetButton);
    place (nextPresetButton, MainPageLayout::nextPresetButton);
    place (aiGenButton, MainPageLayout::aiGenButton);
    place (freezeButton, MainPageLayout::freezeButton);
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

    const auto timeFont = juce::Font (getUiTypeface()).withHeight (18.0f * s).withExtraKerningFactor (0.15f * s);
    for (auto* label : { &stutterTimeFreeLabel, &stutterTimeBpmLabel, &refreshTimeFreeLabel, &refreshTimeBpmLabel })
        label->setFont (timeFont);

    const juce::Font valueFont (12.0f * s);
    for (auto* label : { &inputValueLabel, &mixValueLabel, &outputValueLabel, &valueKnobLabels[0], &valueKnobLabels[1],
                         &valueKnobLabels[2], &mixKnobLabels[0], &mixKnobLabels[1], &mixKnobLabels[2] })
    {
        if (label->getFont() != valueFont)
        {
            label->setFont (valueFont);
            label->repaint();
        }
    }

    for (int i = 0; i < numMeters; ++i)
    {
        auto& meter = vuMeters[(size_t) i];
        if (meter != nullptr && meter->getParentComponent() == this)
        {
            meter->setBounds (area.placeMeter (i));
            meter->setScale (s);
        }
    }

    const std::array<juce::Component*, 3> ioSliders { &inputSlider, &mixSlider, &outputSlider };
    const std::array<HoverableLabel*, 3> ioLabels { &inputValueLabel, &mixValueLabel, &outputValueLabel };
    for (size_t i = 0; i < ioSliders.size(); ++i)
    {
        const auto bounds = ioValueLabelBounds (ioSliders[i]->getBounds(), s);
        ioLabels[i]->setBounds (bounds);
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

    freezeMessageLabel.setBounds (area.freezeMessageBounds (getWidth()));
    freezeMessageLabel.setFont (juce::Font (12.0f * s, juce::Font::bold));
}

//==============================================================================
int QNRivetfallAudioProcessorEditor::currentPage() const
{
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

    if (progressIndicator != nullptr && progressIndicator->isVisible())
    {
        g.setColour (barColour);
        g.fillRect (area.progressBarFill (MainPageLayout::stutterProgressBar, progressIndicator->getStutterProgress()));
        g.fillRect (area.progressBarFill (MainPageLayout::refreshProgressBar, progressIndicator->getRefreshProgress()));
    }
}

void QNRivetfallAudioProcessorEditor::timerCallback()
{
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

    const std::array<float, MainPageLayout::numMeters> levels { audioProcessor.getInputLevel (0),
                                                                audioProcessor.getInputLevel (1),
                                                                audioProcessor.getOutputLevel (0),
                                                                audioProcessor.getOutputLevel (1) };
    for (size_t i = 0; i < vuMeters.size(); ++i)
        if (vuMeters[i] != nullptr)
            vuMeters[i]->setLevel (levels[i]);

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

    if (timeLabelsPending.exchange (false))
        updateTimeLabels();

    pollAttachments();

    // Only what changed: the skin and everything else the editor paints stay as they are, the
    // meters repaint themselves and the texts and knobs do when their values change.
    repaintChangedProgress();
    repaintChangedRangeArcs();
}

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

void QNRivetfallAudioProcessorEditor::repaintChangedRangeArcs()
{
    // A range end moved from elsewhere (automation, a preset, the generator) changes a knob's
    // arc without moving the knob.
    for (size_t i = 0; i < shownRangeEnds.size(); ++i)
    {
        auto& knob = i < valueKnobs.size() ? valueKnobs[i] : mixKnobs[i - valueKnobs.size()];
        const auto* range = apvts.getParameter (knob.getRangeParameterId());
        const auto rangeEnd = range != nullptr ? range->getValue() : 0.0f;

        if (rangeEnd != shownRangeEnds[i])
        {
            shownRangeEnds[i] = rangeEnd;
            knob.repaint();
        }
    }
}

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
}

//==============================================================================
void QNRivetfallAudioProcessorEditor::refreshPage()
{
    const auto page = currentPage();
    if (page < 1 || page > numPages)
        return;

    for (int k = 0; k < slotsPerPage; ++k)
    {
        const auto slot = (size_t) k;
        const auto parameters = slotParametersFor (page, k);
        auto* value = apvts.getParameter (parameters->valueId);
        auto* mix = apvts.getParameter (parameters->mixId);

        valueKnobAttachments[slot].reset();
        mixKnobAttachments[slot].reset();

        valueKnobs[slot].bindParameters (parameters->valueId, parameters->valueRangeId);
        mixKnobs[slot].bindParameters (parameters->mixId, parameters->mixRangeId);

        if (value != nullptr)
            valueKnobAttachments[slot] = std::make_unique<PolledSliderAttachment> (*value, valueKnobs[slot]);
        if (mix != nullptr)
            mixKnobAttachments[slot] = std::make_unique<PolledSliderAttachment> (*mix, mixKnobs[slot]);

        valueKnobs[slot].setTextValueSuffix (parameters->valueSuffix);
    }

    boundPage = page;
    repaint();
}

//==============================================================================
void QNRivetfallAudioProcessorEditor::hideMainControls()
{
    for (size_t k = 0; k < (size_t) MainPageLayout::numSlots; ++k)
        for (juce::Component* component : std::initializer_list<juce::Component*> {
                 &valueKnobs[k], &mixKnobs[k], &valueKnobLabels[k], &mixKnobLabels[k], &gearButtons[k],
                 &valueHoverAreas[k], &mixHoverAreas[k] })
            component->setVisible (false);

    for (auto* component : std::initializer_list<juce::Component*> { &inputSlider,          &mixSlider,
                                                                     &outputSlider,         &inputValueLabel,
                                                                     &mixValueLabel,        &outputValueLabel,
                                                                     &ioHoverAreas[0],      &ioHoverAreas[1],
                                                                     &ioHoverAreas[2],      &stutterTimeFreeSlider,
                                                                     &stutterTimeBpmSlider, &refreshTimeFreeSlider,
                                                                     &refreshTimeBpmSlider, &stutterSyncButton,
                                                                     &refreshSyncButton,    &stutterTimeFreeLabel,
                                                                     &stutterTimeBpmLabel,  &refreshTimeFreeLabel,
                                                                     &refreshTimeBpmLabel,  &previousPageButton,
                                                                     &nextPageButton,       &aiGenButton,
                                                                     &freezeButton,         &burgerButton,
                                                                     &savePresetButton,     &presetBox,
                                                                     &previousPresetButton, &nextPresetButton })
        component->setVisible (false);

    for (auto& meter : vuMeters)
        if (meter != nullptr)
            meter->setVisible (false);

    if (progressIndicator != nullptr)
        progressIndicator->setVisible (false);

    repaintChangedProgress();
}

void QNRivetfallAudioProcessorEditor::showMainControls()
{
    for (size_t k = 0; k < (size_t) MainPageLayout::numSlots; ++k)
        for (juce::Component* component : std::initializer_list<juce::Component*> {
                 &valueKnobs[k], &mixKnobs[k], &gearButtons[k], &valueHoverAreas[k], &mixHoverAreas[k] })
            component->setVisible (true);

    for (auto* component : std::initializer_list<juce::Component*> {
             &inputSlider, &mixSlider, &outputSlider, &ioHoverAreas[0], &ioHoverAreas[1], &ioHoverAreas[2],
             &stutterSyncButton, &refreshSyncButton, &previousPageButton, &nextPageButton, &aiGenButton, &freezeButton,
             &burgerButton, &savePresetButton, &presetBox, &previousPresetButton, &nextPresetButton })
        component->setVisible (true);

    for (auto& meter : vuMeters)
        if (meter != nullptr)
            meter->setVisible (true);

    if (progressIndicator != nullptr)
        progressIndicator->setVisible (true);

    repaintChangedProgress();
    applySyncRules (true);
}

//==============================================================================
void QNRivetfallAudioProcessorEditor::openModulePopup (int slot)
{
    // The module settings popup is not part of the window yet; until it is, the gear buttons
    // do nothing.
    juce::ignoreUnused (slot);
}

void QNRivetfallAudioProcessorEditor::openAiGenPopup()
{
    // Likewise the description popup.
}
