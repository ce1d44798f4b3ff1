#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The user manual: one HTML page shipped with the plug-in, inside the VST3 bundle's
// Contents/Resources folder and beside the Standalone app. The burger menu's "Manual" opens it
// in the default browser, "Help" at its troubleshooting section.
namespace ManualPage
{
constexpr const char* fileName = "Rivetfall-Manual.html";
constexpr const char* troubleshootingAnchor = "troubleshooting";

// The page for the plug-in binary at this path: in the Resources folder beside the folder that
// holds the binary (a VST3 bundle's Contents/<architecture>/ folder, or an app bundle's
// Contents/MacOS/), else beside the binary. None when neither holds it.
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

    // Shows an address; empty: the default browser through the programs above.
    std::function<bool (const juce::URL&)> launch;

    // Shows the page (at the anchor, if any). Nothing happens when the page can't be found or no
    // browser starts; false then.
    bool open (const juce::String& anchor = {}) const;
};

// Opens an address in the default browser and returns at once, leaving no process of the host's
// behind: the browser runs detached, and what the launch starts itself it waits for. On Linux
// the programs are tried in turn, each given the address as an argument, never as shell text;
// elsewhere the framework's own launch is used. False when nothing could be started.
bool openInBrowser (const juce::URL& address, const juce::StringArray& browsers);
