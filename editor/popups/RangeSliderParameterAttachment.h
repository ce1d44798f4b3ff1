#pragma once

#include "editor/popups/PopupRangeSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Binds a PopupRangeSlider to a module setting and its range twin. The slider writes the value
// while it changes and both parameters when a drag ends; a double click sends both to their
// defaults. A drag opens a change gesture on a parameter when it first changes it and closes
// it when the drag ends, so a host records one touch per drag and parameter; a change made
// outside a drag is a touch of its own. Changes of either parameter from anywhere (host, other
// threads) reach the slider after a hop to the message thread, or when the drag that holds it
// ends. With either ID unknown the
// slider stays unbound. Construct, use and destroy on the message thread; destroy before the
// slider.
class RangeSliderParameterAttachment : public juce::AudioProcessorValueTreeState::Listener, private juce::AsyncUpdater
{
public:
    RangeSliderParameterAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& valueId,
                                    const juce::String& rangeId, PopupRangeSlider& slider);
    ~RangeSliderParameterAttachment() override;

    // Parameters → slider, now.
    void updateSliderFromParameters();

    // Parameters → slider, on the message thread's next turn; nothing once the attachment is
    // gone.
    void requestSliderUpdate();

    bool isBound() const noexcept { return valueParameter != nullptr && rangeParameter != nullptr; }

    // Any thread: only posts.
    void parameterChanged (const juce::String& parameterId, float newValue) override;

private:
    void handleAsyncUpdate() override;
    void endDrag();
    void resetToDefaults();

    // Writes a value in the parameter's units, snapped; a value the parameter already holds is
    // not written again, so the repeated reports at a drag's end reach the host once.
    void write (juce::RangedAudioParameter& parameter, bool& gestureOpen, double value);

    juce::AudioProcessorValueTreeState& apvts;
    juce::String valueParameterId;
    juce::String rangeParameterId;
    PopupRangeSlider& slider;
    juce::RangedAudioParameter* valueParameter = nullptr;
    juce::RangedAudioParameter* rangeParameter = nullptr;
    bool isUpdating = false;
    bool dragActive = false;
    bool valueGestureOpen = false;
    bool rangeGestureOpen = false;
    bool updateAfterDrag = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RangeSliderParameterAttachment)
};
