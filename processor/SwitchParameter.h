#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// An on/off parameter that holds exactly 0 or 1. The framework's bool parameter keeps the
// normalised value it is given (a host's 0.79 stays 0.79) and a state restore skips a switch
// whose on/off state did not change, so a host would read, show and automate that raw value.
// This one rounds what it is given to the nearer end, as the framework's switch decides on and
// off, so every set and every restore leaves exactly 0 or 1. Texts and steps are the
// framework switch's own.
class SwitchParameter : public juce::RangedAudioParameter
{
public:
    SwitchParameter (const juce::ParameterID& parameterId, const juce::String& parameterName, bool defaultOn);

    bool get() const noexcept { return value.load (std::memory_order_relaxed) >= 0.5f; }

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }
    float getValue() const override;
    // A non-finite value is refused: the switch keeps its state.
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

private:
    const juce::NormalisableRange<float> range { 0.0f, 1.0f, 1.0f };
    std::atomic<float> value;
    const float defaultValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchParameter)
};
