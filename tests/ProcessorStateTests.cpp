#include "processor/ParameterAccess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::setParameter;
using testsupport::wrapState;

std::vector<float> allValues (const QNRivetfallAudioProcessor& processor)
{
    return testsupport::allParameterValues (processor.apvts);
}

// Moves every parameter to a legal value away from its default.
void moveEveryParameter (QNRivetfallAudioProcessor& processor)
{
    for (auto* p : processor.getParameters())
    {
        const auto current = p->getValue();
        p->setValueNotifyingHost (current < 0.5f ? 0.73f : 0.21f);
    }
}

juce::String stateXml (const juce::String& root, const juce::String& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root + ">" + children + "</" + root + ">";
}
} // namespace

TEST (ProcessorState, SavedBlockHasTheBinaryLayout)
{
    QNRivetfallAudioProcessor processor;
    juce::MemoryBlock block;
    processor.getStateInformation (block);

    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)));
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // The preset box's entry rides on the root; everything else is the parameter state.
    EXPECT_EQ (xml->getNumAttributes(), 2);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Default");
    EXPECT_EQ (xml->getStringAttribute ("presetIndex"), "-1");
    testsupport::expectEveryParameterSaved (*xml);
    EXPECT_EQ (xml->getChildByAttribute ("id", "mix")->getDoubleAttribute ("value"), 100.0);
}

TEST (ProcessorState, RoundTripRestoresEveryParameter)
{
    QNRivetfallAudioProcessor original;
    moveEveryParameter (original);

    juce::MemoryBlock block;
    original.getStateInformation (block);

    QNRivetfallAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());

    const auto expected = allValues (original);
    const auto actual = allValues (restored);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (actual[i], expected[i]) << parameterTable()[i].id;

    EXPECT_NE (expected, allValues (QNRivetfallAudioProcessor()));
}

TEST (ProcessorState, RestoreBeforePreparationReachesTheEngine)
{
    QNRivetfallAudioProcessor original;
    setParameter (original.apvts, "delayTime", 700.0f);
    setParameter (original.apvts, "mix", 37.5f);
    juce::MemoryBlock block;
    original.getStateInformation (block);

    QNRivetfallAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (restored.getEngine().delay.time.load(), 700.0f);
    EXPECT_EQ (restored.getMixPercent(), 37.5f);
}

TEST (ProcessorState, MalformedBlocksChangeNothing)
{
    const auto changedMix = "<PARAM id=\"mix\" value=\"25.0\"/>";

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
    };

    auto withLength = [] (juce::MemoryBlock block, juce::uint32 length)
    {
        auto* bytes = static_cast<juce::uint8*> (block.getData());
        bytes[4] = (juce::uint8) (length & 0xff);
        bytes[5] = (juce::uint8) ((length >> 8) & 0xff);
        bytes[6] = (juce::uint8) ((length >> 16) & 0xff);
        bytes[7] = (juce::uint8) ((length >> 24) & 0xff);
        return block;
    };

    const auto valid = wrapState (stateXml ("PARAMETERS", changedMix));

    // A lead byte that announces more bytes than follow, inside an otherwise valid state.
    const auto notUtf8 = [&]
    {
        const std::string text = "<?xml version=\"1.0\"?><PARAMETERS><PARAM id=\"mix\" value=\"25\"/>"
                                 "<PARAM id=\"gateMix\" val\xff\xff\xff\xff/></PARAMETERS>";
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        out.flush();
        return block;
    }();
    wrapState (stateXml ("PARAMETERS", "<PARAM id=\"mix\" value=\"25\"/><PARAM id=\"mix\" val\xff\xff/>"));

    const Case cases[] = {
        { "7 bytes", juce::MemoryBlock (valid.getData(), 7) },
        { "8 bytes", juce::MemoryBlock (valid.getData(), 8) },
        { "another magic", wrapState (stateXml ("PARAMETERS", changedMix), 0x21324357) },
        { "zero length", withLength (valid, 0) },
        { "negative length", withLength (valid, 0x80000010u) },
        { "text that is not XML", wrapState ("this is not xml <<<") },
        { "bytes that are not UTF-8", notUtf8 },
        { "unfinished XML", wrapState ("<PARAMETERS><PARAM id=\"mix\" value=\"25\"") },
        { "another root", wrapState (stateXml ("PRESET", changedMix)) },
        { "non-finite value", wrapState (stateXml ("PARAMETERS", "<PARAM id=\"mix\" value=\"nan\"/>")) },
        { "infinite value", wrapState (stateXml ("PARAMETERS", "<PARAM id=\"mix\" value=\"inf\"/>")) },
        { "negative infinity", wrapState (stateXml ("PARAMETERS", "<PARAM id=\"mix\" value=\"-inf\"/>")) },
        { "text for a value", wrapState (stateXml ("PARAMETERS", "<PARAM id=\"mix\" value=\"loud\"/>")) },
        { "missing value", wrapState (stateXml ("PARAMETERS", "<PARAM id=\"mix\"/>")) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        QNRivetfallAudioProcessor processor;
        setParameter (processor.apvts, "mix", 60.0f);
        const auto before = allValues (processor);

        processor.setStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_EQ (allValues (processor), before);
        EXPECT_EQ (processor.getMixPercent(), 60.0f);
    }

    QNRivetfallAudioProcessor processor;
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (allValues (processor), allValues (QNRivetfallAudioProcessor()));
}

TEST (ProcessorState, NonFiniteValuesAreSkippedAndTheRestKept)
{
    QNRivetfallAudioProcessor processor;
    setParameter (processor.apvts, "gateMix", 40.0f);

    const auto block = wrapState (stateXml ("PARAMETERS", "<PARAM id=\"gateMix\" value=\"NaN\"/>"
                                                          "<PARAM id=\"delayTime\" value=\"900\"/>"
                                                          "<PARAM id=\"output\" value=\"-inf\"/>"));
    processor.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (processor.apvts.getRawParameterValue ("gateMix")->load(), 40.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("delayTime")->load(), 900.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("output")->load(), 0.0f);
    EXPECT_EQ (processor.getEngine().gate.mix.load(), 40.0f);
}

TEST (ProcessorState, AcceptsRootInAnyLetterCaseAndAShortLengthField)
{
    QNRivetfallAudioProcessor processor;
    const auto lower = wrapState (stateXml ("parameters", "<PARAM id=\"mix\" value=\"25\"/>"));
    processor.setStateInformation (lower.getData(), (int) lower.getSize());
    EXPECT_EQ (processor.apvts.getRawParameterValue ("mix")->load(), 25.0f);

    // A length field larger than the block uses the bytes that are there.
    auto longer = wrapState (stateXml ("PARAMETERS", "<PARAM id=\"mix\" value=\"75\"/>"));
    static_cast<juce::uint8*> (longer.getData())[5] = 0x40;
    processor.setStateInformation (longer.getData(), (int) longer.getSize());
    EXPECT_EQ (processor.apvts.getRawParameterValue ("mix")->load(), 75.0f);
}

TEST (ProcessorState, UnknownIdsAreSkipped)
{
    QNRivetfallAudioProcessor processor;
    const auto block =
        wrapState (stateXml ("PARAMETERS", "<PARAM id=\"noSuchThing\" value=\"5\"/><PARAM id=\"mix\" value=\"20\"/>"));
    processor.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (processor.apvts.getRawParameterValue ("mix")->load(), 20.0f);
}

// A state that leaves parameters out (an older build's, or one trimmed by hand) leaves them at
// their current values, and the next saved state still holds every value: a project saved after
// loading it loses nothing.
TEST (ProcessorState, APartialStateKeepsTheRestAndTheNextSaveHoldsEveryValue)
{
    QNRivetfallAudioProcessor processor;
    setParameter (processor.apvts, "delayTime", 700.0f);
    setParameter (processor.apvts, "stutterSync", 0.0f);

    const auto partial = wrapState (stateXml ("parameters", "<PARAM id=\"mix\" value=\"25\"/>"));
    processor.setStateInformation (partial.getData(), (int) partial.getSize());
    EXPECT_EQ (processor.apvts.getRawParameterValue ("mix")->load(), 25.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("delayTime")->load(), 700.0f);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMETERS");
    EXPECT_EQ (xml->getNumChildElements(), 277);
    for (auto* child : xml->getChildIterator())
        EXPECT_TRUE (parseFiniteNumber (child->getStringAttribute ("value")).has_value())
            << child->getStringAttribute ("id");

    QNRivetfallAudioProcessor reopened;
    reopened.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (allValues (reopened), allValues (processor));
}

// A state saved after a restore restores to exactly itself, even when the restore found a
// parameter already at the value an entry snaps to, or an entry repeats an attribute (the first
// counts, as the framework reads it).
TEST (ProcessorState, AStateSavedAfterARestoreRestoresToItself)
{
    QNRivetfallAudioProcessor processor;
    setParameter (processor.apvts, "mix", 25.0f);

    const auto offGrid = wrapState (stateXml ("PARAMETERS", "<PARAM id=\"mix\" value=\"25.004\"/>"
                                                            "<PARAM id=\"stutterSync\" value=\"0.3\"/>"
                                                            "<PARAM id=\"delayTime\" value=\"25\" value=\"0\"/>"));
    processor.setStateInformation (offGrid.getData(), (int) offGrid.getSize());

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    QNRivetfallAudioProcessor reopened;
    reopened.setStateInformation (saved.getData(), (int) saved.getSize());
    juce::MemoryBlock savedAgain;
    reopened.getStateInformation (savedAgain);

    EXPECT_EQ (savedAgain, saved);
    EXPECT_EQ (reopened.apvts.getRawParameterValue ("mix")->load(), 25.0f);
    EXPECT_EQ (reopened.apvts.getRawParameterValue ("stutterSync")->load(), 0.0f);
    EXPECT_EQ (reopened.apvts.getRawParameterValue ("delayTime")->load(), 25.0f);
}

// Numbers a host's project may hold in any spelling: each entry takes the number it reads as,
// limited to its parameter's range.
TEST (ProcessorState, NumbersReadAsTheirValueWithinTheRange)
{
    QNRivetfallAudioProcessor processor;
    const auto block = wrapState (stateXml ("PARAMETERS", "<PARAM id=\"mix\" value=\"11.1e-452599983215332\"/>"
                                                          "<PARAM id=\"input\" value=\"1e39\"/>"
                                                          "<PARAM id=\"output\" value=\"-1e39\"/>"
                                                          "<PARAM id=\"delayTime\" value=\" 480 \"/>"));
    processor.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (processor.apvts.getRawParameterValue ("mix")->load(), 0.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("input")->load(), 24.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("output")->load(), -24.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("delayTime")->load(), 480.0f);
}

// Number text as states, presets and typed values hold it: read whole and finite, in the same
// form whatever the process's locale.
TEST (ProcessorState, NumberTextReadsWholeAndFinite)
{
    const std::vector<std::pair<const char*, std::optional<double>>> cases {
        { "480", 480.0 },        { " -12.5 ", -12.5 },      { "+3", 3.0 },
        { "1e3", 1000.0 },       { "2.5E-1", 0.25 },        { "1e-999", 0.0 },
        { ".5", 0.5 },           { "1e999", std::nullopt }, { "nan", std::nullopt },
        { "inf", std::nullopt }, { "-inf", std::nullopt },  { "12abc", std::nullopt },
        { "1,5", std::nullopt }, { "", std::nullopt },      { "+", std::nullopt },
        { "+-1", std::nullopt },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (parseFiniteNumber (text), expected) << text;
}

namespace
{
using testsupport::heldValue;
using testsupport::logarithmicParameterIds;
using testsupport::valuesThePlainEncodingMisses;
using HeldValue = testsupport::ParameterValue;
} // namespace

// A value in a parameter's own units (a restored state's, a typed one, a generated one) must
// bring the parameter to exactly that value wherever one of its normalised values decodes to it.
TEST (ExactValues, EveryValueALogarithmicParameterHoldsIsReachedFromItsUnits)
{
    QNRivetfallAudioProcessor processor;
    int misses = 0;

    for (const auto& id : logarithmicParameterIds())
    {
        auto& parameter = *processor.apvts.getParameter (id);
        for (std::uint32_t bits = 0; bits <= 0x3f800000u; bits += 2039)
        {
            parameter.setValue (juce::readUnaligned<float> (&bits));
            const auto value = heldValue (parameter);

            parameter.setValue (normalisedValueFor (parameter, value));
            if (heldValue (parameter) != value && ++misses <= 5)
                ADD_FAILURE() << id << ": " << juce::String (value, 13) << " reached as "
                              << juce::String (heldValue (parameter), 13);
        }
    }

    EXPECT_EQ (misses, 0);
    // The sweep meets values that the plain encoding misses, so it shows what it is meant to.
    EXPECT_FALSE (valuesThePlainEncodingMisses().empty());
}

// Through a saved state into another instance: values the plain encoding misses, among them two
// that a host's random session once lost (lopassFreq 140.4953308105469 came back as
// 140.4953155517578, lopassFreqRange 137.1319885253906 as 137.1319732666016).
TEST (ExactValues, StatesRestoreEveryLogarithmicValueExactly)
{
    const std::vector<HeldValue> lostOnce { { "lopassFreq", 140.4953308105469f },
                                            { "lopassFreqRange", 137.1319885253906f } };

    QNRivetfallAudioProcessor saving, restoring;
    auto cases = valuesThePlainEncodingMisses();
    cases.insert (cases.end(), lostOnce.begin(), lostOnce.end());

    for (const auto& [id, value] : cases)
    {
        SCOPED_TRACE (id + " " + juce::String (value, 13));
        auto& parameter = *saving.apvts.getParameter (id);
        parameter.setValueNotifyingHost (normalisedValueFor (parameter, value));
        ASSERT_EQ (heldValue (parameter), value);

        juce::MemoryBlock saved;
        saving.getStateInformation (saved);
        restoring.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (restoring.apvts.getRawParameterValue (id)->load(), value);
        EXPECT_EQ (heldValue (*restoring.apvts.getParameter (id)), value);

        juce::MemoryBlock savedAgain;
        restoring.getStateInformation (savedAgain);
        EXPECT_EQ (savedAgain, saved);
    }

    // Typed as text in a host's own editor of the parameter.
    QNRivetfallAudioProcessor typing;
    for (const auto& [id, value] : cases)
    {
        auto& parameter = *typing.apvts.getParameter (id);
        parameter.setValueNotifyingHost (parameter.getValueForText (juce::String (value, 13)));
        EXPECT_EQ (heldValue (parameter), value) << id << " " << juce::String (value, 13);
    }

    // Written by hand, as a session file holds them.
    QNRivetfallAudioProcessor fromText;
    const auto block =
        wrapState (stateXml ("PARAMETERS", "<PARAM id=\"lopassFreq\" value=\"140.4953308105469\"/>"
                                           "<PARAM id=\"lopassFreqRange\" value=\"137.1319885253906\"/>"));
    fromText.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (fromText.apvts.getRawParameterValue ("lopassFreq")->load(), 140.4953308105469f);
    EXPECT_EQ (fromText.apvts.getRawParameterValue ("lopassFreqRange")->load(), 137.1319885253906f);
}

// An ID listed twice takes its first value, and exactly. The framework's own pass over the entries
// would leave the parameter at the last one's value, and the first value here is one that the
// plain encoding misses: the move onto the exact value after the restore has to take the first
// entry. The parameter state then lists the ID once, so a later change is what the next saved
// state holds (were the later entry kept, the change would go to it and the next restore would
// take the stale first one again).
TEST (ExactValues, AParameterListedTwiceInAStateTakesItsFirstValueExactly)
{
    constexpr auto first = 140.4953308105469f;
    {
        QNRivetfallAudioProcessor probe;
        auto& parameter = *probe.apvts.getParameter ("lopassFreq");
        parameter.setValue (parameter.convertTo0to1 (first));
        ASSERT_NE (heldValue (parameter), first);
    }

    QNRivetfallAudioProcessor processor;
    const auto block = wrapState (stateXml ("PARAMETERS", "<PARAM id=\"lopassFreq\" value=\"140.4953308105469\"/>"
                                                          "<PARAM id=\"lopassFreq\" value=\"1000\"/>"));
    processor.setStateInformation (block.getData(), (int) block.getSize());
    const auto taken = processor.apvts.getRawParameterValue ("lopassFreq")->load();
    EXPECT_EQ (taken, first) << juce::String (taken, 13);
    EXPECT_EQ (heldValue (*processor.apvts.getParameter ("lopassFreq")), first);

    int entries = 0;
    for (const auto& entry : processor.apvts.state)
        entries += entry.getProperty ("id").toString() == "lopassFreq" ? 1 : 0;
    EXPECT_EQ (entries, 1);

    // 500 Hz itself is no value the range can hold; the change is whatever float it landed on.
    ASSERT_TRUE (setParameterInUnits (processor.apvts, "lopassFreq", 500.0f));
    const auto changed = processor.apvts.getRawParameterValue ("lopassFreq")->load();
    ASSERT_NEAR (changed, 500.0f, 0.001f);
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    QNRivetfallAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (restored.apvts.getRawParameterValue ("lopassFreq")->load(), changed);
}
