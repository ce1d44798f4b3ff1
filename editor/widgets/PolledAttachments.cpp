/*
 * Binds sliders, toggle buttons and combo boxes to parameters so that a change made on another
 * thread never touches a control directly. Such a change only sets an atomic flag, and the owner
 * must call pollParameter regularly on the message thread to pass the value on. Each control
 * wrapper owns a PolledParameterAttachment and gives it a setValue callback. That callback raises
 * ignoreCallbacks, so a value pushed from the parameter is not sent back as a user edit. Each
 * wrapper pushes the current value once before it starts listening to its control.
 */
#include "editor/widgets/PolledAttachments.h"

#include "processor/ParameterAccess.h"

PolledParameterAttachment::PolledParameterAttachment (juce::RangedAudioParameter& parameterToUse,
                                                      std::function<void (float)> onParameterChanged)
    : parameter (parameterToUse), setControlValue (std::move (onParameterChanged))
{
    // The listener is tied to this object's lifetime, so the referenced parameter must outlive the
    // attachment.
    parameter.addListener (this);
}

PolledParameterAttachment::~PolledParameterAttachment()
{
    parameter.removeListener (this);
}

void PolledParameterAttachment::sendInitialUpdate()
{
    // Polls and message-thread changes both end up here, so the direct path also absorbs any
    // pending flag.
    changedElsewhere = false;
    // The parameter stores a 0-to-1 value, and the callback gets it in the parameter's own units:
    // 0.25 on a linear range from -60 to 0 gives -45.
    if (setControlValue != nullptr)
        setControlValue (parameter.convertFrom0to1 (parameter.getValue()));
}

void PolledParameterAttachment::pollParameter()
{
    // The parameter's current value, not the one that raised the flag: a later change may have
    // overtaken it.
    if (changedElsewhere.exchange (false))
        sendInitialUpdate();
}

void PolledParameterAttachment::parameterValueChanged (int, float)
{
    // This is also false when no message manager exists. In either case only an atomic store
    // happens here, and the next poll delivers the value.
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        changedElsewhere = true;
        return;
    }

    // Not the value handed over: another thread may have stored a newer one between this
    // thread's store and this call, and raised the flag that this would otherwise clear. The
    // flag is cleared before the parameter is read, so a change that lands after the read
    // raises it again for the next poll.
    sendInitialUpdate();
}

void PolledParameterAttachment::setValueAsCompleteGesture (float value)
{
    const auto normalised = normalisedValueFor (parameter, value);
    if (holdsValue (parameter, value, normalised))
        return;

    // The begin, set and end calls wrap one discrete change, such as a click or a choice, so the
    // host sees it as a single gesture.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}

void PolledParameterAttachment::beginGesture()
{
    parameter.beginChangeGesture();
}

void PolledParameterAttachment::setValueAsPartOfGesture (float value)
{
    const auto normalised = normalisedValueFor (parameter, value);
    // No gesture is opened here. For a drag, beginGesture and endGesture from the slider's drag
    // callbacks bracket these calls.
    if (! holdsValue (parameter, value, normalised))
        parameter.setValueNotifyingHost (normalised);
}

void PolledParameterAttachment::endGesture()
{
    parameter.endChangeGesture();
}

//==============================================================================
PolledSliderAttachment::PolledSliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& sliderToUse)
    : slider (sliderToUse), attachment (parameter, [this] (float value) { setValue (value); })
{
    // Both lambdas capture the parameter by reference and stay in the slider, so the parameter
    // must outlive the slider's use of them.
    slider.valueFromTextFunction = [&parameter] (const juce::String& text)
    { return (double) parameter.convertFrom0to1 (parameter.getValueForText (text)); };
    slider.textFromValueFunction = [&parameter] (double value)
    { return parameter.getText (parameter.convertTo0to1 ((float) value), 0); };
    // The default is stored as 0 to 1, so it is converted to the slider's units first.
    slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));

    // The slider maps its position through the parameter's own range (skew, steps, and any
    // custom mapping such as a logarithmic one).
    auto range = parameter.getNormalisableRange();
    // Each lambda copies the range, marked mutable, and overwrites the copy's start and end with
    // those the slider passes in. This way the parameter's own mapping still applies if the
    // slider's ends change.
    juce::NormalisableRange<double> sliderRange { (double) range.start, (double) range.end,
                                                  [range] (double start, double end, double normalised) mutable
                                                  {
                                                      range.start = (float) start;
                                                      range.end = (float) end;
                                                      return (double) range.convertFrom0to1 ((float) normalised);
                                                  },
                                                  [range] (double start, double end, double value) mutable
                                                  {
                                                      range.start = (float) start;
                                                      range.end = (float) end;
                                                      return (double) range.convertTo0to1 ((float) value);
                                                  },
                                                  [range] (double start, double end, double value) mutable
                                                  {
                                                      range.start = (float) start;
                                                      range.end = (float) end;
                                                      return (double) range.snapToLegalValue ((float) value);
                                                  } };
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);

    // The value is pushed before the listener is added, so this first set cannot travel back to
    // the parameter.
    attachment.sendInitialUpdate();
    // valueChanged is called directly because setValue does not notify when the value is
    // unchanged, and a subclass may still need to react to the initial value.
    slider.valueChanged();
    slider.addListener (this);
}

PolledSliderAttachment::~PolledSliderAttachment()
{
    slider.removeListener (this);
}

void PolledSliderAttachment::setValue (float value)
{
    // ignoreCallbacks stays true only for the synchronous notification below, so
    // sliderValueChanged does not echo the parameter's value back. The setter restores the old
    // flag on exit.
    const juce::ScopedValueSetter<bool> settingFromParameter (ignoreCallbacks, true);
    slider.setValue (value, juce::sendNotificationSync);
}

void PolledSliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (! ignoreCallbacks)
        attachment.setValueAsPartOfGesture ((float) slider.getValue());
}

//==============================================================================
PolledButtonAttachment::PolledButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& buttonToUse)
    : button (buttonToUse), attachment (parameter, [this] (float value) { setValue (value); })
{
    attachment.sendInitialUpdate();
    button.addListener (this);
}

PolledButtonAttachment::~PolledButtonAttachment()
{
    button.removeListener (this);
}

void PolledButtonAttachment::setValue (float value)
{
    const juce::ScopedValueSetter<bool> settingFromParameter (ignoreCallbacks, true);
    button.setToggleState (value >= 0.5f, juce::sendNotificationSync);
}

void PolledButtonAttachment::buttonClicked (juce::Button*)
{
    // The button's state is sent as exactly 0 or 1 in the parameter's units.
    if (! ignoreCallbacks)
        attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}

//==============================================================================
PolledComboBoxAttachment::PolledComboBoxAttachment (juce::RangedAudioParameter& parameter, juce::ComboBox& boxToUse)
    : box (boxToUse), attachment (parameter, [this] (float value) { setValue (value); })
{
    attachment.sendInitialUpdate();
    box.addListener (this);
}

PolledComboBoxAttachment::~PolledComboBoxAttachment()
{
    box.removeListener (this);
}

void PolledComboBoxAttachment::setValue (float value)
{
    const auto normalised = attachment.getParameter().convertTo0to1 (value);
    // Example: with 4 items and a normalised value of 0.4, 0.4 × 3 = 1.2, which rounds to item
    // index 1.
    const auto index = juce::roundToInt (normalised * (float) (box.getNumItems() - 1));
    if (index == box.getSelectedItemIndex())
        return;

    const juce::ScopedValueSetter<bool> settingFromParameter (ignoreCallbacks, true);
    box.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void PolledComboBoxAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (ignoreCallbacks)
        return;

    const auto numItems = box.getNumItems();
    // This is the inverse of setValue: item 2 of 5 gives 2 / 4 = 0.5. A box with one item or none
    // always maps to 0.
    const auto normalised = numItems > 1 ? (float) box.getSelectedItemIndex() / (float) (numItems - 1) : 0.0f;
    attachment.setValueAsCompleteGesture (attachment.getParameter().convertFrom0to1 (normalised));
}
