#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// Keeps a control and a parameter in step, as the framework's parameter attachments do, except
// for changes made on another thread. The framework's attachment posts a message from the
// thread that changed the parameter, which under host automation is the audio thread: a lock on
// the message queue, a write to the event loop's socket and, whenever the queue has drained, a
// reallocation of it. Here such a change only raises a flag, and the owner's timer passes the
// parameter's value to the control on the message thread (pollParameter). A change made on
// the message thread reaches the control at once, as with the framework's attachment.
class PolledParameterAttachment : private juce::AudioProcessorParameter::Listener
{
public:
    // The callback receives the value in the parameter's own units, on the message thread.
    PolledParameterAttachment (juce::RangedAudioParameter& parameter, std::function<void (float)> onParameterChanged);
    ~PolledParameterAttachment() override;

    // Passes the parameter's current value to the control.
    void sendInitialUpdate();

    // Message thread: passes a change made on another thread since the last call.
    void pollParameter();

    // The control's side, in the parameter's own units; each does nothing when the parameter
    // already holds the value.
    void setValueAsCompleteGesture (float value);
    void beginGesture();
    void setValueAsPartOfGesture (float value);
    void endGesture();

    juce::RangedAudioParameter& getParameter() const noexcept { return parameter; }

private:
    void parameterValueChanged (int parameterIndex, float newNormalisedValue) override;
    void parameterGestureChanged (int, bool) override {}

    juce::RangedAudioParameter& parameter;
    std::function<void (float)> setControlValue;
    std::atomic<bool> changedElsewhere { false };

    JUCE_DECLARE_NON_COPYABLE (PolledParameterAttachment)
};

// A slider bound to a parameter: the slider takes over the parameter's range, steps, texts and
// default (double click), and a drag is one change gesture.
class PolledSliderAttachment : private juce::Slider::Listener
{
public:
    PolledSliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider);
    ~PolledSliderAttachment() override;

    void pollParameter() { attachment.pollParameter(); }

private:
    void setValue (float value);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { attachment.beginGesture(); }
    void sliderDragEnded (juce::Slider*) override { attachment.endGesture(); }

    juce::Slider& slider;
    PolledParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (PolledSliderAttachment)
};

// A toggle button bound to a switch parameter: on at 0.5 and above.
class PolledButtonAttachment : private juce::Button::Listener
{
public:
    PolledButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& button);
    ~PolledButtonAttachment() override;

    void pollParameter() { attachment.pollParameter(); }

private:
    void setValue (float value);
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    PolledParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (PolledButtonAttachment)
};

// A choice box bound to a parameter: its items are spread evenly over the parameter's
// normalised range, item k of n at k / (n - 1), as the framework's attachment does. A choice
// by the user is one change gesture.
class PolledComboBoxAttachment : private juce::ComboBox::Listener
{
public:
    PolledComboBoxAttachment (juce::RangedAudioParameter& parameter, juce::ComboBox& box);
    ~PolledComboBoxAttachment() override;

    void pollParameter() { attachment.pollParameter(); }

private:
    void setValue (float value);
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& box;
    PolledParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (PolledComboBoxAttachment)
};
