#include "editor/popups/FxModulePopup.h"

#include "editor/Artwork.h"
#include "editor/DesignLayout.h"
#include "editor/ModuleNames.h"
#include "editor/PictureScaling.h"
#include "editor/lookandfeel/UiTypeface.h"
#include "editor/popups/PopupParameterSlider.h"
#include "processor/Parameters.h"

#include <array>
#include <initializer_list>

namespace
{
// A row between the follow row and the two gain rows: the parameter's suffix after the module
// prefix, its caption, and the items of a choice box (none for a slider with a range twin).
struct MiddleRow
{
    const char* suffix;
    const char* caption;
    juce::StringArray choices;
};

struct ModuleRows
{
    ModuleId module;
    bool hasFollowRow;
    std::vector<MiddleRow> middleRows;
};

// The seven sidechain envelopes, each under its own name, in index order: every shape can be
// chosen and shows as itself. Classic, Punch, Quick, Short and Shorter keep the shapes 0, 2, 3,
// 5 and 6; Soft names shape 1, whose dip is the shallowest and roundest, and Quicker shape 4,
// the fastest to recover.
const juce::StringArray sidechainShapeNames { "Classic", "Soft", "Punch", "Quick", "Quicker", "Short", "Shorter" };

const juce::StringArray filterSlopeNames { "12 dB/oct", "18 dB/oct", "24 dB/oct", "30 dB/oct", "36 dB/oct" };

// The follow parameters have two choices, offered as two items; the choice box's attachment
// spreads its items over the parameter's choices, so a third item would misplace both. The
// follow box is bound like any other choice row: it shows the follow value as the item at its
// choice index.
const juce::StringArray followNames { "Stutter", "Refresh" };

const std::array<ModuleRows, numModules>& moduleRowTable()
{
    static const std::array<ModuleRows, numModules> table { {
        { ModuleId::gate, true, { { "Attack", "Attack", {} }, { "Release", "Release", {} } } },
        { ModuleId::sidechain, true, { { "Shape", "Shape", sidechainShapeNames } } },
        { ModuleId::fade, true, { { "Curve", "Curve", { "Linear", "Quadratic", "S-Curve" } } } },
        { ModuleId::lopass, true, { { "Q", "Q", {} }, { "Slope", "Slope", filterSlopeNames } } },
        { ModuleId::hipass, true, { { "Q", "Q", {} }, { "Slope", "Slope", filterSlopeNames } } },
        { ModuleId::telephone, true, {} },
        { ModuleId::saturation, true, { { "Warmth", "Warmth", {} } } },
        { ModuleId::distortion, true, { { "Tone", "Tone", {} } } },
        { ModuleId::exciter, false, {} },
        { ModuleId::bitcrusher, false, {} },
        { ModuleId::lofi, false, {} },
        { ModuleId::vinyl, true, {} },
        { ModuleId::vibrato, true, { { "Depth", "Depth", {} } } },
        { ModuleId::tremolo, true, { { "Depth", "Depth", {} } } },
        { ModuleId::tapesim, true, { { "Flutter", "Flutter", {} } } },
        { ModuleId::chorus, true, { { "Rate", "Rate", {} } } },
        { ModuleId::flanger, true, { { "Rate", "Rate", {} }, { "Feedback", "Feedback", {} } } },
        { ModuleId::phaser, true, { { "Rate", "Rate", {} } } },
        { ModuleId::deesser, true, { { "Threshold", "Threshold", {} } } },
        { ModuleId::delay,
          true,
          { { "Feedback", "Feedback", {} },
            { "PingPong", "Ping Pong", { "Off", "On" } },
            { "PingPongDirection", "PP Direction", { "Left", "Right" } } } },
        { ModuleId::reverb, true, { { "PreDelay", "Pre-Delay", {} }, { "Diffuse", "Diffuse", {} } } },
        { ModuleId::spread, true, {} },
        { ModuleId::compressor,
          true,
          { { "Ratio", "Ratio", {} }, { "Attack", "Attack", {} }, { "Release", "Release", {} } } },
        { ModuleId::limiter, true, { { "Release", "Release", {} } } },
    } };

    return table;
}

ControlDescriptor sliderRow (const juce::String& id, const juce::String& caption)
{
    return { id, id + "Range", caption, ControlDescriptor::slider, {} };
}

// The range twins of the filters' Q put 3 at the middle of the track: most of a 0.1 to 18 range
// is resonance few settings use.
bool hasQSkew (const juce::String& rangeId)
{
    return rangeId == ParamIDs::lopassQRange || rangeId == ParamIDs::hipassQRange;
}

void setSliderRangeFromParameter (juce::Slider& slider, const juce::RangedAudioParameter* parameter)
{
    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    slider.setRange (range.start, range.end, range.interval);
}

constexpr auto black = 0xff000000;
constexpr auto white = 0xffffffff;
} // namespace

FxModulePopup::FxModulePopup (MainControlsHost& host, juce::AudioProcessorValueTreeState& state)
    : editor (host), apvts (state)
{
    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeButton.onClick = [this] { close(); };
    closeButton.setAlpha (0.0f);
    addAndMakeVisible (closeButton);

    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (white));
    addAndMakeVisible (titleLabel);

    // The picture itself is decoded only while the popup is open.
    backgroundComponent = std::make_unique<juce::ImageComponent>();
    backgroundComponent->setImagePlacement (juce::RectanglePlacement::centred);
    backgroundComponent->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*backgroundComponent);

    dropdownLookAndFeel = std::make_unique<PopupDropdownLookAndFeel>();
}

FxModulePopup::~FxModulePopup()
{
    clearControls();
}

std::optional<ModuleId> FxModulePopup::getModuleForSlot (int slot) const
{
    if (slot < 0 || slot >= MainPageLayout::numSlots)
        return std::nullopt;

    const auto* page = apvts.getRawParameterValue (ParamIDs::pageNum);
    if (page == nullptr)
        return std::nullopt;

    const auto index = slot + 3 * static_cast<int> (page->load()) - 3;
    if (index < 0 || index >= numModules)
        return std::nullopt;

    return static_cast<ModuleId> (index);
}

std::vector<ControlDescriptor> FxModulePopup::getControlDescriptors (int slot) const
{
    if (const auto module = getModuleForSlot (slot))
        return getControlDescriptors (*module);

    return {};
}

std::vector<ControlDescriptor> FxModulePopup::getControlDescriptors (ModuleId module)
{
    const auto& entry = moduleRowTable()[static_cast<size_t> (indexOf (module))];
    jassert (entry.module == module);

    const juce::String prefix (moduleName (module));
    std::vector<ControlDescriptor> rows;

    if (entry.hasFollowRow)
        rows.push_back ({ prefix + "Follow", {}, "Follow", ControlDescriptor::choiceBox, followNames });

    for (const auto& row : entry.middleRows)
    {
        const auto id = prefix + row.suffix;
        if (row.choices.isEmpty())
            rows.push_back (sliderRow (id, row.caption));
        else
            rows.push_back ({ id, {}, row.caption, ControlDescriptor::choiceBox, row.choices });
    }

    rows.push_back (sliderRow (prefix + "Input", "Input Gain"));
    rows.push_back (sliderRow (prefix + "Output", "Output Gain"));
    return rows;
}

juce::String FxModulePopup::getModuleName (int slot) const
{
    if (const auto module = getModuleForSlot (slot))
        return moduleDisplayName (*module);

    return "UNKNOWN";
}

void FxModulePopup::openForSlot (int slot)
{
    const auto module = getModuleForSlot (slot);
    currentSlot = slot;
    isOpen = true;

    if (popupBlocker == nullptr)
        popupBlocker = std::make_unique<PopupBlocker>();

    addAndMakeVisible (*popupBlocker);
    popupBlocker->setBounds (getLocalBounds());

    // Above the blocker; placed, with the picture for the module's rows, once they are built.
    removeChildComponent (backgroundComponent.get());
    addAndMakeVisible (*backgroundComponent);

    titleLabel.setText (getModuleName (slot), juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (black));
    titleLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));

    removeChildComponent (&titleLabel);
    removeChildComponent (&closeButton);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (closeButton);

    if (module)
    {
        createControls (*module);
        followParameterId = juce::String (moduleName (*module)) + "Follow";
    }
    else
    {
        clearControls();
        followParameterId.clear();
    }

    // Above the picture and the rows.
    closeButton.toFront (false);
    titleLabel.toFront (false);

    editor.hideMainControls();

    setVisible (true);
    toFront (false);
    resized();
    repaint();
}

void FxModulePopup::close()
{
    followParameterId.clear();
    isOpen = false;
    currentSlot = -1;
    clearControls();

    if (popupBlocker != nullptr)
        popupBlocker->setVisible (false);

    backgroundComponent->setVisible (false);
    closeButton.setVisible (false);
    titleLabel.setVisible (false);
    releaseBackground();

    editor.showMainControls();

    setVisible (false);
    repaint();
}

void FxModulePopup::createControls (ModuleId module)
{
    clearControls();
    const auto rows = getControlDescriptors (module);

    for (const auto& row : rows)
    {
        auto caption = std::make_unique<juce::Label>();
        caption->setText (row.label, juce::dontSendNotification);
        caption->setJustificationType (juce::Justification::centred);
        caption->setColour (juce::Label::textColourId, juce::Colour (black));
        addAndMakeVisible (*caption);

        auto valueText = std::make_unique<PopupValueLabel>();
        valueText->setParameterId (row.paramId);
        valueText->setJustificationType (juce::Justification::centred);
        valueText->setParameterState (&apvts);
        addAndMakeVisible (*valueText);

        auto* parameter = apvts.getParameter (row.paramId);
        std::unique_ptr<juce::Component> control;

        if (row.kind == ControlDescriptor::slider && row.rangeParamId.isNotEmpty())
        {
            auto slider = std::make_unique<PopupRangeSlider> ("Range");
            slider->setChangeNotificationOnlyOnRelease (false);
            setSliderRangeFromParameter (*slider, parameter);
            if (hasQSkew (row.rangeParamId))
                slider->setSkewFactorFromMidPoint (3.0);

            rangeAttachments.push_back (
                std::make_unique<RangeSliderParameterAttachment> (apvts, row.paramId, row.rangeParamId, *slider));
            control = std::move (slider);
        }
        else if (row.kind == ControlDescriptor::slider)
        {
            auto slider = std::make_unique<PopupParameterSlider>();
            slider->setChangeNotificationOnlyOnRelease (false);
            setSliderRangeFromParameter (*slider, parameter);
            if (parameter != nullptr)
                sliderAttachments.push_back (std::make_unique<PolledSliderAttachment> (*parameter, *slider));
            control = std::move (slider);
        }
        else if (row.kind == ControlDescriptor::checkbox)
        {
            auto checkbox = std::make_unique<PopupCheckbox>();
            if (parameter != nullptr)
                buttonAttachments.push_back (std::make_unique<PolledButtonAttachment> (*parameter, *checkbox));
            control = std::move (checkbox);
        }
        else
        {
            auto box = std::make_unique<juce::ComboBox>();
            box->addItemList (row.choices, 1);
            box->setColour (juce::ComboBox::backgroundColourId, juce::Colour (white));
            box->setColour (juce::ComboBox::textColourId, juce::Colour (black));
            box->setLookAndFeel (dropdownLookAndFeel.get());
            if (parameter != nullptr)
                comboBoxAttachments.push_back (std::make_unique<PolledComboBoxAttachment> (*parameter, *box));
            control = std::move (box);
        }

        addAndMakeVisible (*control);
        valueText->setControl (control.get());

        labels.push_back (std::move (caption));
        valueLabels.push_back (std::move (valueText));
        controls.push_back (std::move (control));
    }

    for (auto& control : controls)
        control->toFront (false);
    for (auto& caption : labels)
        caption->toFront (false);
    for (auto& valueText : valueLabels)
        valueText->toFront (false);

    placeRows();
}

void FxModulePopup::pollParameters()
{
    for (auto& attachment : rangeAttachments)
        attachment->pollParameters();
    for (auto& attachment : sliderAttachments)
        attachment->pollParameter();
    for (auto& attachment : buttonAttachments)
        attachment->pollParameter();
    for (auto& attachment : comboBoxAttachments)
        attachment->pollParameter();
}

void FxModulePopup::clearControls()
{
    for (auto& control : controls)
        removeChildComponent (control.get());
    for (auto& caption : labels)
        removeChildComponent (caption.get());
    for (auto& valueText : valueLabels)
        removeChildComponent (valueText.get());

    // Attachments go before the controls they bind; the value texts before the controls they
    // read.
    sliderAttachments.clear();
    buttonAttachments.clear();
    comboBoxAttachments.clear();
    rangeAttachments.clear();
    valueLabels.clear();

    for (auto& control : controls)
        if (auto* box = dynamic_cast<juce::ComboBox*> (control.get()))
            box->setLookAndFeel (nullptr);

    controls.clear();
    labels.clear();
    repaint();
}

juce::Label* FxModulePopup::getRowCaption (int row) const noexcept
{
    return juce::isPositiveAndBelow (row, labels.size()) ? labels[static_cast<size_t> (row)].get() : nullptr;
}

juce::Component* FxModulePopup::getRowControl (int row) const noexcept
{
    return juce::isPositiveAndBelow (row, controls.size()) ? controls[static_cast<size_t> (row)].get() : nullptr;
}

PopupValueLabel* FxModulePopup::getRowValueLabel (int row) const noexcept
{
    return juce::isPositiveAndBelow (row, valueLabels.size()) ? valueLabels[static_cast<size_t> (row)].get() : nullptr;
}

void FxModulePopup::paint (juce::Graphics&) {}

void FxModulePopup::resized()
{
    const auto scale = popupScale (getWidth(), getHeight());
    dropdownLookAndFeel->scale = scale;

    const juce::Font rowFont (14.0f * scale);
    for (auto& caption : labels)
        caption->setFont (rowFont);
    for (auto& valueText : valueLabels)
        valueText->setFont (rowFont);

    // In a window that is not 4 : 3 the picture lies centred; the title and the close area go
    // with it, so the close area stays on the close mark.
    const auto picture = pictureArea();
    closeButton.setBounds (placeOnPopup (ModulePopupLayout::closeButton, scale).translated (picture.x, picture.y));
    titleLabel.setBounds (placeOnPopup (ModulePopupLayout::titleLabel, scale).translated (picture.x, picture.y));
    titleLabel.setFont (juce::Font (getUiTypeface()).withHeight (25.0f * scale).withExtraKerningFactor (0.12f * scale));

    placeBackground();

    if (popupBlocker != nullptr)
        popupBlocker->setBounds (getLocalBounds());

    if (isOpen && currentSlot >= 0)
        placeRows();
}

EditorArea FxModulePopup::pictureArea() const noexcept
{
    return EditorArea::forWindow (getWidth(), getHeight());
}

void FxModulePopup::placeRows()
{
    // The row block is centred across the window already; a window taller than 4 : 3 moves it
    // down with the picture.
    const auto metrics = ModulePopupLayout::Metrics::forSize (getWidth(), getHeight());
    const auto drop = pictureArea().y;

    for (size_t i = 0; i < labels.size(); ++i)
    {
        const auto row = metrics.row (static_cast<int> (i));
        labels[i]->setBounds (row.caption.translated (0, drop));

        if (i < controls.size())
            controls[i]->setBounds (row.control.translated (0, drop));

        if (i < valueLabels.size())
            valueLabels[i]->setBounds (row.value.translated (0, drop));
    }
}

// The picture is shown through a copy scaled once to the size it takes in the window (aspect
// kept, centred), drawn unscaled: resampling the full picture on every repaint would cost a
// pass over 7.7 million pixels and break its thin lines. It is decoded once the open popup
// has an area to show it in, in the version that frames as many rows as the module has.
void FxModulePopup::placeBackground()
{
    if (isOpen && ! getLocalBounds().isEmpty() && (! backgroundImage.isValid() || backgroundRows != getNumRows()))
    {
        // The old picture goes first, so two are never held at once.
        releaseBackground();
        backgroundImage = decodeModulePopupBackground (getNumRows());
        backgroundRows = getNumRows();
    }

    if (! backgroundImage.isValid() || getLocalBounds().isEmpty())
    {
        backgroundComponent->setBounds (getLocalBounds());
        return;
    }

    const auto picture = pictureArea();
    const auto width = juce::jmax (1, picture.width);
    const auto height = juce::jmax (1, picture.height);

    if (scaledBackground.getWidth() != width || scaledBackground.getHeight() != height)
    {
        scaledBackground = scalePictureDown (backgroundImage, width, height);
        backgroundComponent->setImage (scaledBackground);
    }

    backgroundComponent->setBounds (picture.x, picture.y, width, height);
}

void FxModulePopup::releaseBackground()
{
    backgroundComponent->setImage ({});
    scaledBackground = {};
    backgroundImage = {};
}
