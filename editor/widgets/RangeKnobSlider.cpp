#include "editor/widgets/RangeKnobSlider.h"

#include "editor/widgets/HoverableLabel.h"
#include "editor/widgets/ValueText.h"
#include "processor/ParameterAccess.h"

#include <cmath>

namespace
{
// Normalised values closer than this count as equal: the knob is linked and draws no arc.
constexpr float sameValueTolerance = 1.0e-6f;
} // namespace

RangeKnobSlider::RangeKnobSlider (HoverTextHost* editor, HoverableLabel* label,
                                  juce::AudioProcessorValueTreeState& state, const juce::String& valueId,
                                  const juce::String& rangeId)
    : HoverableSlider (editor, label), parameterState (state), valueParameterId (valueId), rangeParameterId (rangeId)
{
}

RangeKnobSlider::~RangeKnobSlider()
{
    // A window closed in the middle of a range drag still closes the host's gesture.
    endRangeGesture();
}

juce::RangedAudioParameter* RangeKnobSlider::findValueParameter() const
{
    return parameterState.getParameter (valueParameterId);
}

juce::RangedAudioParameter* RangeKnobSlider::findRangeParameter() const
{
    if (rangeParameterId.isEmpty())
        return nullptr;

    return parameterState.getParameter (rangeParameterId);
}

HoverTextHost* RangeKnobSlider::findEditor() const
{
    return dynamic_cast<HoverTextHost*> (getParentComponent());
}

void RangeKnobSlider::endRangeGesture()
{
    if (rangeGestureActive)
        if (auto* range = findRangeParameter())
            range->endChangeGesture();

    rangeGestureActive = false;
}

// The editor fills only hidden labels, so the label is hidden for the moment it is refilled.
void RangeKnobSlider::refreshValueLabel (HoverTextHost& editor)
{
    if (valueLabel == nullptr || ! valueLabel->isVisible())
        return;

    valueLabel->setVisible (false);
    editor.showHoverText (valueLabel);
}

void RangeKnobSlider::bindParameters (const juce::String& valueId, const juce::String& rangeId)
{
    // The gesture belongs to the parameter it was opened on.
    endRangeGesture();

    valueParameterId = valueId;
    rangeParameterId = rangeId;

    auto* value = findValueParameter();
    auto* range = findRangeParameter();

    if (value != nullptr && range != nullptr)
    {
        const auto valueNormalised = value->getValue();
        const auto rangeNormalised = range->getValue();
        setValue (value->convertFrom0to1 (valueNormalised), juce::dontSendNotification);
        linked = std::abs (valueNormalised - rangeNormalised) < sameValueTolerance;
    }
    else
    {
        linked = true;
    }

    repaint();
}

void RangeKnobSlider::showValueText()
{
    auto* range = findRangeParameter();
    if (range == nullptr || valueLabel == nullptr)
        return;

    const auto rangeEnd = range->convertFrom0to1 (range->getValue());
    valueLabel->setText (formatValueWithUnit (rangeEnd, getTextValueSuffix()), juce::dontSendNotification);
    valueLabel->setVisible (true);
    valueLabel->toFront (false);
}

void RangeKnobSlider::mouseEnter (const juce::MouseEvent& e)
{
    auto* editor = findEditor();
    if (editor == nullptr || valueLabel == nullptr)
        return;

    if (e.mods.isAltDown() && hasRange())
        showValueText();
    else
        editor->showHoverText (valueLabel);
}

void RangeKnobSlider::mouseDown (const juce::MouseEvent& e)
{
    // Every press starts measuring from where it is, whichever kind of step comes first.
    lastDragPosition = e.position;
    rangeDragActive = e.mods.isAltDown() && hasRange();

    if (rangeDragActive)
    {
        // The slider's own press is skipped, so no value drag begins.
        linked = false;
        if (findEditor() != nullptr)
            showValueText();
        return;
    }

    HoverableSlider::mouseDown (e);
}

void RangeKnobSlider::mouseDrag (const juce::MouseEvent& e)
{
    auto* range = findRangeParameter();
    const auto isRangeStep = (e.mods.isAltDown() || rangeDragActive) && range != nullptr;

    if (isRangeStep)
    {
        if (getHeight() <= 0)
            return;

        // Upward is positive; the knob's full height moves the range end by half its span.
        const auto delta = (lastDragPosition.y - e.position.y) / (float) getHeight();
        lastDragPosition = e.position;

        if (! rangeGestureActive)
        {
            rangeDragValue = range->getValue();
            range->beginChangeGesture();
            rangeGestureActive = true;
        }

        // A range end set by hand stays where it was put until a double click relinks it.
        linked = false;

        rangeDragValue = juce::jlimit (0.0f, 1.0f, rangeDragValue + 0.5f * delta);
        range->setValueNotifyingHost (rangeDragValue);

        if (findEditor() != nullptr && valueLabel != nullptr && valueLabel->isVisible())
            valueLabel->setText (formatValueWithUnit (range->convertFrom0to1 (rangeDragValue), getTextValueSuffix()),
                                 juce::dontSendNotification);

        repaint();
        return;
    }

    lastDragPosition = e.position;

    if (auto* editor = findEditor(); editor != nullptr && valueLabel != nullptr)
        editor->showHoverText (valueLabel);

    if (isEnabled())
        juce::Slider::mouseDrag (e);

    if (linked && range != nullptr)
        range->setValueNotifyingHost (normalisedValueFor (*range, (float) getValue()));
}

void RangeKnobSlider::mouseUp (const juce::MouseEvent& e)
{
    const auto rangeWasMoved = rangeGestureActive;
    endRangeGesture();

    if (! rangeDragActive)
        HoverableSlider::mouseUp (e);

    // After the release the label shows the knob's value again, not the range end.
    if (rangeDragActive || rangeWasMoved)
        if (auto* editor = findEditor())
            refreshValueLabel (*editor);

    rangeDragActive = false;
}

// The slider's own double-click handling is not run: the slider attachment turns on the
// framework's double-click-to-default, which would send the value to its default as well.
void RangeKnobSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    auto* value = findValueParameter();
    auto* range = findRangeParameter();
    if (value == nullptr || range == nullptr)
        return;

    // Back to the setting's default, not to the knob's value; the next value drag relinks.
    range->beginChangeGesture();
    range->setValueNotifyingHost (value->getDefaultValue());
    range->endChangeGesture();

    linked = true;
    repaint();
}

void RangeKnobSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    auto* value = findValueParameter();
    auto* range = findRangeParameter();
    if (value == nullptr || range == nullptr)
        return;

    const auto valueNormalised = value->getValue();
    const auto rangeNormalised = range->getValue();
    if (std::abs (valueNormalised - rangeNormalised) <= sameValueTolerance)
        return;

    const auto radius = (float) juce::jmin (getWidth(), getHeight()) * 0.5f * 0.95f;
    if (radius <= 0.0f)
        return;

    const auto rotary = getRotaryParameters();
    const auto span = rotary.endAngleRadians - rotary.startAngleRadians;
    const auto valueAngle = rotary.startAngleRadians + valueNormalised * span;
    const auto rangeAngle = rotary.startAngleRadians + rangeNormalised * span;
    const juce::Rectangle<float> square ((float) getWidth() * 0.5f - radius, (float) getHeight() * 0.5f - radius,
                                         2.0f * radius, 2.0f * radius);

    // A marker two pixels wide at the rim where the range ends, then the arc over it.
    juce::Path marker;
    marker.addPieSegment (square, rangeAngle - 1.0f / radius, rangeAngle + 1.0f / radius, 0.6f);
    g.setColour (juce::Colour (0xffffffff));
    g.fillPath (marker);

    const auto rangeAbove = rangeNormalised > valueNormalised;
    juce::Path arc;
    arc.addPieSegment (square, juce::jmin (valueAngle, rangeAngle), juce::jmax (valueAngle, rangeAngle), 0.6f);
    g.setColour (juce::Colour (rangeAbove ? 0xff00fe01 : 0xffff0000));
    g.fillPath (arc);
}
