// The editor's running cost: one 30 ms timer tick and the repaint it causes, rendered by the
// framework's software renderer (what draws the window on Linux) into an image, with audio
// running between ticks so the meters and progress bars move.
//
// The window sits on a stand-in for the platform's window: it collects the areas the
// components ask to have repainted and renders them the way the platform's repaint manager
// does (the invalid region cleared, then painted under a clip to it), minus the copy to the
// screen. Needs a display for the desktop (xvfb-run).

#include "EditorBench.h"
#include "BenchSupport.h"

#include "editor/PluginEditor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// A window that renders what was asked to be repainted into an image when told to.
class RenderingPeer : public juce::ComponentPeer
{
public:
    using juce::ComponentPeer::globalToLocal;
    using juce::ComponentPeer::localToGlobal;

    explicit RenderingPeer (juce::Component& c) : juce::ComponentPeer (c, 0) {}

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }

    void repaint (const juce::Rectangle<int>& area) override
    {
        invalid.add (area.getIntersection (bounds.withZeroOrigin()));
    }

    void performAnyPendingRepaintsNow() override
    {
        if (invalid.isEmpty())
            return;

        if (image.getWidth() != bounds.getWidth() || image.getHeight() != bounds.getHeight())
            image = juce::Image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);

        for (const auto& area : invalid)
            image.clear (area);

        juce::LowLevelGraphicsSoftwareRenderer context (image, {}, invalid);
        handlePaint (context);
        for (const auto& area : invalid)
            paintedPixels += area.getWidth() * (juce::int64) area.getHeight();
        invalid.clear();
    }

    juce::int64 paintedPixels = 0;

private:
    juce::Rectangle<int> bounds;
    juce::RectangleList<int> invalid;
    juce::Image image;
};

// The top-level component that owns the stand-in window and holds the editor.
class TopLevelWindow : public juce::Component
{
public:
    juce::ComponentPeer* createNewPeer (int, void*) override { return new RenderingPeer (*this); }
};

// Arguments: window width and height, and 1 to repaint the whole window on every tick (what a
// page turn or a popup over the window costs) instead of only what changed.
void editorTick (benchmark::State& state)
{
    const auto width = (int) state.range (0);
    const auto height = (int) state.range (1);
    const auto repaintAll = state.range (2) != 0;

    QNRivetfallAudioProcessor processor;
    PlayingHead head;
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    // Short slices and cycles, so both bars sweep several times a second.
    for (const auto& [id, value] : { std::pair { "stutterTimeBpm", 10.0f }, std::pair { "refreshTimeBpm", 13.0f } })
        if (auto* parameter = processor.apvts.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));

    juce::AudioBuffer<float> input (2, blockSize), block (2, blockSize);
    juce::Random random (3);
    juce::MidiBuffer midi;
    int blockCount = 0;
    const auto playThirtyMilliseconds = [&]
    {
        for (int b = 0; b < 3; ++b, ++blockCount)
        {
            // A level that rises and falls over a second or so, so the meters move.
            const auto level = 0.05f + 0.6f * std::abs (std::sin ((float) blockCount * 0.11f));
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (ch, i, level * (2.0f * random.nextFloat() - 1.0f));
            processor.processBlock (block, midi);
            head.position += blockSize;
        }
    };

    TopLevelWindow desktop;
    auto editor = std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditorIfNeeded());
    auto& window = dynamic_cast<QNRivetfallAudioProcessorEditor&> (*editor);
    desktop.setSize (width, height);
    desktop.addAndMakeVisible (window);
    window.setBounds (0, 0, width, height);
    desktop.addToDesktop (0);
    desktop.setVisible (true);
    auto& peer = dynamic_cast<RenderingPeer&> (*desktop.getPeer());

    std::vector<VUMeter*> meters;
    for (int i = 0; i < 4; ++i)
        if (auto* meter = dynamic_cast<VUMeter*> (window.findChildWithID ("vuMeters" + juce::String (i))))
            meters.push_back (meter);

    // Opening the window: the first full paint decodes and prepares the skin.
    playThirtyMilliseconds();
    window.timerCallback();
    peer.performAnyPendingRepaintsNow();
    peer.paintedPixels = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        playThirtyMilliseconds();
        state.ResumeTiming();

        window.timerCallback();
        for (auto* meter : meters)
            meter->timerCallback();
        if (repaintAll)
            window.repaint();
        peer.performAnyPendingRepaintsNow();
    }

    state.counters["painted_px"] = benchmark::Counter ((double) peer.paintedPixels, benchmark::Counter::kAvgIterations);
    state.SetLabel ((juce::String (width) + " x " + juce::String (height) +
                     (repaintAll ? ", one tick, whole window repainted" : ", one tick and its repaint"))
                        .toStdString());

    desktop.removeFromDesktop();
    desktop.removeChildComponent (&window);
    editor.reset();
}
} // namespace

void registerEditorBenchmarks()
{
    benchmark::RegisterBenchmark ("Editor/tick", editorTick)
        ->Args ({ 800, 600, 0 })
        ->Args ({ 1600, 1200, 0 })
        ->Args ({ 1600, 1200, 1 })
        ->Unit (benchmark::kMillisecond)
        ->MinTime (2.0);
}
