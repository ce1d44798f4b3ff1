#include "editor/ManualPage.h"

#if JUCE_LINUX || JUCE_BSD
#include <cerrno>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;
#endif

namespace ManualPage
{
juce::File findFor (const juce::File& pluginBinary)
{
    const auto folder = pluginBinary.getParentDirectory();

    for (const auto& candidate :
         { folder.getSiblingFile ("Resources").getChildFile (fileName), folder.getChildFile (fileName) })
        if (candidate.existsAsFile())
            return candidate;

    return {};
}

juce::URL addressOf (const juce::File& page, const juce::String& anchor)
{
    // On Linux the framework hands the address to a shell inside double quotes, where "$" is
    // still expanded; the file address escapes the other characters that matter there, but not
    // "$". An install folder named with one must not run anything.
    const juce::URL address (juce::URL (page).toString (false).replace ("$", "%24"));
    return anchor.isNotEmpty() ? address.withAnchor (anchor) : address;
}
} // namespace ManualPage

bool ManualOpener::open (const juce::String& anchor) const
{
    const auto page = ManualPage::findFor (pluginBinary);
    if (page == juce::File())
        return false;

    const auto address = ManualPage::addressOf (page, anchor);
    return launch != nullptr ? launch (address) : openInBrowser (address, browsers);
}

bool openInBrowser (const juce::URL& address, const juce::StringArray& browsers)
{
#if JUCE_LINUX || JUCE_BSD
    // The framework's launch forks a shell and never waits for it, so every click leaves a
    // defunct process in the host until the host exits. Here a shell is started and waited for:
    // it starts the browsers in a background job of their own and ends at once, so the wait is
    // short, and the job, orphaned, belongs to the system, which reaps it. The address and the
    // programs reach the shell as arguments ("$@"), so nothing in them is read as shell text.
    if (browsers.isEmpty())
        return false;

    const auto script = juce::String ("url=$1; shift; ( for browser in \"$@\"; do \"$browser\" \"$url\" "
                                      "&& exit 0; done; exit 1 ) </dev/null >/dev/null 2>&1 &");

    std::vector<std::string> arguments { "/bin/sh", "-c", script.toStdString(), "sh",
                                         address.toString (true).toStdString() };
    for (const auto& browser : browsers)
        arguments.push_back (browser.toStdString());

    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    argv.push_back (nullptr);

    // A session of its own, as the framework's launch gives: the browser outlives the host and
    // takes none of its terminal's signals.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init (&attributes) != 0)
        return false;
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSID);

    pid_t shell = 0;
    const auto spawned = posix_spawn (&shell, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy (&attributes);
    if (spawned != 0)
        return false;

    int status = 0;
    while (waitpid (shell, &status, 0) < 0)
        if (errno != EINTR)
            return errno == ECHILD; // a host that reaps every child itself took it first

    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
#else
    juce::ignoreUnused (browsers);
    return address.launchInDefaultBrowser();
#endif
}
