#pragma once

#include "editor/widgets/HoverTextHost.h"
#include "editor/widgets/HoverableLabel.h"
#include "editor/widgets/ValueText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>
#include <map>

namespace widgettest
{
// Stands in for the editor: a parent component that fills a label from the slider it was
// registered with (value and unit, as the slot knobs read) and shows it.
struct FakeWindow : juce::Component, HoverTextHost
{
    void showHoverText (HoverableLabel* label) override
    {
        ++showCalls;
        if (label == nullptr || label->isVisible())
            return;

        if (const auto found = sliders.find (label); found != sliders.end())
            label->setText (
                formatValueWithUnit ((float) found->second->getValue(), found->second->getTextValueSuffix()),
                juce::dontSendNotification);

        label->setVisible (true);
        label->toFront (false);
    }

    std::map<HoverableLabel*, juce::Slider*> sliders;
    int showCalls = 0;
};

// A mouse event as the framework would deliver it to `target`, at a position in its own
// coordinates.
inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position,
                                    juce::ModifierKeys modifiers = {}, juce::Point<float> downPosition = {},
                                    int clicks = 1, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now,
                             downPosition, now, clicks, dragged);
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys altLeftButton { juce::ModifierKeys::leftButtonModifier |
                                                juce::ModifierKeys::altModifier };
inline const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };

// A transparent image of the given size, or one filled with a colour, to draw into.
inline juce::Image blankImage (int width, int height, juce::Colour fill = juce::Colour (0x00000000))
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (fill);
    return image;
}

// The point at `radius` from `centre` in the framework's angle convention (0 at twelve
// o'clock, clockwise).
inline juce::Point<int> pointAtAngle (juce::Point<float> centre, float radius, float angle)
{
    return { (int) std::floor (centre.x + radius * std::sin (angle)),
             (int) std::floor (centre.y - radius * std::cos (angle)) };
}

inline juce::uint32 argbAt (const juce::Image& image, juce::Point<int> p)
{
    return image.getPixelAt (p.x, p.y).getARGB();
}

// Sum of the alpha of every pixel, in whole pixels.
inline double coverage (const juce::Image& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt (x, y).getFloatAlpha();
    return sum;
}
} // namespace widgettest
