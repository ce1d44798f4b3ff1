#include "editor/popups/RangeSliderParameterAttachment.h"

#include "processor/ParameterAccess.h"

RangeSliderParameterAttachment::RangeSliderParameterAttachment (juce::AudioProcessorValueTreeState& state,
                                                                const juce::String& valueId,
                                                                const juce::String& rangeId, PopupRangeSlider& s)
    : slider (s), valueParameter (state.getParameter (valueId)), rangeParameter (state.getParameter (rangeId))
{
    if (! isBound())
        return;

    // Registered before the first reading: a change made elsewhere in between is either read
    // here or flagged for the next poll.
    valueBinding =
        std::make_unique<PolledParameterAttachment> (*valueParameter, [this] (float) { parameterChanged(); });
    rangeBinding =
        std::make_unique<PolledParameterAttachment> (*rangeParameter, [this] (float) { parameterChanged(); });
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

    // Once unregistered, no report of either parameter reaches this object.
    valueBinding.reset();
    rangeBinding.reset();

    // The slider may still deliver a queued change of its own: it must not reach this object.
    slider.onValueChange = nullptr;
    slider.onDragStart = nullptr;
    slider.onDragEnd = nullptr;
    slider.onDoubleClick = nullptr;

    // A popup closed in the middle of a drag still closes the host's gestures.
    updateAfterDrag = false;
    endDrag();
}

void RangeSliderParameterAttachment::pollParameters()
{
    if (valueBinding != nullptr)
        valueBinding->pollParameter();
    if (rangeBinding != nullptr)
        rangeBinding->pollParameter();
}

void RangeSliderParameterAttachment::parameterChanged()
{
    // Our own write coming back.
    if (isUpdating)
        return;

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
    const auto normalised = normalisedValueFor (parameter, static_cast<float> (value));

    if (holdsValue (parameter, static_cast<float> (value), normalised))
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
        updateSliderFromParameters();
    }
}

void RangeSliderParameterAttachment::resetToDefaults()
{
    // The double click comes in the middle of its second press, which the slider takes for the
    // start of a drag and which has moved the value thumb to the pointer. The reset ends that
    // drag here, closing whatever gesture it opened, and shows the defaults on the slider, so
    // the release writes back what the parameters hold already: nothing.
    if (dragActive)
    {
        updateAfterDrag = false;
        endDrag();
    }

    // A touch of its own per parameter.
    for (auto* parameter : { valueParameter, rangeParameter })
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        parameter->endChangeGesture();
    }

    updateSliderFromParameters();
}
