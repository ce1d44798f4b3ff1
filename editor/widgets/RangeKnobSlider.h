#pragma once

#include "editor/widgets/HoverableSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A slot knob that edits a module setting and its range twin, the value the setting glides to.
// The value goes through the slider (and the attachment the editor makes for it); the knob sets
// the range end itself. While the two are linked, dragging the value drags the range end along;
// Alt-dragging moves only the range end, and a double click sends it back to the setting's
// default. A coloured arc shows a range end that differs from the value: green above, red
// below. Message thread only.
class RangeKnobSlider : public HoverableSlider
{
public:
    // The state must outlive the knob. An empty rangeId gives a knob without a range.
    RangeKnobSlider (HoverTextHost* editor, HoverableLabel* label, juce::AudioProcessorValueTreeState& state,
                     const juce::String& valueId, const juce::String& rangeId);
    ~RangeKnobSlider() override;

    // Binds the knob to another pair of parameters and takes the value over without notifying;
    // the pair counts as linked when its two values are equal. The caller makes a new slider
    // attachment for the value afterwards.
    void bindParameters (const juce::String& valueId, const juce::String& rangeId);

    // Shows the range end on the value label.
    void showValueText();

    juce::AudioProcessorValueTreeState& getParameterState() const noexcept { return parameterState; }
    const juce::String& getValueParameterId() const noexcept { return valueParameterId; }
    const juce::String& getRangeParameterId() const noexcept { return rangeParameterId; }
    bool isLinked() const noexcept { return linked; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    juce::RangedAudioParameter* findValueParameter() const;
    juce::RangedAudioParameter* findRangeParameter() const;
    bool hasRange() const { return findRangeParameter() != nullptr; }
    HoverTextHost* findEditor() const;
    void endRangeGesture();
    void refreshValueLabel (HoverTextHost& editor);

    juce::AudioProcessorValueTreeState& parameterState;
    juce::String valueParameterId;
    juce::String rangeParameterId;
    bool rangeGestureActive = false;
    bool rangeDragActive = false;
    bool linked = true;
    juce::Point<float> lastDragPosition;

    // Where the range drag has taken the range end, normalised and not yet snapped to the
    // parameter's steps, so that slow drags move a stepped setting too.
    float rangeDragValue = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RangeKnobSlider)
};
