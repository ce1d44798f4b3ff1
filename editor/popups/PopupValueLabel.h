#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The value text right of a module popup row's control. It polls its control every 33 ms and
// sets its text only when the text changed, so idle rows cause no repaint. A range slider shows
// its range end while Alt is held and its value otherwise; another slider its value; a switch
// "On" or "Off"; a choice box nothing (the box shows its item). Message thread only.
class PopupValueLabel : public juce::Label, private juce::Timer
{
public:
    PopupValueLabel();
    ~PopupValueLabel() override;

    // The control is not owned and must outlive the label, or be unset first.
    void setControl (juce::Component* newControl) noexcept { control = newControl; }
    void setParameterId (const juce::String& id) { parameterId = id; }
    void setParameterState (juce::AudioProcessorValueTreeState* state) noexcept { parameterState = state; }

    // Control → text, now. Nothing while the control or the parameter state is unset.
    void updateText();

    // A value as its row shows it: two decimals ("0.00" below a magnitude of 0.005) with the
    // unit the parameter ID implies.
    static juce::String formatParameterValue (double value, const juce::String& parameterId);

private:
    void timerCallback() override;

    juce::Component* control = nullptr;
    juce::String parameterId;
    juce::AudioProcessorValueTreeState* parameterState = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupValueLabel)
};
