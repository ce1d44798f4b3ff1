// The test program itself, as a host: it shares its display with other programs.

#include "support/ScreenUser.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

// Another client's window vanishes between being listed and being asked about: the X error that
// follows is noted and the program goes on, as a host's does, instead of ending in Xlib's default
// handler.
TEST (TestProgram, AnXErrorAboutAWindowThatIsGoneIsNotedAndTolerated)
{
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr) << "no display";

    const auto gone = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow (display, gone);
    XSync (display, False);

    const auto before = testsupport::toleratedXErrors();
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    EXPECT_EQ (XQueryTree (display, gone, &root, &parent, &children, &count), 0);
    XSync (display, False);

    EXPECT_EQ (testsupport::toleratedXErrors() - before, 1);
    XCloseDisplay (display);
}
