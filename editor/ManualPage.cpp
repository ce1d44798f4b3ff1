#include "editor/ManualPage.h"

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
    if (page == juce::File() || launch == nullptr)
        return false;

    return launch (ManualPage::addressOf (page, anchor));
}
