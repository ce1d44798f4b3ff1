#include "aigen/AiGenPopup.h"
#include "editor/MainControlsHost.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
// Holds worker threads back until the test lets them go.
class Gate
{
public:
    void wait()
    {
        std::unique_lock<std::mutex> lock (mutex);
        opened.wait (lock, [this] { return isOpen; });
    }

    void open()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            isOpen = true;
        }
        opened.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable opened;
    bool isOpen = false;
};

// A popup whose worker waits at a gate before it generates, so a test can act while a
// generation runs, and which counts the workers it starts.
class HeldPopup : public AiGenPopup
{
public:
    HeldPopup (MainControlsHost& window, juce::AudioProcessorValueTreeState& state, Gate& workerGate)
        : AiGenPopup (window, state), gate (workerGate)
    {
    }

    int launches = 0;

protected:
    std::thread launchWorker (std::function<void()> body) override
    {
        ++launches;
        // The gate belongs to the test, which outlives the popup; the popup's own members are
        // gone before the base destructor joins the worker.
        return std::thread (
            [&workerGate = gate, body = std::move (body)]
            {
                workerGate.wait();
                body();
            });
    }

private:
    Gate& gate;
};

// A popup for which no thread can be started.
class FailingStartPopup : public AiGenPopup
{
public:
    using AiGenPopup::AiGenPopup;

    int launches = 0;

protected:
    std::thread launchWorker (std::function<void()>) override
    {
        ++launches;
        throw std::system_error (std::make_error_code (std::errc::resource_unavailable_try_again));
    }
};

// A popup over a table of two rows: "foreign" proposes only a parameter the state does not hold,
// so a generation from it sets nothing; "mixed" proposes the overall mix.
class ForeignTablePopup : public AiGenPopup
{
public:
    ForeignTablePopup (MainControlsHost& window, juce::AudioProcessorValueTreeState& state)
        : AiGenPopup (window, state, table())
    {
    }

private:
    static std::vector<KeywordEntry> table()
    {
        std::vector<KeywordEntry> rows;
        appendKeywordEntry (rows, { "foreign" }, 1.0f, { { "notAParameter", 1, 2, 1 } });
        appendKeywordEntry (rows, { "mixed" }, 1.0f, { { "mix", 10, 20, 1 } });
        return rows;
    }
};

// Stands in for the editor: a window that owns the popup as its last member, so the popup goes
// first when the window is destroyed, sizes it to its whole area and counts the calls that hide
// and show its main controls.
template <typename Popup>
struct FakeEditor : juce::Component, MainControlsHost
{
    template <typename... Extra>
    FakeEditor (juce::AudioProcessorValueTreeState& state, int width, int height, Extra&... extra)
        : popup (std::make_unique<Popup> (*this, state, extra...))
    {
        addChildComponent (*popup);
        setSize (width, height);
    }

    void resized() override
    {
        if (popup != nullptr)
            popup->setBounds (getLocalBounds());
    }

    void hideMainControls() override { ++hideCalls; }
    void showMainControls() override { ++showCalls; }

    int hideCalls = 0;
    int showCalls = 0;
    std::unique_ptr<Popup> popup;
};

// Runs the message loop until the condition holds; false if it never does. The limit only keeps
// a broken build from hanging.
bool pumpUntil (const std::function<bool()>& condition)
{
    const auto limit = juce::Time::getMillisecondCounter() + 20000;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > limit)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

void pumpFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

std::map<juce::String, float> parameterValues (QNRivetfallAudioProcessor& processor)
{
    std::map<juce::String, float> values;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->paramID] = ranged->getValue();
    return values;
}

struct ReportLine
{
    juce::String id;
    float value;
};

// The "id = value" lines of a report that begins with "<count> parameters applied:".
std::vector<ReportLine> reportLines (const juce::String& report)
{
    std::vector<ReportLine> lines;
    for (const auto& line : juce::StringArray::fromLines (report))
        if (line.contains (" = "))
            lines.push_back ({ line.upToFirstOccurrenceOf (" = ", false, false),
                               line.fromFirstOccurrenceOf (" = ", false, false).getFloatValue() });
    return lines;
}

const juce::String placeholder { "Enter your sound description..." };
const juce::String hint { "Please enter a description" };

class AiGenPopupTest : public testing::Test
{
protected:
    template <typename Popup, typename... Extra>
    std::unique_ptr<FakeEditor<Popup>> makeEditor (Extra&... extra)
    {
        return std::make_unique<FakeEditor<Popup>> (processor.apvts, 800, 600, extra...);
    }

    // Every reported parameter now holds the reported value as its range snaps and clamps it.
    void expectReportApplied (const juce::String& report)
    {
        const auto lines = reportLines (report);
        ASSERT_FALSE (lines.empty()) << report;
        EXPECT_TRUE (report.startsWith (juce::String (lines.size()) + " parameters applied:\n")) << report;

        for (const auto& line : lines)
        {
            auto* parameter = processor.apvts.getParameter (line.id);
            ASSERT_NE (parameter, nullptr) << line.id;
            const auto& range = parameter->getNormalisableRange();
            const float expected = range.snapToLegalValue (juce::jlimit (range.start, range.end, line.value));
            EXPECT_NEAR (range.convertFrom0to1 (parameter->getValue()), expected, 1.0e-3f * (range.end - range.start))
                << line.id;
        }
    }

    QNRivetfallAudioProcessor processor;
};
} // namespace

TEST_F (AiGenPopupTest, OpensGeneratesSetsTheParametersAndClosesItself)
{
    auto editor = makeEditor<AiGenPopup>();
    auto& popup = *editor->popup;

    // Made hidden, holding no picture.
    EXPECT_FALSE (popup.isVisible());
    EXPECT_FALSE (popup.holdsBackgroundPicture());

    popup.show();
    EXPECT_TRUE (popup.isVisible());
    EXPECT_EQ (popup.getBounds(), editor->getLocalBounds());
    EXPECT_EQ (editor->hideCalls, 1);
    EXPECT_TRUE (popup.holdsBackgroundPicture());
    EXPECT_TRUE (popup.getBackgroundComponent().isVisible());
    EXPECT_TRUE (popup.getDescriptionEditor().isVisible());
    EXPECT_TRUE (popup.getGenerateButton().isVisible());
    EXPECT_FALSE (popup.getResultLabel().isVisible());
    EXPECT_FALSE (popup.getStatusLabel().isVisible());
    EXPECT_EQ (popup.getDescriptionEditor().getText(), placeholder);
    EXPECT_EQ (popup.getGenerateButton().getButtonText(), "Generate");

    const auto before = parameterValues (processor);
    popup.getDescriptionEditor().setText ("  Fast, glitchy STUTTER!  ");
    popup.getGenerateButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return ! popup.isVisible(); }));

    // Closed by itself after showing the report; the picture is let go.
    EXPECT_EQ (editor->showCalls, 1);
    EXPECT_FALSE (popup.holdsBackgroundPicture());
    EXPECT_FALSE (popup.isGenerationRunning());
    EXPECT_FALSE (popup.isTimerRunning());
    EXPECT_EQ (popup.getStatusLabel().getText(), "Generation complete!");
    EXPECT_TRUE (popup.getGenerateButton().isEnabled());
    EXPECT_EQ (popup.getGenerateButton().getButtonText(), "Generate");

    const auto result = popup.getResultLabel().getText();
    ASSERT_TRUE (result.startsWith ("Applied Settings:\n")) << result;
    expectReportApplied (result.fromFirstOccurrenceOf ("Applied Settings:\n", false, false));
    EXPECT_NE (parameterValues (processor), before);

    // Opening again: the last description stays, the labels are hidden.
    popup.show();
    EXPECT_EQ (editor->hideCalls, 2);
    EXPECT_EQ (popup.getDescriptionEditor().getText(), "  Fast, glitchy STUTTER!  ");
    EXPECT_TRUE (popup.getGenerateButton().isEnabled());
    EXPECT_FALSE (popup.getResultLabel().isVisible());
    EXPECT_FALSE (popup.getStatusLabel().isVisible());

    popup.getCloseButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return ! popup.isVisible(); }));
    EXPECT_EQ (editor->showCalls, 2);
    EXPECT_FALSE (popup.holdsBackgroundPicture());
}

TEST_F (AiGenPopupTest, WithoutADescriptionAsksForOne)
{
    Gate gate;
    auto editor = makeEditor<HeldPopup> (gate);
    auto& popup = *editor->popup;
    popup.show();
    const auto before = parameterValues (processor);

    for (const auto& text : { placeholder, juce::String(), juce::String ("    "), juce::String (" \n\t \r\n "),
                              "  " + placeholder + "\n" })
    {
        SCOPED_TRACE (text.quoted().toStdString());
        popup.getDescriptionEditor().setText (text);
        popup.getGenerateButton().triggerClick();
        pumpFor (30);

        EXPECT_TRUE (popup.getResultLabel().isVisible());
        EXPECT_EQ (popup.getResultLabel().getText(), hint);
        EXPECT_FALSE (popup.getStatusLabel().isVisible());
        EXPECT_EQ (popup.launches, 0);
        EXPECT_FALSE (popup.isGenerationRunning());
        EXPECT_TRUE (popup.getGenerateButton().isEnabled());
        EXPECT_TRUE (popup.isVisible());
    }
    EXPECT_EQ (parameterValues (processor), before);
    gate.open();
}

TEST_F (AiGenPopupTest, ASecondGenerateWhileOneRunsIsIgnored)
{
    Gate gate;
    auto editor = makeEditor<HeldPopup> (gate);
    auto& popup = *editor->popup;
    popup.show();
    popup.getDescriptionEditor().setText ("warm tape");

    // A hint left from an earlier click goes when a generation starts.
    popup.getDescriptionEditor().setText ("");
    popup.generateButtonClicked();
    ASSERT_TRUE (popup.getResultLabel().isVisible());
    popup.getDescriptionEditor().setText ("warm tape");

    popup.generateButtonClicked();
    const auto expectGenerating = [&]
    {
        EXPECT_EQ (popup.launches, 1);
        EXPECT_TRUE (popup.isGenerationRunning());
        EXPECT_FALSE (popup.getGenerateButton().isEnabled());
        EXPECT_EQ (popup.getGenerateButton().getButtonText(), "Generating...");
        EXPECT_TRUE (popup.getStatusLabel().isVisible());
        EXPECT_EQ (popup.getStatusLabel().getText(), "Analyzing your description...");
        EXPECT_FALSE (popup.getResultLabel().isVisible());
    };
    expectGenerating();

    popup.generateButtonClicked();
    pumpFor (250);
    expectGenerating();

    gate.open();
    ASSERT_TRUE (pumpUntil ([&] { return ! popup.isVisible(); }));
    EXPECT_EQ (popup.launches, 1);
    EXPECT_TRUE (popup.getGenerateButton().isEnabled());
    expectReportApplied (popup.getResultLabel().getText().fromFirstOccurrenceOf ("Applied Settings:\n", false, false));
}

TEST_F (AiGenPopupTest, AWorkerThatCannotStartLeavesNothingRunning)
{
    auto editor = makeEditor<FailingStartPopup>();
    auto& popup = *editor->popup;
    popup.show();
    const auto before = parameterValues (processor);
    popup.getDescriptionEditor().setText ("warm tape");

    for (int click = 1; click <= 2; ++click)
    {
        popup.generateButtonClicked();

        // Each click tries again: the first failure did not leave the popup generating.
        EXPECT_EQ (popup.launches, click);
        EXPECT_FALSE (popup.isGenerationRunning());
        EXPECT_FALSE (popup.isTimerRunning());
        EXPECT_TRUE (popup.getGenerateButton().isEnabled());
        EXPECT_EQ (popup.getGenerateButton().getButtonText(), "Generate");
        EXPECT_FALSE (popup.getStatusLabel().isVisible());
        EXPECT_TRUE (popup.getResultLabel().isVisible());
        EXPECT_EQ (popup.getResultLabel().getText(), "The generation could not be started. Please try again.");
    }

    EXPECT_TRUE (popup.isVisible());
    EXPECT_EQ (parameterValues (processor), before);
}

// A generation that changes nothing must not look like one that worked: the popup stays open with
// the reason, the status text (which lies over the Generate button) goes, and the user can close
// it or generate again; a generation that sets parameters then closes it as usual.
TEST_F (AiGenPopupTest, AGenerationThatSetsNothingStaysOpenWithItsReason)
{
    // Generates from the description typed, then checks that the popup stays open with the message.
    const auto expectOpenWith = [&] (auto& editor, const juce::String& message)
    {
        auto& popup = *editor.popup;
        const auto before = parameterValues (processor);
        popup.getGenerateButton().triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return ! popup.isGenerationRunning() && ! popup.isTimerRunning(); }));

        // Long past the close that follows a completion, and several polls of the timer.
        pumpFor (400);
        EXPECT_TRUE (popup.isVisible());
        EXPECT_TRUE (popup.isPopupOpen());
        EXPECT_TRUE (popup.holdsBackgroundPicture());
        EXPECT_EQ (editor.showCalls, 0);
        EXPECT_TRUE (popup.getResultLabel().isVisible());
        EXPECT_EQ (popup.getResultLabel().getText(), message);
        EXPECT_FALSE (popup.getStatusLabel().isVisible());
        EXPECT_TRUE (popup.getGenerateButton().isEnabled());
        EXPECT_EQ (popup.getGenerateButton().getButtonText(), "Generate");
        EXPECT_FALSE (popup.isTimerRunning());
        EXPECT_EQ (parameterValues (processor), before);
    };

    {
        SCOPED_TRACE ("no keyword recognised, then a generation that sets parameters");
        auto editor = makeEditor<AiGenPopup>();
        auto& popup = *editor->popup;
        popup.show();
        popup.getDescriptionEditor().setText ("Qwerty, zxcv!");
        expectOpenWith (*editor, "No keywords recognized. Parameters unchanged.");

        // Generating again takes the message away while it runs, and a generation that sets
        // parameters closes the popup.
        popup.getDescriptionEditor().setText ("warm tape");
        popup.getGenerateButton().triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return popup.isGenerationRunning() || ! popup.isVisible(); }));
        ASSERT_TRUE (pumpUntil ([&] { return ! popup.isVisible(); }));
        EXPECT_EQ (editor->showCalls, 1);
        EXPECT_EQ (popup.getStatusLabel().getText(), "Generation complete!");
        expectReportApplied (
            popup.getResultLabel().getText().fromFirstOccurrenceOf ("Applied Settings:\n", false, false));
    }
    {
        SCOPED_TRACE ("no parameter known, then closed by the user");
        auto editor = makeEditor<ForeignTablePopup>();
        auto& popup = *editor->popup;
        popup.show();
        popup.getDescriptionEditor().setText ("FOREIGN words");
        expectOpenWith (*editor, "No valid parameters found to apply");

        popup.getCloseButton().triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return ! popup.isVisible(); }));
        EXPECT_EQ (editor->showCalls, 1);

        // Opened again, the old message is gone; a row that sets the mix closes it.
        popup.show();
        EXPECT_FALSE (popup.getResultLabel().isVisible());
        popup.getDescriptionEditor().setText ("mixed");
        popup.getGenerateButton().triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return ! popup.isVisible(); }));
        EXPECT_EQ (popup.getResultLabel().getText().upToFirstOccurrenceOf ("mix = ", false, false),
                   "Applied Settings:\n1 parameters applied:\n");
        EXPECT_EQ (editor->showCalls, 2);
    }
    {
        SCOPED_TRACE ("no worker started, then closed by the user");
        auto editor = makeEditor<FailingStartPopup>();
        auto& popup = *editor->popup;
        popup.show();
        popup.getDescriptionEditor().setText ("warm tape");
        expectOpenWith (*editor, "The generation could not be started. Please try again.");
        EXPECT_EQ (popup.launches, 1);

        popup.getCloseButton().triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return ! popup.isVisible(); }));
        EXPECT_EQ (editor->showCalls, 1);
    }
}

TEST_F (AiGenPopupTest, ClosedDuringAGenerationItStillCompletes)
{
    Gate gate;
    auto editor = makeEditor<HeldPopup> (gate);
    auto& popup = *editor->popup;
    popup.show();
    popup.getDescriptionEditor().setText ("dark reverb");
    popup.generateButtonClicked();

    popup.getCloseButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return ! popup.isVisible(); }));
    EXPECT_EQ (editor->showCalls, 1);
    EXPECT_TRUE (popup.isGenerationRunning());

    gate.open();
    ASSERT_TRUE (pumpUntil ([&] { return ! popup.isTimerRunning(); }));
    EXPECT_FALSE (popup.isGenerationRunning());
    EXPECT_EQ (popup.getStatusLabel().getText(), "Generation complete!");
    expectReportApplied (popup.getResultLabel().getText().fromFirstOccurrenceOf ("Applied Settings:\n", false, false));
    // The popup was closed already: its completion leaves the main controls alone.
    EXPECT_EQ (editor->showCalls, 1);
    EXPECT_FALSE (popup.isVisible());
    EXPECT_FALSE (popup.isPopupOpen());
}

// Closed during a generation, then another popup opened over the page: the late completion must
// not bring the main controls back under that popup.
TEST_F (AiGenPopupTest, ALateCompletionDoesNotShowTheMainControlsUnderAnotherPopup)
{
    Gate gate;
    auto editor = makeEditor<HeldPopup> (gate);
    auto& popup = *editor->popup;
    popup.show();
    popup.getDescriptionEditor().setText ("dark reverb");
    popup.generateButtonClicked();
    popup.hide();
    ASSERT_EQ (editor->showCalls, 1);

    // The module popup opens and hides the main controls.
    editor->hideMainControls();
    ASSERT_EQ (editor->hideCalls, 2);

    gate.open();
    ASSERT_TRUE (pumpUntil ([&] { return ! popup.isTimerRunning(); }));
    EXPECT_EQ (editor->showCalls, 1);

    // Hiding a hidden popup, by hand, does nothing either.
    popup.hide();
    EXPECT_EQ (editor->showCalls, 1);

    // Opened again, it closes as before.
    popup.show();
    popup.hide();
    EXPECT_EQ (editor->hideCalls, 3);
    EXPECT_EQ (editor->showCalls, 2);
}

// Destroying the window (popup, editor, then processor) while the worker is inside a generation:
// the popup waits for it, and nothing it left behind runs afterwards. The sanitizer build checks
// that no freed memory is touched.
TEST (AiGenPopupLifetime, DestroyingTheWindowMidGenerationWaitsForTheWorker)
{
    // Holds the worker inside its first parameter change.
    struct StallingListener : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String&, float) override
        {
            if (! entered.exchange (true))
                gate.wait();
            changes.fetch_add (1);
        }

        Gate gate;
        std::atomic<bool> entered { false };
        std::atomic<int> changes { 0 };
    };

    StallingListener listener;
    auto processor = std::make_unique<QNRivetfallAudioProcessor>();
    juce::StringArray ids;
    for (auto* parameter : processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ids.add (ranged->paramID);
    for (const auto& id : ids)
        processor->apvts.addParameterListener (id, &listener);

    auto editor = std::make_unique<FakeEditor<AiGenPopup>> (processor->apvts, 800, 600);
    editor->popup->show();
    editor->popup->getDescriptionEditor().setText ("fast glitchy stutter");
    editor->popup->generateButtonClicked();

    while (! listener.entered.load())
        std::this_thread::yield();

    // Lets the worker go only once the window is being destroyed.
    std::thread opener (
        [&listener]
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            listener.gate.open();
        });
    editor.reset();

    // The destructor returned only after the worker had passed the gate.
    EXPECT_GT (listener.changes.load(), 0);
    opener.join();
    const int changesAtClose = listener.changes.load();

    pumpFor (200);
    EXPECT_EQ (listener.changes.load(), changesAtClose);

    for (const auto& id : ids)
        processor->apvts.removeParameterListener (id, &listener);
    processor.reset();
    pumpFor (50);
}

// A popup destroyed right after a completion, before its delayed close: the close never runs.
TEST_F (AiGenPopupTest, DestroyedBeforeItsDelayedCloseLeavesNothingToRun)
{
    auto editor = makeEditor<AiGenPopup>();
    auto& popup = *editor->popup;
    popup.show();
    popup.getDescriptionEditor().setText ("lo-fi vinyl");
    popup.generateButtonClicked();

    // Drive the poll by hand until the completion has been shown; the close is then pending.
    while (popup.isGenerationRunning())
    {
        popup.timerCallback();
        std::this_thread::yield();
    }
    ASSERT_TRUE (popup.isVisible());
    ASSERT_EQ (popup.getStatusLabel().getText(), "Generation complete!");
    ASSERT_EQ (editor->showCalls, 0);

    editor->popup.reset();
    pumpFor (100);
    EXPECT_EQ (editor->showCalls, 0);
}

namespace
{
struct LayoutCase
{
    int width;
    int height;
    juce::Rectangle<int> closeButton, descriptionEditor, generateButton, resultLabel, statusLabel, picture;
};

// Every design coordinate times min(h / 600, w / 800), truncated; the picture keeps 4 : 3 and is
// centred as the editor centres its design (x0 = (w - round (800 s)) / 2, y0 likewise), and every
// control is moved with it.
const LayoutCase layoutCases[] {
    { 800,
      600,
      { 600, 125, 25, 25 },
      { 175, 180, 450, 150 },
      { 340, 345, 120, 30 },
      { 175, 385, 450, 100 },
      { 250, 350, 300, 30 },
      { 0, 0, 800, 600 } },
    { 400,
      300,
      { 300, 62, 12, 12 },
      { 87, 90, 225, 75 },
      { 170, 172, 60, 15 },
      { 87, 192, 225, 50 },
      { 125, 175, 150, 15 },
      { 0, 0, 400, 300 } },
    // s = 1, x0 = 100.
    { 1000,
      600,
      { 700, 125, 25, 25 },
      { 275, 180, 450, 150 },
      { 440, 345, 120, 30 },
      { 275, 385, 450, 100 },
      { 350, 350, 300, 30 },
      { 100, 0, 800, 600 } },
    // s = 1, y0 = 200.
    { 800,
      1000,
      { 600, 325, 25, 25 },
      { 175, 380, 450, 150 },
      { 340, 545, 120, 30 },
      { 175, 585, 450, 100 },
      { 250, 550, 300, 30 },
      { 0, 200, 800, 600 } },
    // s = 0.5, x0 = (1001 - 400) / 2 = 300: the products truncate before the offset is added.
    { 1001,
      300,
      { 600, 62, 12, 12 },
      { 387, 90, 225, 75 },
      { 470, 172, 60, 15 },
      { 387, 192, 225, 50 },
      { 425, 175, 150, 15 },
      { 300, 0, 400, 300 } },
};
} // namespace

TEST (AiGenPopupLayout, PlacesItsChildrenOnTheScaledDesign)
{
    QNRivetfallAudioProcessor processor;

    for (const auto& c : layoutCases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        FakeEditor<AiGenPopup> editor (processor.apvts, c.width, c.height);
        auto& popup = *editor.popup;
        popup.show();

        EXPECT_EQ (popup.getCloseButton().getBounds(), c.closeButton);
        EXPECT_EQ (popup.getDescriptionEditor().getBounds(), c.descriptionEditor);
        EXPECT_EQ (popup.getGenerateButton().getBounds(), c.generateButton);
        EXPECT_EQ (popup.getResultLabel().getBounds(), c.resultLabel);
        EXPECT_EQ (popup.getStatusLabel().getBounds(), c.statusLabel);
        EXPECT_EQ (popup.getPopupBlocker().getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height));

        // A click on the middle of the close mark, where the picture draws it, reaches the close
        // area.
        const auto scale = juce::jmin (c.width / 800.0f, c.height / 600.0f);
        const auto closeMark =
            juce::Point<float> (c.picture.getX() + 612.5f * scale, c.picture.getY() + 137.5f * scale);
        EXPECT_EQ (popup.getComponentAt (closeMark), &popup.getCloseButton());

        // The picture is a copy at the size it is shown, drawn without scaling.
        EXPECT_EQ (popup.getBackgroundComponent().getBounds(), c.picture);
        EXPECT_EQ (popup.getBackgroundComponent().getImage().getBounds(), c.picture.withZeroOrigin());

        // Blocker, picture, the three controls, then the two labels on top, where they can be
        // seen.
        const juce::Component* bottomToTop[] { &popup.getPopupBlocker(),   &popup.getBackgroundComponent(),
                                               &popup.getCloseButton(),    &popup.getDescriptionEditor(),
                                               &popup.getGenerateButton(), &popup.getResultLabel(),
                                               &popup.getStatusLabel() };
        for (size_t i = 0; i < std::size (bottomToTop); ++i)
            EXPECT_EQ (popup.getIndexOfChildComponent (bottomToTop[i]), static_cast<int> (i));

        popup.hide();
    }
}

TEST (AiGenPopupLayout, FollowsTheWindowWhileOpen)
{
    QNRivetfallAudioProcessor processor;
    FakeEditor<AiGenPopup> editor (processor.apvts, 800, 600);
    auto& popup = *editor.popup;
    popup.show();

    editor.setSize (400, 300);
    EXPECT_EQ (popup.getDescriptionEditor().getBounds(), juce::Rectangle<int> (87, 90, 225, 75));
    EXPECT_EQ (popup.getBackgroundComponent().getImage().getBounds(), juce::Rectangle<int> (0, 0, 400, 300));

    // Closed, it keeps no picture, whatever its size does meanwhile.
    popup.hide();
    editor.setSize (800, 600);
    EXPECT_FALSE (popup.holdsBackgroundPicture());
    EXPECT_FALSE (popup.getBackgroundComponent().getImage().isValid());
}
