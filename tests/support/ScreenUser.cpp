/*
 * Drives the X display through its test extension: the constructor keeps the default display only
 * when the extension answers, click fakes a left-button press there, and meanBrightness reads an
 * area of the root window back and averages its pixels' perceived brightness. click and
 * meanBrightness use the handle unchecked, so isAvailable must hold first. tolerateXErrors
 * installs a process-wide handler that logs and counts, while XErrorCounter swaps in its own for
 * its lifetime and then puts back the one it replaced.
 */
#include "support/ScreenUser.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdio>

namespace testsupport
{
namespace
{
::Display* asDisplay (void* display)
{
    return static_cast<::Display*> (display);
}
} // namespace

ScreenUser::ScreenUser()
{
    auto* opened = XOpenDisplay (nullptr);
    if (opened == nullptr)
        return;

    int eventBase, errorBase, major, minor;
    // Without the extension the display is closed again and display stays null, so isAvailable
    // reports false.
    if (! XTestQueryExtension (opened, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (opened);
        return;
    }

    display = opened;
}

ScreenUser::~ScreenUser()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void ScreenUser::click (juce::Point<int> screenPosition)
{
    auto* d = asDisplay (display);
    // Screen -1 means the pointer's current screen.
    XTestFakeMotionEvent (d, -1, screenPosition.x, screenPosition.y, CurrentTime);
    XTestFakeButtonEvent (d, Button1, 1, CurrentTime);
    XTestFakeButtonEvent (d, Button1, 0, CurrentTime);
    // Waits until the server has handled the fake events, so the click has landed on return.
    XSync (d, 0);
}

double ScreenUser::meanBrightness (juce::Rectangle<int> screenArea)
{
    auto* d = asDisplay (display);
    auto* image = XGetImage (d, DefaultRootWindow (d), screenArea.getX(), screenArea.getY(),
                             (unsigned) screenArea.getWidth(), (unsigned) screenArea.getHeight(), AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0.0;

    double sum = 0.0;
    for (int y = 0; y < screenArea.getHeight(); ++y)
    {
        for (int x = 0; x < screenArea.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (image, x, y);
            // The shifts take red from bits 16 to 23 and green from 8 to 15: pixel 0x336699 gives
            // red 0x33, green 0x66, blue 0x99.
            sum += juce::Colour ((juce::uint8) ((pixel & image->red_mask) >> 16),
                                 (juce::uint8) ((pixel & image->green_mask) >> 8),
                                 (juce::uint8) (pixel & image->blue_mask))
                       .getPerceivedBrightness();
        }
    }

    XDestroyImage (image);
    return sum / (screenArea.getWidth() * screenArea.getHeight());
}

namespace
{
std::atomic<int> toleratedErrors { 0 };

int noteXError (::Display*, XErrorEvent* event)
{
    ++toleratedErrors;
    // Only what the event holds: a handler may not talk to the server.
    std::fprintf (stderr, "X error %d (request %d.%d, resource 0x%lx) noted and tolerated\n", (int) event->error_code,
                  (int) event->request_code, (int) event->minor_code, (unsigned long) event->resourceid);
    return 0;
}
} // namespace

void tolerateXErrors()
{
    XSetErrorHandler (noteXError);
}

int toleratedXErrors() noexcept
{
    return toleratedErrors.load();
}

std::atomic<int> XErrorCounter::errors { 0 };

XErrorCounter::XErrorCounter()
{
    // The count is static, so each new counter restarts it for every instance alive.
    errors = 0;
    previousHandler = reinterpret_cast<void*> (XSetErrorHandler (
        [] (::Display*, XErrorEvent* event)
        {
            if (event->error_code != BadAtom)
                ++errors;
            return 0;
        }));
}

XErrorCounter::~XErrorCounter()
{
    // Puts back whatever was installed before, such as noteXError after tolerateXErrors.
    XSetErrorHandler (reinterpret_cast<XErrorHandler> (previousHandler));
}
} // namespace testsupport
