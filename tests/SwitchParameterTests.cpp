/*
 * Checks the plug-in's two-state switch parameter, reached through the processor's parameter state
 * or built alone. A set value is forced to exactly 0 or 1, with half-way counting as on, whether
 * or not the host is notified; a non-finite value is ignored. Saved states hold 1.0 or 0.0 and
 * restore exactly, even after a raw set. Texts read and show as the framework's switch does, and
 * listeners hear the snapped value when it is set in units from outside. The helpers save the
 * processor's state and pull one parameter's saved text back out of it.
 */
#include "processor/ParameterAccess.h"
#include "processor/PluginProcessor.h"
#include "processor/SwitchParameter.h"

#include <gtest/gtest.h>

namespace
{
// Collects the ids of toggle parameters in table order; the first test pins this list to exactly
// two switches.
std::vector<juce::String> switchIds()
{
    std::vector<juce::String> ids;
    for (const auto& info : parameterTable())
        if (info.kind == ParameterKind::toggle)
            ids.emplace_back (info.id);
    return ids;
}

juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

juce::String savedText (juce::AudioProcessor& processor, const juce::String& id)
{
    const auto state = stateOf (processor);
    // The state is XML inside the framework's binary wrapper, and the saved value is the value
    // attribute of the child whose id matches, so the id must be present in the state.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    return xml->getChildByAttribute ("id", id)->getStringAttribute ("value");
}

// Hears what the parameter tells its listeners (the host among them).
struct HeardValue : juce::AudioProcessorParameter::Listener
{
    // Keeps the last normalized value sent to listeners; -1 means nothing has been heard yet.
    void parameterValueChanged (int, float newValue) override { heard = newValue; }
    void parameterGestureChanged (int, bool) override {}
    float heard = -1.0f;
};
} // namespace

TEST (SwitchParameter, EverySetLeavesExactlyOffOrOn)
{
    struct Case
    {
        float given;
        float held;
    };

    // A switch is on from half-way up, as the framework's switch reads it.
    const Case cases[] = { { 0.79f, 1.0f },   { 0.4f, 0.0f },    { 0.5f, 1.0f }, { 0.4999f, 0.0f },
                           { 1.0e-7f, 0.0f }, { 0.9999f, 1.0f }, { 0.0f, 0.0f }, { 1.0f, 1.0f } };

    const auto ids = switchIds();
    // Pinning the list means a new toggle fails here until it is added to these checks.
    ASSERT_EQ (ids, (std::vector<juce::String> { "stutterSync", "refreshSync" }));

    for (const auto& id : ids)
    {
        for (const auto notify : { false, true })
        {
            // A fresh processor for each id and each way of setting, so values from one run don't
            // carry into the next.
            QNRivetfallAudioProcessor processor;
            auto* parameter = dynamic_cast<SwitchParameter*> (processor.apvts.getParameter (id));
            ASSERT_NE (parameter, nullptr) << id;

            for (const auto& c : cases)
            {
                SCOPED_TRACE (id + " given " + juce::String (c.given) + (notify ? " with" : " without") +
                              " notification");
                if (notify)
                    parameter->setValueNotifyingHost (c.given);
                else
                    parameter->setValue (c.given);

                // The stored value itself is snapped, not just how it reads: 0.4999 is held as 0
                // and 0.5 as 1.
                EXPECT_EQ (parameter->getValue(), c.held);
                EXPECT_EQ (parameter->get(), c.held == 1.0f);
                if (notify)
                {
                    // Only the notifying route is compared with the raw value held in the
                    // parameter state.
                    EXPECT_EQ (processor.apvts.getRawParameterValue (id)->load(), c.held);
                }
            }
        }
    }
}

TEST (SwitchParameter, ANonFiniteValueLeavesTheSwitchAsItWas)
{
    // It starts on, so any non-finite value that was taken would show as a value other than 1.
    SwitchParameter parameter ({ "s", 1 }, "S", true);
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        parameter.setValue (bad);
        EXPECT_EQ (parameter.getValue(), 1.0f);
    }
}

// What a validator does in any order: a host sets a raw value, then restores a state in which
// the switch is already on (or off). The switch must read what the state says.
TEST (SwitchParameter, ARestoreAfterARawSetReadsWhatTheStateSays)
{
    for (const auto& id : switchIds())
    {
        for (const auto saved : { 0.0f, 1.0f })
        {
            for (const auto raw : { 0.79f, 0.4f, 0.6f, 0.1f })
            {
                SCOPED_TRACE (id + " saved " + juce::String (saved) + ", then set to " + juce::String (raw));
                QNRivetfallAudioProcessor processor;
                auto* parameter = processor.apvts.getParameter (id);
                // The state is saved with the switch off or on, then a raw value from either side
                // of half-way is set before the restore, so the restore must overwrite either.
                parameter->setValueNotifyingHost (saved);
                const auto state = stateOf (processor);

                parameter->setValueNotifyingHost (raw);
                processor.setStateInformation (state.getData(), (int) state.getSize());

                EXPECT_EQ (parameter->getValue(), saved);
                // The state saved after the restore must match the earlier one byte for byte, so a
                // restore leaves the saved form unchanged.
                EXPECT_EQ (stateOf (processor), state);
            }
        }
    }
}

TEST (SwitchParameter, TheSavedStateKeepsItsForm)
{
    QNRivetfallAudioProcessor processor;
    auto* parameter = processor.apvts.getParameter ("stutterSync");

    parameter->setValueNotifyingHost (0.79f);
    // 0.79 saves as the text 1.0 and 0.4 as 0.0: the snapped value, not the raw one.
    EXPECT_EQ (savedText (processor, "stutterSync"), "1.0");
    parameter->setValueNotifyingHost (0.4f);
    EXPECT_EQ (savedText (processor, "stutterSync"), "0.0");
}

TEST (SwitchParameter, ReadsAndShowsTextsAsTheFrameworkSwitchDoes)
{
    SwitchParameter parameter ({ "s", 1 }, "S", false);
    EXPECT_EQ (parameter.getText (0.0f, 8), "Off");
    EXPECT_EQ (parameter.getText (1.0f, 8), "On");
    EXPECT_EQ (parameter.getNumSteps(), 2);
    EXPECT_TRUE (parameter.isBoolean());
    EXPECT_TRUE (parameter.isDiscrete());

    // Words match regardless of case and surrounding spaces, and a nonzero number such as 7 reads
    // as on.
    const std::pair<const char*, float> texts[] = { { "on", 1.0f },  { "Yes", 1.0f }, { " TRUE ", 1.0f },
                                                    { "off", 0.0f }, { "no", 0.0f },  { "false", 0.0f },
                                                    { "1", 1.0f },   { "7", 1.0f },   { "0", 0.0f } };
    for (const auto& [text, value] : texts)
        EXPECT_EQ (parameter.getValueForText (text), value) << text;
}

TEST (SwitchParameter, ValuesFromOutsideTellTheHostTheValueTaken)
{
    QNRivetfallAudioProcessor processor;
    auto* parameter = processor.apvts.getParameter ("refreshSync");
    HeardValue listener;
    parameter->addListener (&listener);

    // 0.3 is given in the switch's own units, and the listener hears 0, the value taken, not 0.3.
    ASSERT_TRUE (setParameterInUnits (processor.apvts, "refreshSync", 0.3f));
    EXPECT_EQ (listener.heard, 0.0f);
    EXPECT_EQ (parameter->getValue(), 0.0f);

    ASSERT_TRUE (setParameterInUnits (processor.apvts, "refreshSync", 0.7f));
    EXPECT_EQ (listener.heard, 1.0f);

    // The listener was declared after the processor and is destroyed first, so it is removed here
    // to leave the parameter no pointer to it.
    parameter->removeListener (&listener);
}
