// The user manual: shipped inside the built VST3 bundle and beside the Standalone app, found from
// the plug-in binary's place, and addressed safely.

#include "editor/ManualPage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
const juce::File source { RIVETFALL_MANUAL_SOURCE };
const juce::File bundle { RIVETFALL_VST3_BUNDLE };

class ManualFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = testsupport::makeTemporaryFolder ("rivetfall-manual-");
        ASSERT_TRUE (root.isDirectory());
    }

    void TearDown() override { root.deleteRecursively(); }

    juce::File makeFile (const juce::String& relativePath)
    {
        auto file = root.getChildFile (relativePath);
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (file.replaceWithText ("x"));
        return file;
    }

    juce::File root;
};
} // namespace

TEST (ManualPage, TheBuiltBundleAndTheStandaloneCarryThePage)
{
    ASSERT_TRUE (source.existsAsFile());

    for (const auto& copy : { bundle.getChildFile ("Contents/Resources/Rivetfall-Manual.html"),
                              juce::File (RIVETFALL_STANDALONE_APP).getSiblingFile ("Rivetfall-Manual.html") })
    {
        SCOPED_TRACE (copy.getFullPathName());
        ASSERT_TRUE (copy.existsAsFile());
        EXPECT_TRUE (copy.hasIdenticalContentTo (source));
    }

    // Found from the binaries as the host loads them.
    EXPECT_EQ (ManualPage::findFor (juce::File (RIVETFALL_VST3_BINARY)),
               bundle.getChildFile ("Contents/Resources/Rivetfall-Manual.html"));
    EXPECT_EQ (ManualPage::findFor (juce::File (RIVETFALL_STANDALONE_APP)),
               juce::File (RIVETFALL_STANDALONE_APP).getSiblingFile ("Rivetfall-Manual.html"));
}

// Every link within the page leads to a section of it, "Help"'s troubleshooting section among
// them.
TEST (ManualPage, ItsLinksLeadToItsSections)
{
    const auto text = source.loadFileAsString();
    std::set<juce::String> ids;
    std::set<juce::String> links;

    for (auto rest = text; rest.contains (" id=\"");)
    {
        rest = rest.fromFirstOccurrenceOf (" id=\"", false, false);
        ids.insert (rest.upToFirstOccurrenceOf ("\"", false, false));
    }
    for (auto rest = text; rest.contains ("href=\"#");)
    {
        rest = rest.fromFirstOccurrenceOf ("href=\"#", false, false);
        links.insert (rest.upToFirstOccurrenceOf ("\"", false, false));
    }

    EXPECT_EQ (ids.count (ManualPage::troubleshootingAnchor), 1u);
    EXPECT_FALSE (links.empty());
    for (const auto& link : links)
        EXPECT_EQ (ids.count (link), 1u) << link;
}

TEST_F (ManualFolders, ThePageIsLookedForInTheBundleResourcesThenBesideTheBinary)
{
    struct Case
    {
        const char* what;
        juce::StringArray files; // made under the root
        const char* binary;
        const char* expected; // empty: none found
    };

    const Case cases[] {
        { "VST3 bundle",
          { "A.vst3/Contents/x86_64-linux/A.so", "A.vst3/Contents/Resources/Rivetfall-Manual.html" },
          "A.vst3/Contents/x86_64-linux/A.so",
          "A.vst3/Contents/Resources/Rivetfall-Manual.html" },
        { "beside the program",
          { "app/Rivetfall", "app/Rivetfall-Manual.html" },
          "app/Rivetfall",
          "app/Rivetfall-Manual.html" },
        { "the bundle's copy first",
          { "B.vst3/Contents/x86_64-linux/B.so", "B.vst3/Contents/Resources/Rivetfall-Manual.html",
            "B.vst3/Contents/x86_64-linux/Rivetfall-Manual.html" },
          "B.vst3/Contents/x86_64-linux/B.so",
          "B.vst3/Contents/Resources/Rivetfall-Manual.html" },
        { "none", { "C.vst3/Contents/x86_64-linux/C.so" }, "C.vst3/Contents/x86_64-linux/C.so", "" },
        { "a folder of that name is no page", { "D/bin/D", "D/bin/Rivetfall-Manual.html/inside" }, "D/bin/D", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (const auto& file : c.files)
            makeFile (file);

        const auto expected = juce::String (c.expected).isEmpty() ? juce::File() : root.getChildFile (c.expected);
        EXPECT_EQ (ManualPage::findFor (root.getChildFile (c.binary)), expected);
    }
}

TEST_F (ManualFolders, TheOpenerShowsTheFoundPageAtItsAnchor)
{
    makeFile ("E.vst3/Contents/x86_64-linux/E.so");
    const auto page = makeFile ("E.vst3/Contents/Resources/Rivetfall-Manual.html");

    std::vector<juce::String> shown;
    ManualOpener opener;
    opener.pluginBinary = root.getChildFile ("E.vst3/Contents/x86_64-linux/E.so");
    opener.launch = [&] (const juce::URL& url)
    {
        shown.push_back (url.toString (true));
        return true;
    };

    EXPECT_TRUE (opener.open());
    EXPECT_TRUE (opener.open ("troubleshooting"));
    const auto address = "file://" + page.getFullPathName();
    EXPECT_EQ (shown, (std::vector<juce::String> { address, address + "#troubleshooting" }));

    // Without the page nothing is launched.
    page.deleteFile();
    EXPECT_FALSE (opener.open());
    EXPECT_EQ (shown.size(), 2u);
}

// The address reaches a shell inside double quotes on Linux: nothing in a folder's name may
// leave them or be expanded there.
TEST (ManualPage, TheAddressEscapesWhatAShellWouldRead)
{
    const juce::File page ("/opt/My Plug-ins $(reboot) `id` \"q\" \\ 100%/Rivetfall-Manual.html");
    const auto address = ManualPage::addressOf (page).toString (true);

    EXPECT_EQ (address,
               "file:///opt/My%20Plug-ins%20%24(reboot)%20%60id%60%20%22q%22%20%5C%20100%25/Rivetfall-Manual.html");
    for (const auto* unsafe : { "$", "`", "\"", "\\", " " })
        EXPECT_FALSE (address.contains (unsafe)) << unsafe;

    EXPECT_EQ (ManualPage::addressOf (page, "troubleshooting").toString (true), address + "#troubleshooting");
}
