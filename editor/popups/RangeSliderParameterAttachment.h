#pragma once

#include "editor/popups/PopupRangeSlider.h"
#include "editor/widgets/PolledAttachments.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Binds a PopupRangeSlider to a module setting and its range twin. The slider writes the value
// while it changes and both parameters when a drag ends; a double click sends both to their
// defaults. A drag opens a change gesture on a parameter when it first changes it and closes
// it when the drag ends, so a host records one touch per drag and parameter; a change made
// outside a drag is a touch of its own.
//
// A change of either parameter made on the message thread reaches the slider at once; one made
// on another thread (host automation on the audio thread, the description generator) only
// raises a flag there, as the editor's polled attachments do, and reaches the slider at the
// next pollParameters. While a drag holds the slider, both wait for the drag's end. With either
// ID unknown the slider stays unbound. Construct, use and destroy on the message thread;
// destroy before the slider.
class RangeSliderParameterAttachment
{
public:
    RangeSliderParameterAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& valueId,
                                    const juce::String& rangeId, PopupRangeSlider& slider);
    ~RangeSliderParameterAttachment();

    // Parameters → slider, now.
    void updateSliderFromParameters();

    // Message thread: passes changes made on another thread since the last call.
    void pollParameters();

    bool isBound() const noexcept { return valueParameter != nullptr && rangeParameter != nullptr; }

private:
    void parameterChanged();
    void endDrag();
    void resetToDefaults();

    // Writes a value in the parameter's units, snapped; a value the parameter already holds is
    // not written again, so the repeated reports at a drag's end reach the host once.
    void write (juce::RangedAudioParameter& parameter, bool& gestureOpen, double value);

    PopupRangeSlider& slider;
    juce::RangedAudioParameter* valueParameter = nullptr;
    juce::RangedAudioParameter* rangeParameter = nullptr;
    bool isUpdating = false;
    bool dragActive = false;
    bool valueGestureOpen = false;
    bool rangeGestureOpen = false;
    bool updateAfterDrag = false;

    // Made only when both parameters exist; they go first on destruction, so no report reaches
    // the rest of this object while it is taken apart.
    std::unique_ptr<PolledParameterAttachment> valueBinding;
    std::unique_ptr<PolledParameterAttachment> rangeBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RangeSliderParameterAttachment)
};
