#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <optional>

// The user manual: one HTML page shipped with the plug-in, inside the VST3 bundle's
// Contents/Resources folder and beside the Standalone app. The burger menu's "Manual" opens it
// in the default browser, "Help" at its troubleshooting section.
namespace ManualPage
{
constexpr const char* fileName = "Rivetfall-Manual.html";
constexpr const char* troubleshootingAnchor = "troubleshooting";

// Where the page belongs for the plug-in binary at this path, in the order looked at: in the
// Resources folder beside the folder that holds the binary (a VST3 bundle's
// Contents/<architecture>/ folder, or an app bundle's Contents/MacOS/), then beside the binary.
std::array<juce::File, 2> placesFor (const juce::File& pluginBinary);

// The first of those places that holds the page; none when neither does.
juce::File findFor (const juce::File& pluginBinary);

// The page's address, at an anchor when one is given.
juce::URL addressOf (const juce::File& page, const juce::String& anchor = {});
} // namespace ManualPage

// What became of one start of the browser. The programs are tried one after another outside the
// host, so whether one of them showed the address is known only once one has succeeded or all
// have failed, which for a launcher that waits for the browser it started is when that browser
// closes. poll() tells without waiting. Letting go of a launch stops watching it; the programs
// go on.
class BrowserLaunch
{
public:
    enum class Outcome
    {
        running,
        opened, // a program succeeded
        failed  // nothing could be started, or every program failed
    };

    // A launch whose outcome is known already.
    static BrowserLaunch finished (Outcome outcome);

    // Watches the read end of a report pipe (taken over): one byte on it says that every
    // program failed, its end without a byte that one succeeded.
    static BrowserLaunch watching (int reportReadEnd);

    BrowserLaunch (BrowserLaunch&& other) noexcept;
    BrowserLaunch& operator= (BrowserLaunch&& other) noexcept;
    ~BrowserLaunch();

    // Once it is not running any more it stays what it became.
    Outcome poll();

private:
    BrowserLaunch (Outcome known, int reportReadEnd) noexcept : outcome (known), report (reportReadEnd) {}
    void stopWatching() noexcept;

    Outcome outcome;
    int report;
};

// How the editor opens the manual. The plug-in's own binary is the shared library inside the
// VST3 bundle when a host loaded it, or the Standalone executable: the framework's
// currentExecutableFile names the module this code is linked into, not the host's program.
struct ManualOpener
{
    juce::File pluginBinary = juce::File::getSpecialLocation (juce::File::currentExecutableFile);

    // The programs tried in turn, each given the address, until one succeeds.
    juce::StringArray browsers { "xdg-open",      "/etc/alternatives/x-www-browser",
                                 "firefox",       "mozilla",
                                 "google-chrome", "chromium-browser",
                                 "opera",         "konqueror" };

    // Shows an address; empty: the default browser through the programs above.
    std::function<BrowserLaunch (const juce::URL&)> launch;

    // Starts showing the page (at the anchor, if any). None when the page is missing: then
    // nothing is launched.
    std::optional<BrowserLaunch> open (const juce::String& anchor = {}) const;
};

// Starts showing an address in the default browser and returns at once, without copying the
// host's memory and leaving no process of the host's behind.
//
// On Linux the programs are tried in turn, each given the address as its one argument, never as
// shell text, until one exits with status 0. A name without a slash is looked for in the
// absolute folders of PATH; a path must be absolute. Only executable regular files count, and
// when none is found nothing is started. A small fixed shell script, started through setsid so
// that it is no child of the host's, runs them one after another in the foreground and reports
// through a pipe when none succeeded. Each program starts as one started afresh: in a session
// of its own, not the host's child, with no descriptor of the host's but standard input, output
// and error (each on /dev/null), every signal's default handling and no signal blocked.
// Elsewhere the framework's own launch is used, and its answer is the outcome.
BrowserLaunch openInBrowser (const juce::URL& address, const juce::StringArray& browsers);
