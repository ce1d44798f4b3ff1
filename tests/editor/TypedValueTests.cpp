/*
 * Checks how text typed into a value label becomes a parameter value, and how values are shown
 * with their units. The table tests call parseTypedValue and formatValueWithUnit directly for each
 * unit suffix. The TypedIntoLabel fixture binds a real processor's parameters through a
 * SliderAttachment to a knob or slider and a HoverableLabel inside FakeWindow, then types through
 * the label's editor. The last test opens the full editor, switches pages and types frequencies at
 * full precision. Each typed value needs the label shown first, then its editor opened and closed
 * so the text is committed.
 */
#include "EditorTestSupport.h"
#include "WidgetTestSupport.h"

#include "editor/widgets/HoverableSlider.h"
#include "editor/widgets/RangeKnobSlider.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace
{
// One input string and the number parseTypedValue must return for it, or no value when the text
// must be refused.
struct TypedCase
{
    const char* text;
    std::optional<double> expected; // nothing: refused
};

// The cases that share one unit suffix, which is passed to parseTypedValue alongside each text.
struct UnitCases
{
    const char* suffix;
    std::vector<TypedCase> cases;
};

// Built once, on the first call, as a function-local static. On the dB unit, "-inf" in any letter
// case, with or without the unit, parses to -60.1. Plain "inf", "nan", "-infinity", the
// overflowing "1e999" and empty text are refused. "kHz" scales by 1000 on the Hz unit, and "s" by
// 1000 on the ms unit. With no suffix "-inf" is refused, so only the dB unit has that floor.
const std::vector<UnitCases>& typedValueTable()
{
    static const std::vector<UnitCases> table {
        { " dB",
          { { "-inf", -60.1 },
            { "-INF dB", -60.1 },
            { "  -Inf Db ", -60.1 },
            { "-12.5 dB", -12.5 },
            { "-12.5", -12.5 },
            { "3 db", 3.0 },
            { "inf", std::nullopt },
            { "nan", std::nullopt },
            { "NaN dB", std::nullopt },
            { "-infinity", std::nullopt },
            { "1e999 dB", std::nullopt },
            { "loud", std::nullopt },
            { "", std::nullopt } } },
        { " Hz",
          { { "1.5 kHz", 1500.0 },
            { "1500", 1500.0 },
            { "1500 Hz", 1500.0 },
            { "2.2khz", 2200.0 },
            { "-inf", std::nullopt },
            { "inf Hz", std::nullopt },
            { "nan kHz", std::nullopt } } },
        { " ms",
          { { "0.25 s", 250.0 },
            { "250 ms", 250.0 },
            { "250", 250.0 },
            { "1.5s", 1500.0 },
            { "2 S", 2000.0 },
            { "NaN ms", std::nullopt },
            { "inf s", std::nullopt } } },
        { " s", { { "2.5 s", 2.5 }, { "2.5", 2.5 }, { "500 ms", 500.0 }, { "inf s", std::nullopt } } },
        { " %",
          { { "12 %", 12.0 },
            { "12%", 12.0 },
            { "12", 12.0 },
            { "inf %", std::nullopt },
            { "% 12", std::nullopt },
            { "abc", std::nullopt } } },
        { "",
          { { "8", 8.0 },
            { "  7.5  ", 7.5 },
            { "+3", 3.0 },
            { "-inf", std::nullopt },
            { "-inf dB", std::nullopt },
            { "nan", std::nullopt },
            { "-", std::nullopt } } },
    };
    return table;
}
} // namespace

TEST (TypedValue, ParsesEachUnitAndRefusesWhatIsNotAFiniteNumber)
{
    for (const auto& unit : typedValueTable())
    {
        for (const auto& c : unit.cases)
        {
            // Names the unit and text in any failure, since one test covers every row of the
            // table.
            SCOPED_TRACE (juce::String ("unit '") + unit.suffix + "', text '" + c.text + "'");
            const auto parsed = parseTypedValue (c.text, unit.suffix);

            // ASSERT returns from the test on a mismatch, so the dereference below is never
            // reached when the parser refused text it should have accepted.
            ASSERT_EQ (parsed.has_value(), c.expected.has_value());
            if (c.expected)
            {
                // The tolerance absorbs rounding from unit scaling, such as 2.2 × 1000.
                EXPECT_NEAR (*parsed, *c.expected, 1e-9);
            }
        }
    }
}

TEST (TypedValue, FormatsValuesWithTheirUnits)
{
    struct Case
    {
        float value;
        const char* suffix;
        const char* text;
    };

    // Values are shown with two decimals. A tiny negative such as -0.004 rounds to "0.00" with no
    // minus sign. dB values at -60 or below show as "-inf dB", Hz values from 1000 up switch to
    // kHz, and 1500 ms shows as "1.50 s".
    const Case cases[] {
        { 0.004f, " %", "0.00 %" },      { -0.004f, " dB", "0.00 dB" },  { 100.0f, " %", "100.00 %" },
        { -60.0f, " dB", "-inf dB" },    { -60.1f, " dB", "-inf dB" },   { -59.99f, " dB", "-59.99 dB" },
        { 999.99f, " Hz", "999.99 Hz" }, { 1000.0f, " Hz", "1.00 kHz" }, { 18000.0f, " Hz", "18.00 kHz" },
        { 1500.0f, " ms", "1.50 s" },    { 2.0f, " s", "2.00 s" },       { 8.0f, "", "8.00" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (formatValueWithUnit (c.value, c.suffix), juce::String (c.text)) << c.value << c.suffix;
}

namespace
{
// A value label and its control inside a stand-in window, bound to the real parameters.
class TypedIntoLabel : public ::testing::Test
{
protected:
    // The attachment is released before the knob and the label leave the window.
    void TearDown() override
    {
        attachment.reset();
        window.removeAllChildren();
    }

    // The result is dereferenced unchecked, so the id must name an existing parameter.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.apvts.getParameter (id); }
    // The raw value is in the parameter's own units, not its 0..1 form.
    float valueOf (const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }

    // Makes the label visible, as the mouse over the control does, then types into it.
    void type (const juce::String& text)
    {
        // FakeWindow fills and shows the label only while it is hidden, so callers hide it
        // beforehand when they want the text refreshed from the current value.
        window.showHoverText (&label);
        label.showEditor();
        // This ASSERT returns only from this helper, not from the calling test.
        ASSERT_NE (label.getCurrentTextEditor(), nullptr);
        label.getCurrentTextEditor()->setText (text, false);
        // Passing false keeps the typed text, so the label commits it to its target.
        label.hideEditor (false);
    }

    // Replaces the knob (and its attachment) with one bound to this value and its range twin.
    void makeKnob (const juce::String& valueId, const juce::String& suffix)
    {
        // The old attachment goes before its knob is replaced, so it never refers to a destroyed
        // slider.
        attachment.reset();
        if (knob != nullptr)
            window.removeChildComponent (knob.get());

        // The knob is given the ids of the value and of its "Range" twin, which the tests expect
        // typing to set together.
        knob = std::make_unique<RangeKnobSlider> (&window, &label, processor.apvts, valueId, valueId + "Range");
        knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob->setBounds (10, 10, 42, 42);
        window.addAndMakeVisible (*knob);
        attachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.apvts, valueId, *knob);
        knob->setTextValueSuffix (suffix);
        label.setHoverTarget (&window, knob.get());
        // Registering the knob lets FakeWindow format the label's text from this knob's value and
        // suffix.
        window.sliders[&label] = knob.get();
    }

    QNRivetfallAudioProcessor processor;
    widgettest::FakeWindow window;
    HoverableLabel label;
    std::unique_ptr<RangeKnobSlider> knob;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    // The label is added hidden, so the first showHoverText fills it. Clicking or double-clicking
    // opens the editor, and losing focus keeps the edit.
    void SetUp() override
    {
        window.setBounds (0, 0, 300, 200);
        label.setBounds (10, 60, 84, 20);
        label.setEditable (true, true, false);
        window.addChildComponent (label);
    }
};
} // namespace

TEST_F (TypedIntoLabel, SetsAKnobsValueAndRangeEndToTheSameValue)
{
    struct Case
    {
        const char* id;
        const char* suffix;
        const char* text;
        float expected; // in the parameter's units, after the slider limits it
    };

    // Values outside the range end up at its limit: "-INF dB" parses to -60.1 and lands on -60,
    // and "250" on gateMix lands on 100.
    const Case cases[] {
        { "gateThreshold", " dB", "-INF dB", -60.0f },
        { "gateThreshold", " dB", "-12 dB", -12.0f },
        { "lopassFreq", " Hz", "1.5 kHz", 1500.0f },
        { "delayTime", " ms", "0.25 s", 250.0f },
        { "reverbTail", " s", "2.5 s", 2.5f },
        { "gateMix", " %", "12 %", 12.0f },
        { "bitcrusherBit", "", "8", 8.0f },
        { "gateMix", " %", "250", 100.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " <- " + c.text);
        // The range end starts away from the value, so a typed value visibly moves both.
        parameter (juce::String (c.id) + "Range").setValueNotifyingHost (0.9f);

        makeKnob (c.id, c.suffix);
        type (c.text);

        // The tolerance is relative plus absolute. For 1500 it allows 0.1501, and for 0 it allows
        // 1e-4.
        EXPECT_NEAR (valueOf (c.id), c.expected, std::abs (c.expected) * 1e-4 + 1e-4);
        EXPECT_NEAR (valueOf (juce::String (c.id) + "Range"), c.expected, std::abs (c.expected) * 1e-4 + 1e-4);
        // Hidden again so the next case's showHoverText refills the label from the new knob.
        label.setVisible (false);
    }
}

TEST_F (TypedIntoLabel, RefusesTextThatIsNotAFiniteNumberAndKeepsTheValue)
{
    makeKnob ("gateThreshold", " dB");
    // The value and its range twin start at different values (-20 and -40), so a refusal that
    // moved either one would show.
    parameter ("gateThreshold").setValueNotifyingHost (parameter ("gateThreshold").convertTo0to1 (-20.0f));
    parameter ("gateThresholdRange").setValueNotifyingHost (parameter ("gateThresholdRange").convertTo0to1 (-40.0f));

    // "-inf dBFS" carries a suffix other than dB, and "1e999" overflows.
    for (const auto* text : { "nan", "inf", "-inf dBFS", "NaN dB", "1e999", "loud" })
    {
        SCOPED_TRACE (text);
        // Hiding and then showing the label captures the text formatted from the current,
        // unchanged value.
        label.setVisible (false);
        window.showHoverText (&label);
        const auto shown = label.getText();

        type (text);

        EXPECT_FLOAT_EQ (valueOf ("gateThreshold"), -20.0f);
        EXPECT_FLOAT_EQ (valueOf ("gateThresholdRange"), -40.0f);
        EXPECT_EQ (label.getText(), shown);
    }
}

TEST_F (TypedIntoLabel, RefusesNonFiniteTextOnAnIoSlider)
{
    HoverableSlider slider (&window, &label);
    slider.setBounds (10, 10, 130, 10);
    window.addAndMakeVisible (slider);
    attachment =
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.apvts, "input", slider);
    label.setHoverTarget (&window, &slider);
    // Start the slider at 6, which no refused text may move.
    parameter ("input").setValueNotifyingHost (parameter ("input").convertTo0to1 (6.0f));

    // The I/O sliders carry no unit, so "-inf" is no decibel floor there: it is refused.
    for (const auto* text : { "inf", "-inf", "-inf dB", "nan" })
    {
        type (text);
        EXPECT_FLOAT_EQ (valueOf ("input"), 6.0f) << text;
    }

    // A plain number is still accepted, so the refusals above come from the text and not from
    // typing being ignored.
    type ("-3.5");
    EXPECT_FLOAT_EQ (valueOf ("input"), -3.5f);

    // The slider is local and the window outlives it, so it is detached and removed before the
    // test's scope ends.
    attachment.reset();
    window.removeChildComponent (&slider);
}

// A value typed into a frequency knob's label with every digit it has lands on exactly that
// float, in the knob's parameter and its range twin, also where the range's plain encoding
// would land one step beside it.
TEST (TypedIntoEditor, AFrequencyTypedInFullLandsOnExactlyThatValue)
{
    struct Slot
    {
        const char* id;
        int page;
        int slot;
    };
    // Each frequency parameter, with the editor page that shows it and the index of its knob label
    // on that page.
    const Slot slots[] {
        { "lopassFreq", 2, 0 }, { "hipassFreq", 2, 1 }, { "exciterFreq", 3, 2 }, { "deesserFreq", 7, 0 }
    };

    editortest::OpenEditor open;
    int typed = 0;

    for (const auto& [id, page, slot] : slots)
    {
        open.set ("pageNum", (float) page);
        open.editor->refreshPage();
        auto& label = open.child<HoverableLabel> ("valueKnobLabels" + juce::String (slot));

        // The support list pairs parameter ids with values. Only the values listed for this id are
        // typed here.
        for (const auto& [missedId, value] : testsupport::valuesThePlainEncodingMisses())
        {
            if (missedId != id)
                continue;

            // Thirteen decimal places, enough that the text names exactly that value.
            const auto text = juce::String (value, 13);
            SCOPED_TRACE (juce::String (id) + " <- " + text);
            open.editor->showHoverText (&label);
            label.showEditor();
            ASSERT_NE (label.getCurrentTextEditor(), nullptr);
            label.getCurrentTextEditor()->setText (text, false);
            label.hideEditor (false);

            // Exact equality, not a tolerance: the typed digits must reach this exact value in
            // both parameters.
            EXPECT_EQ (open.get (id), value);
            EXPECT_EQ (open.get (juce::String (id) + "Range"), value);
            ++typed;
        }
    }

    // Fails if none of the listed values matched these ids, so the test cannot pass by typing
    // nothing.
    EXPECT_GT (typed, 0);
}
