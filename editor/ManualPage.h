#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>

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

    // Shows an address; empty: the default browser through the programs above. False when
    // nothing could be started.
    std::function<bool (const juce::URL&)> launch;

    enum class Result
    {
        opened,
        pageMissing, // nothing was launched
        noBrowser    // the page is there, but no browser could be started
    };

    // Shows the page (at the anchor, if any).
    Result open (const juce::String& anchor = {}) const;
};

// Opens an address in the default browser and returns at once, leaving no process of the host's
// behind. False when nothing could be started.
//
// On Linux the programs are tried in turn, each given the address as its one argument, never as
// shell text. A name without a slash is looked for in the absolute folders of PATH; a path must
// be absolute. Only executable regular files count, and when none is found nothing is started.
// The browser starts detached from the host, as a program started afresh: in a session of its
// own, not the host's child (nothing is left for the host to reap), with no descriptor of the
// host's but standard input, output and error (each on /dev/null), every signal's default
// handling and no signal blocked. The result says whether one of the programs could be
// started, not whether it then found a page to show. Elsewhere the framework's own launch is
// used.
bool openInBrowser (const juce::URL& address, const juce::StringArray& browsers);
