#pragma once

#include "editor/PluginEditor.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace editortest
{
// A prepared processor with its editor open, as a host holds them: the editor goes first.
struct OpenEditor
{
    explicit OpenEditor (int width = 800, int height = 600)
    {
        editor.reset (dynamic_cast<QNRivetfallAudioProcessorEditor*> (harness.processor->createEditorIfNeeded()));
        editor->setSize (width, height);
    }

    // The editor's child with this component ID (its member name, with the index appended for
    // arrays: "valueKnobs1").
    template <typename Type = juce::Component>
    Type& child (const juce::String& id) const
    {
        auto* found = dynamic_cast<Type*> (editor->findChildWithID (id));
        if (found == nullptr)
            throw std::runtime_error (("no child " + id).toStdString());
        return *found;
    }

    void set (const juce::String& id, float value) { harness.set (id, value); }
    float get (const juce::String& id) const { return harness.get (id); }

    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            editor->timerCallback();
    }

    // Processes this many samples of noise at the play head's position.
    void play (int numSamples, float amplitude = 0.5f)
    {
        auto block = testsupport::noise (2, harness.blockSize, amplitude);
        for (int done = 0; done < numSamples; done += harness.blockSize)
            harness.process (block);
    }

    testsupport::ProcessorHarness harness;
    std::unique_ptr<QNRivetfallAudioProcessorEditor> editor;
};

// Counts what a host sees of a parameter's change gestures.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    int begins = 0;
    int ends = 0;
};

// Runs the message loop for a while, so posted messages are delivered.
inline void pumpMessages (int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Runs the message loop until the condition holds; false if it never does. The limit only keeps
// a broken build from hanging.
inline bool pumpUntil (const std::function<bool()>& condition)
{
    const auto limit = juce::Time::getMillisecondCounter() + 10000;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > limit)
            return false;
        pumpMessages (5);
    }
    return true;
}
} // namespace editortest
