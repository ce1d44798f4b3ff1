#include "support/ScreenUser.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#if JUCE_LINUX
#include <dlfcn.h>
#endif

namespace
{
// The framework looks up the window manager's atoms (WM_PROTOCOLS, WM_STATE, ...) only if the X
// server already knows them, then writes and reads window properties under them without checking
// that it found them. Every desktop's window manager makes them; a bare virtual display has none
// until some client does. An application made with the framework ignores the X errors that
// follow, as this program does too (below), but the windows would still go without their
// properties. Here a connection of the tests' own makes the atoms before the framework connects,
// and stays open: the server forgets its atoms once its last client has left.
void createWindowManagerAtoms()
{
#if JUCE_LINUX
    using InitThreads = int (*)();
    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);

    auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr)
        return;

    const auto initThreads = reinterpret_cast<InitThreads> (dlsym (x11, "XInitThreads"));
    const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
    const auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
    if (initThreads == nullptr || openDisplay == nullptr || internAtom == nullptr)
        return;

    // First, as the framework does: Xlib is used from more than one thread.
    initThreads();

    static void* const display = openDisplay (nullptr);
    if (display == nullptr)
        return;

    // XInternAtom waits for the server's answer, so the atoms exist once it returns.
    for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        internAtom (display, name, 0);
#endif
}
} // namespace

int main (int argc, char** argv)
{
    createWindowManagerAtoms();
    // Many test programs share one display: one may ask about a window another has just closed.
    // (After the line above, whose first call into Xlib must be XInitThreads.)
    testsupport::tolerateXErrors();

    // The parameter state and the hosting code expect a message manager on this thread.
    juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
