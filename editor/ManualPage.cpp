#include "editor/ManualPage.h"

#include <utility>

#if JUCE_LINUX
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;
#endif

namespace ManualPage
{
std::array<juce::File, 2> placesFor (const juce::File& pluginBinary)
{
    const auto folder = pluginBinary.getParentDirectory();
    return { folder.getSiblingFile ("Resources").getChildFile (fileName), folder.getChildFile (fileName) };
}

juce::File findFor (const juce::File& pluginBinary)
{
    for (const auto& candidate : placesFor (pluginBinary))
        if (candidate.existsAsFile())
            return candidate;

    return {};
}

juce::URL addressOf (const juce::File& page, const juce::String& anchor)
{
    // The address is passed on by launchers that are shell scripts, and some hand it to a shell
    // inside double quotes, where "$" is still expanded; the file address escapes the other
    // characters that matter there, but not "$". An install folder named with one must not run
    // anything.
    const juce::URL address (juce::URL (page).toString (false).replace ("$", "%24"));
    return anchor.isNotEmpty() ? address.withAnchor (anchor) : address;
}
} // namespace ManualPage

BrowserLaunch BrowserLaunch::finished (Outcome outcome)
{
    jassert (outcome != Outcome::running);
    return { outcome, -1 };
}

BrowserLaunch BrowserLaunch::watching (int reportReadEnd)
{
    return { Outcome::running, reportReadEnd };
}

BrowserLaunch::BrowserLaunch (BrowserLaunch&& other) noexcept : outcome (other.outcome), report (other.report)
{
    other.report = -1;
}

BrowserLaunch& BrowserLaunch::operator= (BrowserLaunch&& other) noexcept
{
    if (this != &other)
    {
        stopWatching();
        outcome = other.outcome;
        report = std::exchange (other.report, -1);
    }
    return *this;
}

BrowserLaunch::~BrowserLaunch()
{
    stopWatching();
}

void BrowserLaunch::stopWatching() noexcept
{
#if JUCE_LINUX
    if (report >= 0)
        close (report);
#endif
    report = -1;
}

BrowserLaunch::Outcome BrowserLaunch::poll()
{
    if (outcome != Outcome::running || report < 0)
        return outcome;

#if JUCE_LINUX
    char byte = 0;
    const auto received = read (report, &byte, 1);
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return outcome;

    // A byte: every program failed. The pipe's end without one: the chain ended after a program
    // succeeded, or was ended from outside; then nothing is known to have failed, and no message
    // may follow a browser that did open.
    outcome = received > 0 ? Outcome::failed : Outcome::opened;
#endif
    stopWatching();
    return outcome;
}

std::optional<BrowserLaunch> ManualOpener::open (const juce::String& anchor) const
{
    const auto page = ManualPage::findFor (pluginBinary);
    if (page == juce::File())
        return std::nullopt;

    const auto address = ManualPage::addressOf (page, anchor);
    return launch != nullptr ? launch (address) : openInBrowser (address, browsers);
}

#if JUCE_LINUX
namespace
{
bool isExecutableFile (const std::string& path)
{
    struct stat info;
    return stat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode) && access (path.c_str(), X_OK) == 0;
}

// The folders a program name is looked for in. Only absolute ones: an empty or relative entry
// would mean the host's working directory, which is no place to run a program from.
std::vector<std::string> searchFolders()
{
    std::string path;
    if (const auto* variable = std::getenv ("PATH"))
    {
        path = variable;
    }
    else
    {
        // What the C library's own search uses without PATH.
        std::vector<char> standard (confstr (_CS_PATH, nullptr, 0) + 1);
        confstr (_CS_PATH, standard.data(), standard.size());
        path = standard.data();
    }

    std::vector<std::string> folders;
    for (size_t start = 0; start <= path.size();)
    {
        const auto end = std::min (path.find (':', start), path.size());
        const auto folder = path.substr (start, end - start);
        if (! folder.empty() && folder.front() == '/')
            folders.push_back (folder);
        start = end + 1;
    }
    return folders;
}

// The file each candidate names, in order, leaving out those that are not executable files.
std::vector<std::string> findPrograms (const juce::StringArray& candidates)
{
    std::vector<std::string> programs;
    const auto folders = searchFolders();

    for (const auto& candidate : candidates)
    {
        const auto name = candidate.toStdString();
        if (name.empty())
            continue;

        if (name.find ('/') != std::string::npos)
        {
            if (name.front() == '/' && isExecutableFile (name))
                programs.push_back (name);
            continue;
        }

        for (const auto& folder : folders)
        {
            const auto file = folder + "/" + name;
            if (isExecutableFile (file))
            {
                programs.push_back (file);
                break;
            }
        }
    }
    return programs;
}

// The system's own tools, at their fixed places: neither PATH nor anything else of the host's
// chooses what runs here.
constexpr const char* shellFile = "/bin/sh";
constexpr std::array<const char*, 2> setsidFiles { "/usr/bin/setsid", "/bin/setsid" };

// Where the chain of programs says that none succeeded.
constexpr int reportDescriptor = 3;

// Runs the programs (its arguments after the address) one after another until one exits with
// status 0, each in the foreground (a background job would start with SIGINT and SIGQUIT
// ignored) and without the report's descriptor, so a browser that a launcher leaves running
// never holds the report open. When none succeeded it writes one byte to the report. The
// address and the programs are arguments, never part of the script's text.
constexpr const char* chainScript = "address=$1\n"
                                    "shift\n"
                                    "for program\n"
                                    "do\n"
                                    "    \"$program\" \"$address\" 3>&- && exit 0\n"
                                    "done\n"
                                    "printf x >&3\n";

// posix_spawn's attributes and file actions, released however the launch ends.
struct SpawnSettings
{
    SpawnSettings()
    {
        posix_spawnattr_init (&attributes);
        posix_spawn_file_actions_init (&actions);
    }
    ~SpawnSettings()
    {
        posix_spawn_file_actions_destroy (&actions);
        posix_spawnattr_destroy (&attributes);
    }

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;

    JUCE_DECLARE_NON_COPYABLE (SpawnSettings)
};

// The chain's clean start, all done by the C library between its clone and the exec: a session
// of its own (out of the host's terminal and process group), every signal at its default and
// none blocked (what the host ignored or blocked the browser must not), standard input, output
// and error on /dev/null (the browser must not read the host's terminal, nor hold open a pipe
// that someone reads the host's output from until it closes), the report's write end on its
// fixed place, and no other descriptor of the host's.
bool describeCleanStart (SpawnSettings& spawn, int reportWriteEnd)
{
    // Every signal, the C library's own two (for its threads) included: sigfillset leaves those
    // out, and glibc's spawn then leaves them ignored in the program it starts.
    sigset_t every;
    sigset_t none;
    std::memset (&every, 0xff, sizeof (every));
    sigemptyset (&none);

    // The report's end to its place first, so nothing below lands on it.
    return posix_spawnattr_setflags (&spawn.attributes,
                                     POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0 &&
           posix_spawnattr_setsigdefault (&spawn.attributes, &every) == 0 &&
           posix_spawnattr_setsigmask (&spawn.attributes, &none) == 0 &&
           posix_spawn_file_actions_adddup2 (&spawn.actions, reportWriteEnd, reportDescriptor) == 0 &&
           posix_spawn_file_actions_addopen (&spawn.actions, 0, "/dev/null", O_RDWR, 0) == 0 &&
           posix_spawn_file_actions_adddup2 (&spawn.actions, 0, 1) == 0 &&
           posix_spawn_file_actions_adddup2 (&spawn.actions, 0, 2) == 0 &&
           posix_spawn_file_actions_addclosefrom_np (&spawn.actions, reportDescriptor + 1) == 0;
}

// Waits for the immediate child, setsid, which ends as soon as it has forked the chain's own
// process. True unless it says it failed. A host that reaps every child itself may take it
// first; the report still tells.
bool setsidForked (pid_t child)
{
    int status = 0;
    while (waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return true;

    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}
} // namespace
#endif

BrowserLaunch openInBrowser (const juce::URL& address, const juce::StringArray& browsers)
{
#if JUCE_LINUX
    // The framework's launch forks the host (copying its page tables, after which every page the
    // host writes faults until the child is gone: a stall on a busy audio thread), leaves a
    // defunct shell per click, passes on the host's descriptors and signal settings, and reports
    // success once the fork worked. Here posix_spawn creates the only process the host starts
    // without copying its memory, and that process hands the chain over to a process of its own
    // and ends.
    using Outcome = BrowserLaunch::Outcome;

    const auto programs = findPrograms (browsers);
    const auto setsidFile = std::find_if (setsidFiles.begin(), setsidFiles.end(), isExecutableFile);
    if (programs.empty() || setsidFile == setsidFiles.end())
        return BrowserLaunch::finished (Outcome::failed);

    std::vector<std::string> arguments {
        "setsid", "-f", shellFile, "-c", chainScript, "rivetfall-browser", address.toString (true).toStdString()
    };
    arguments.insert (arguments.end(), programs.begin(), programs.end());
    std::vector<char*> argumentVector;
    for (auto& argument : arguments)
        argumentVector.push_back (argument.data());
    argumentVector.push_back (nullptr);

    int report[2];
    if (pipe2 (report, O_CLOEXEC) != 0)
        return BrowserLaunch::finished (Outcome::failed);

    // Read from the message thread's timer, which must never wait on it.
    auto watched = BrowserLaunch::watching (report[0]);
    fcntl (report[0], F_SETFL, O_NONBLOCK);

    SpawnSettings spawn;
    pid_t child = 0;
    const auto spawned =
        describeCleanStart (spawn, report[1]) &&
        posix_spawn (&child, *setsidFile, &spawn.actions, &spawn.attributes, argumentVector.data(), environ) == 0;
    close (report[1]);

    if (! spawned || ! setsidForked (child))
        return BrowserLaunch::finished (Outcome::failed);

    return watched;
#else
    juce::ignoreUnused (browsers);
    return BrowserLaunch::finished (address.launchInDefaultBrowser() ? BrowserLaunch::Outcome::opened
                                                                     : BrowserLaunch::Outcome::failed);
#endif
}
