// The user manual: shipped inside the built VST3 bundle and beside the Standalone app, found from
// the plug-in binary's place, and addressed safely; and the browser that shows it, found and
// started clean of the host's state.

#include "editor/ManualPage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// Outcomes read as their names in a failure's message.
void PrintTo (BrowserLaunch::Outcome outcome, std::ostream* stream)
{
    *stream << (outcome == BrowserLaunch::Outcome::running  ? "running"
                : outcome == BrowserLaunch::Outcome::opened ? "opened"
                                                            : "failed");
}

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
    auto outcome = BrowserLaunch::Outcome::opened;
    ManualOpener opener;
    opener.pluginBinary = root.getChildFile ("E.vst3/Contents/x86_64-linux/E.so");
    opener.launch = [&] (const juce::URL& url)
    {
        shown.push_back (url.toString (true));
        return BrowserLaunch::finished (outcome);
    };

    for (const auto* anchor : { "", "troubleshooting" })
    {
        auto launch = opener.open (anchor);
        ASSERT_TRUE (launch.has_value());
        EXPECT_EQ (launch->poll(), BrowserLaunch::Outcome::opened);
    }
    const auto address = "file://" + page.getFullPathName();
    EXPECT_EQ (shown, (std::vector<juce::String> { address, address + "#troubleshooting" }));

    // A launch that starts nothing: its outcome is the opener's.
    outcome = BrowserLaunch::Outcome::failed;
    auto launch = opener.open();
    ASSERT_TRUE (launch.has_value());
    EXPECT_EQ (launch->poll(), BrowserLaunch::Outcome::failed);
    EXPECT_EQ (shown.size(), 3u);

    // Without the page nothing is launched.
    page.deleteFile();
    EXPECT_FALSE (opener.open().has_value());
    EXPECT_EQ (shown.size(), 3u);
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

namespace
{
// Programs standing in for browsers, in a folder that PATH names while a test runs; the working
// directory is that folder too, so a search that looked there would find them.
class BrowserStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scratch = testsupport::makeTemporaryFolder ("rivetfall-launch-");
        bin = scratch.getChildFile ("bin");
        empty = scratch.getChildFile ("empty");
        ASSERT_TRUE (bin.createDirectory());
        ASSERT_TRUE (empty.createDirectory());
        previousDirectory = juce::File::getCurrentWorkingDirectory();
        ASSERT_TRUE (bin.setAsCurrentWorkingDirectory());
    }

    void TearDown() override
    {
        previousDirectory.setAsCurrentWorkingDirectory();
        scratch.deleteRecursively();
    }

    void writeProgram (const juce::String& name, const juce::String& text, bool executable = true)
    {
        const auto file = bin.getChildFile (name);
        ASSERT_TRUE (file.replaceWithText (text, false, false, "\n"));
        ASSERT_TRUE (file.setExecutePermission (executable));
    }

    juce::String quoted (const juce::File& file) const { return "'" + file.getFullPathName() + "'"; }

    juce::File scratch;
    juce::File bin;
    juce::File empty;
    juce::File previousDirectory;
};

bool waitFor (const std::function<bool()>& condition)
{
    for (const auto limit = juce::Time::getMillisecondCounter() + 10000; ! condition();)
    {
        if (juce::Time::getMillisecondCounter() > limit)
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}

// The launch's outcome once its programs have ended (still running after 10 s: running).
BrowserLaunch::Outcome outcomeOf (BrowserLaunch& launch)
{
    auto outcome = launch.poll();
    waitFor ([&] { return (outcome = launch.poll()) != BrowserLaunch::Outcome::running; });
    return outcome;
}

// A process's fields from /proc/<pid>/stat after its name: state, parent, group, session.
struct ProcessIds
{
    int parent = 0;
    int group = 0;
    int session = 0;
};

ProcessIds processIds (int pid)
{
    std::ifstream stat ("/proc/" + std::to_string (pid) + "/stat");
    std::string line;
    std::getline (stat, line);
    std::istringstream rest (line.substr (line.rfind (')') + 1)); // the name may hold spaces and brackets
    std::string state;
    ProcessIds ids;
    rest >> state >> ids.parent >> ids.group >> ids.session;
    return ids;
}

// A field of /proc/<pid>/status, such as "SigBlk".
std::string statusField (int pid, const std::string& name)
{
    std::ifstream status ("/proc/" + std::to_string (pid) + "/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind (name + ":", 0) == 0)
            return juce::String (line.substr (name.size() + 1)).trim().toStdString();
    return {};
}
} // namespace

// A name is looked for in PATH's absolute folders, a path must be absolute, and only an
// executable regular file is taken. The programs found are tried in turn, each given the
// address, until one exits with status 0; one that fails (as xdg-open does when it finds no
// browser) passes the turn to the next. The launch fails when none is found, or when every one
// found failed or could not be started. Each stand-in notes its name and the address it got.
TEST_F (BrowserStart, ProgramsAreTriedInTurnUntilOneSucceeds)
{
    const auto shown = scratch.getChildFile ("shown.txt");
    const auto notingAndExiting = [&] (int status)
    { return "#!/bin/sh\necho \"${0##*/} $1\" >> " + quoted (shown) + "\nexit " + juce::String (status) + "\n"; };
    writeProgram ("stand-in", notingAndExiting (0));
    writeProgram ("finds-no-browser", notingAndExiting (3));
    writeProgram ("fails-too", notingAndExiting (1));
    writeProgram ("killed", "#!/bin/sh\necho \"${0##*/} $1\" >> " + quoted (shown) + "\nkill -KILL $$\n");
    writeProgram ("not-executable", notingAndExiting (0), false);
    writeProgram ("not-a-program", "neither a program nor a script\n");
    ASSERT_TRUE (bin.getChildFile ("a-folder").createDirectory());

    using Outcome = BrowserLaunch::Outcome;
    struct Case
    {
        const char* what;
        juce::String path;
        juce::StringArray browsers;
        Outcome outcome;
        juce::StringArray ran; // the stand-ins that ran, in order
    };

    const auto binPath = bin.getFullPathName();
    const auto emptyPath = empty.getFullPathName();
    const Case cases[] {
        { "none on the path", binPath, { "rivetfall-no-such-browser" }, Outcome::failed, {} },
        { "no programs", binPath, {}, Outcome::failed, {} },
        { "not executable", binPath, { "not-executable" }, Outcome::failed, {} },
        { "a folder", binPath, { "a-folder" }, Outcome::failed, {} },
        { "a file that is not a program", binPath, { "not-a-program" }, Outcome::failed, {} },
        { "a relative path", binPath, { "./stand-in", "../bin/stand-in" }, Outcome::failed, {} },
        { "relative folders on the path", ":.:../bin:" + emptyPath, { "stand-in" }, Outcome::failed, {} },
        { "the first found",
          emptyPath + ":" + binPath,
          { scratch.getChildFile ("missing").getFullPathName(), "rivetfall-no-such-browser", "not-executable",
            "a-folder", "stand-in" },
          Outcome::opened,
          { "stand-in" } },
        { "an absolute path",
          emptyPath,
          { bin.getChildFile ("stand-in").getFullPathName() },
          Outcome::opened,
          { "stand-in" } },
        { "a failing program passes the turn",
          binPath,
          { "finds-no-browser", "not-a-program", "killed", "stand-in", "fails-too" },
          Outcome::opened,
          { "finds-no-browser", "killed", "stand-in" } },
        { "every program fails after starting",
          binPath,
          { "finds-no-browser", "fails-too", "killed" },
          Outcome::failed,
          { "finds-no-browser", "fails-too", "killed" } },
    };

    const auto address = ManualPage::addressOf (scratch.getChildFile ("Rivetfall-Manual.html"), "troubleshooting");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const testsupport::ScopedEnvironmentVariable path ("PATH", c.path.toStdString());

        auto launch = openInBrowser (address, c.browsers);
        EXPECT_EQ (outcomeOf (launch), c.outcome);

        juce::StringArray expected;
        for (const auto& program : c.ran)
            expected.add (program + " " + address.toString (true));
        EXPECT_EQ (juce::StringArray::fromLines (shown.loadFileAsString().trimEnd()), expected);
        shown.deleteFile();
    }
}

// The browser starts as a program started afresh would, whatever the host has set up: only
// standard input, output and error (on /dev/null), no signal ignored or blocked, in a session of
// its own and not the host's child. Here the host holds descriptors open without close-on-exec
// (a file, a socket pair, a copy on a high number), ignores SIGINT and SIGQUIT, as a background
// job does, and SIGPIPE, as many hosts do, and the launching thread blocks two signals. The stand-in records its
// process ID once it has started (by renaming the finished record, so no descriptor of its own is
// open then) and sleeps for the test to look at it. It is a Perl script, which leaves the signal
// mask as it found it (a shell clears it when it starts); Perl's own ignoring of SIGFPE is undone.
TEST_F (BrowserStart, TheBrowserGetsNoneOfTheHostsDescriptorsOrSignalSettings)
{
    const auto started = scratch.getChildFile ("started.txt");
    const auto written = scratch.getChildFile ("started.part");
    writeProgram ("stand-in", "#!/usr/bin/perl\n$SIG{FPE} = 'DEFAULT';\nopen (my $out, '>', " + quoted (written) +
                                  ") or die;\nprint $out \"$$ $ARGV[0]\\n\";\nclose $out;\nrename " + quoted (written) +
                                  ", " + quoted (started) + " or die;\nsleep 60;\n");
    const testsupport::ScopedEnvironmentVariable path ("PATH", bin.getFullPathName().toStdString());
    const auto address = ManualPage::addressOf (scratch.getChildFile ("Rivetfall-Manual.html"));

    const auto file = ::open ("/dev/null", O_RDONLY);
    int sockets[2] = { -1, -1 };
    ASSERT_GE (file, 0);
    ASSERT_EQ (socketpair (AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    const auto highCopy = fcntl (file, F_DUPFD, 200);
    ASSERT_GE (highCopy, 200);

    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    const int ignoredSignals[] { SIGINT, SIGQUIT, SIGPIPE };
    struct sigaction previousActions[std::size (ignoredSignals)] = {};
    for (size_t i = 0; i < std::size (ignoredSignals); ++i)
        sigaction (ignoredSignals[i], &ignore, &previousActions[i]);
    sigset_t blocked;
    sigset_t previousMask;
    sigemptyset (&blocked);
    sigaddset (&blocked, SIGUSR1);
    sigaddset (&blocked, SIGALRM);
    pthread_sigmask (SIG_BLOCK, &blocked, &previousMask);

    auto launch = openInBrowser (address, { "stand-in" });

    pthread_sigmask (SIG_SETMASK, &previousMask, nullptr);
    for (size_t i = 0; i < std::size (ignoredSignals); ++i)
        sigaction (ignoredSignals[i], &previousActions[i], nullptr);
    for (const auto descriptor : { file, sockets[0], sockets[1], highCopy })
        ::close (descriptor);

    ASSERT_NE (launch.poll(), BrowserLaunch::Outcome::failed);
    ASSERT_TRUE (waitFor ([&] { return started.existsAsFile(); }));
    const auto pid = started.loadFileAsString().upToFirstOccurrenceOf (" ", false, false).getIntValue();
    ASSERT_GT (pid, 1);

    // Ended however the checks go.
    struct EndedOnExit
    {
        int pid;
        ~EndedOnExit() { kill (pid, SIGKILL); }
    } const browser { pid };

    EXPECT_EQ (started.loadFileAsString(), juce::String (pid) + " " + address.toString (true) + "\n");

    std::set<std::string> descriptors;
    for (const auto& entry : std::filesystem::directory_iterator ("/proc/" + std::to_string (pid) + "/fd"))
    {
        descriptors.insert (entry.path().filename().string());
        std::error_code gone;
        EXPECT_EQ (std::filesystem::read_symlink (entry.path(), gone), "/dev/null") << entry.path();
    }
    EXPECT_EQ (descriptors, (std::set<std::string> { "0", "1", "2" }));

    EXPECT_EQ (statusField (pid, "SigIgn"), "0000000000000000");
    EXPECT_EQ (statusField (pid, "SigBlk"), "0000000000000000");

    const auto ids = processIds (pid);
    EXPECT_NE (ids.parent, (int) getpid());
    EXPECT_NE (ids.session, (int) getsid (0));
    EXPECT_EQ (ids.group, ids.session);
}
