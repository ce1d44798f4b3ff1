#include "editor/popups/RangeSliderParameterAttachment.h"

RangeSliderParameterAttachment::RangeSliderParameterAttachment (juce::AudioProcessorValueTreeState& state,
                                                                const juce::String& valueId,
                                                                const juce::String& rangeId, PopupRangeSlider& s)
    : apvts (state), valueParameterId (valueId), rangeParameterId (rangeId), slider (s),
      valueParameter (state.getParameter (valueId)), rangeParameter (state.getParameter (rangeId))
{
    if (! isBound())
        return;

    apvts.addParameterListener (valueParameterId, this);
    apvts.addParameterListener (rangeParameterId, this);
    updateSliderFromParameters();

    slider.onValueChange = [this]
    {
        if (isUpdating)
            return;

        const juce::ScopedValueSetter<bool> updating (isUpdating, true);
        write (*valueParameter, valueGestureOpen, slider.getMinValue());
    };

    slider.onDragStart = [this] { dragActive = true; };

    slider.onDragEnd = [this]
    {
        if (! isUpdating)
        {
            const juce::ScopedValueSetter<bool> updating (isUpdating, true);
            write (*valueParameter, valueGestureOpen, slider.getMinValue());
            write (*rangeParameter, rangeGestureOpen, slider.getRangeValue());
        }

        endDrag();
    };

    slider.onDoubleClick = [this] { resetToDefaults(); };
}

RangeSliderParameterAttachment::~RangeSliderParameterAttachment()
{
    if (! isBound())
        return;

    // Once removed, no callback of this listener is running or will run; the pending update
    // is cancelled by the updater's own destructor.
    apvts.removeParameterListener (valueParameterId, this);
    apvts.removeParameterListener (rangeParameterId, this);

    // The slider may still deliver a queued change of its own: it must not reach this object.
    slider.onValueChange = nullptr;
    slider.onDragStart = nullptr;
    slider.onDragEnd = nullptr;
    slider.onDoubleClick = nullptr;

    // A popup closed in the middle of a drag still closes the host's gestures.
    updateAfterDrag = false;
    endDrag();
}

void RangeSliderParameterAttachment::parameterChanged (const juce::String& parameterId, float)
{
    if (parameterId == valueParameterId || parameterId == rangeParameterId)
        triggerAsyncUpdate();
}

void RangeSliderParameterAttachment::handleAsyncUpdate()
{
    // While a drag holds the slider, the slider is what counts: the range end it carries is
    // written only when the drag ends, so reading it back now would pull the range end to its
    // old value. The drag's end catches up.
    if (dragActive)
    {
        updateAfterDrag = true;
        return;
    }

    updateSliderFromParameters();
}

void RangeSliderParameterAttachment::requestSliderUpdate()
{
    triggerAsyncUpdate();
}

void RangeSliderParameterAttachment::updateSliderFromParameters()
{
    if (! isBound() || isUpdating)
        return;

    const juce::ScopedValueSetter<bool> updating (isUpdating, true);
    const auto value = valueParameter->convertFrom0to1 (valueParameter->getValue());
    const auto rangeEnd = rangeParameter->convertFrom0to1 (rangeParameter->getValue());
    slider.setValueAndRange (value, rangeEnd);
}

void RangeSliderParameterAttachment::write (juce::RangedAudioParameter& parameter, bool& gestureOpen, double value)
{
    const auto& range = parameter.getNormalisableRange();
    const auto normalised = parameter.convertTo0to1 (range.snapToLegalValue (static_cast<float> (value)));

    if (normalised == parameter.getValue())
        return;

    if (! dragActive)
    {
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (normalised);
        parameter.endChangeGesture();
        return;
    }

    if (! gestureOpen)
    {
        parameter.beginChangeGesture();
        gestureOpen = true;
    }

    parameter.setValueNotifyingHost (normalised);
}

void RangeSliderParameterAttachment::endDrag()
{
    dragActive = false;

    if (valueGestureOpen)
        valueParameter->endChangeGesture();
    if (rangeGestureOpen)
        rangeParameter->endChangeGesture();

    valueGestureOpen = false;
    rangeGestureOpen = false;

    if (updateAfterDrag)
    {
        updateAfterDrag = false;
        triggerAsyncUpdate();
    }
}

void RangeSliderParameterAttachment::resetToDefaults()
{
    // Comes after the second release of the double click: a touch of its own per parameter.
    for (auto* parameter : { valueParameter, rangeParameter })
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        parameter->endChangeGesture();
    }
}
