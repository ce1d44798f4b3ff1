#include "processor/Parameters.h"

#include "processor/ParameterAccess.h"
#include "processor/SwitchParameter.h"

#include <cmath>

namespace
{
// A float parameter whose value typed as text (a host's generic editor, a console tool) lands on
// exactly that value, as every other value given in units does here, not on the float beside it
// where the range's plain encoding misses it.
class FloatParameter : public juce::AudioParameterFloat
{
public:
    using AudioParameterFloat::AudioParameterFloat;

    float getValueForText (const juce::String& text) const override
    {
        // The framework's own reading of the text, then the value itself (text that reads as no
        // finite number goes on as the framework's parameter would take it).
        const auto typed = text.getFloatValue();
        return std::isfinite (typed) ? normalisedValueFor (*this, typed) : convertTo0to1 (typed);
    }
};

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterInfo& info)
{
    const juce::ParameterID parameterId { info.id, 1 };

    switch (info.kind)
    {
        case ParameterKind::integer:
            return std::make_unique<juce::AudioParameterInt> (parameterId, info.name, static_cast<int> (info.minimum),
                                                              static_cast<int> (info.maximum),
                                                              static_cast<int> (info.defaultValue));
        case ParameterKind::toggle:
            return std::make_unique<SwitchParameter> (parameterId, info.name, info.defaultValue > 0.5f);
        case ParameterKind::choice:
            return std::make_unique<juce::AudioParameterChoice> (parameterId, info.name,
                                                                 juce::StringArray { "Stutter", "Refresh" },
                                                                 static_cast<int> (info.defaultValue));
        case ParameterKind::continuous:
            break;
    }

    const auto range = info.scale == ParameterScale::logarithmic
                           ? makeLogRange (info.minimum, info.maximum)
                           : juce::NormalisableRange<float> (info.minimum, info.maximum, info.step);
    return std::make_unique<FloatParameter> (parameterId, info.name, range, info.defaultValue);
}
} // namespace

juce::NormalisableRange<float> makeLogRange (float start, float end)
{
    const auto k = std::log (end / start);

    juce::NormalisableRange<float> range {
        start, end, [k] (float rangeStart, float, float normalised) { return rangeStart * std::exp (k * normalised); },
        [k] (float rangeStart, float, float value) { return std::log (value / rangeStart) / k; }
    };
    return range;
}

juce::AudioProcessorValueTreeState::ParameterLayout createRivetfallParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
    parameters.reserve (numParameters);

    for (const auto& info : parameterTable())
        parameters.push_back (makeParameter (info));

    return { parameters.begin(), parameters.end() };
}
