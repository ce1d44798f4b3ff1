#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>

namespace testsupport
{
// A user at the X display the tests run on (Xvfb): clicks where a person would, and looks at what
// the screen shows. It reaches windows that belong to no component of this process, such as a
// hosted plug-in's own window embedded in the host's.
class ScreenUser
{
public:
    ScreenUser();
    ~ScreenUser();

    // False when there is no display, or it cannot fake input.
    bool isAvailable() const noexcept { return display != nullptr; }

    // Moves the pointer to a point of the screen and clicks the left button there.
    void click (juce::Point<int> screenPosition);

    // The average brightness, 0 to 1, of the pixels the screen shows in an area.
    double meanBrightness (juce::Rectangle<int> screenArea);

private:
    void* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ScreenUser)
};

// Makes an X error a note on standard error, counted, instead of the end of the process: Xlib's
// default when nothing else handles them, as in a program that is not a framework application.
// A host does the same. On a display shared with other programs an error about their resources
// is a matter of timing (a window listed by the framework is gone by the time it asks about it),
// not a fault of this one. The test program installs it before anything opens the display.
void tolerateXErrors();
int toleratedXErrors() noexcept;

// While alive, X errors are counted here instead (then tolerated again). Errors for a
// missing atom are expected on a display without a window manager and not counted: the
// framework looks the window manager's atoms up without creating them, and uses them all the
// same.
class XErrorCounter
{
public:
    XErrorCounter();
    ~XErrorCounter();

    int count() const noexcept { return errors.load(); }

private:
    static std::atomic<int> errors;
    void* previousHandler;

    JUCE_DECLARE_NON_COPYABLE (XErrorCounter)
};
} // namespace testsupport
