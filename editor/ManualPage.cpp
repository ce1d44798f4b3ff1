#include "editor/ManualPage.h"

#if JUCE_LINUX || JUCE_BSD
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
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

ManualOpener::Result ManualOpener::open (const juce::String& anchor) const
{
    const auto page = ManualPage::findFor (pluginBinary);
    if (page == juce::File())
        return Result::pageMissing;

    const auto address = ManualPage::addressOf (page, anchor);
    const auto opened = launch != nullptr ? launch (address) : openInBrowser (address, browsers);
    return opened ? Result::opened : Result::noBrowser;
}

#if JUCE_LINUX || JUCE_BSD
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
std::vector<std::pair<std::string, std::string>> findPrograms (const juce::StringArray& candidates)
{
    std::vector<std::pair<std::string, std::string>> programs; // the name as given, the file
    const auto folders = searchFolders();

    for (const auto& candidate : candidates)
    {
        const auto name = candidate.toStdString();
        if (name.empty())
            continue;

        if (name.find ('/') != std::string::npos)
        {
            if (name.front() == '/' && isExecutableFile (name))
                programs.emplace_back (name, name);
            continue;
        }

        for (const auto& folder : folders)
        {
            const auto file = folder + "/" + name;
            if (isExecutableFile (file))
            {
                programs.emplace_back (name, file);
                break;
            }
        }
    }
    return programs;
}

// Everything the child processes need, made before the fork: between fork and exec only calls
// that are safe in a child of a process with several threads may run (no allocation, no lock).
struct Launch
{
    std::vector<std::string> files;
    std::vector<std::vector<std::string>> arguments;
    std::vector<std::string> environment;

    std::vector<const char*> fileNames;
    std::vector<std::vector<char*>> argumentVectors;
    std::vector<char*> environmentVector;
    int descriptorLimit = 0; // closed one by one up to here where the system can't close a range
};

void prepare (Launch& launch, const std::vector<std::pair<std::string, std::string>>& programs,
              const std::string& address)
{
    for (const auto& [name, file] : programs)
    {
        launch.files.push_back (file);
        launch.arguments.push_back ({ name, address });
    }
    for (auto** variable = environ; variable != nullptr && *variable != nullptr; ++variable)
        launch.environment.emplace_back (*variable);

    for (auto& file : launch.files)
        launch.fileNames.push_back (file.c_str());
    for (auto& arguments : launch.arguments)
    {
        auto& vector = launch.argumentVectors.emplace_back();
        for (auto& argument : arguments)
            vector.push_back (argument.data());
        vector.push_back (nullptr);
    }
    for (auto& variable : launch.environment)
        launch.environmentVector.push_back (variable.data());
    launch.environmentVector.push_back (nullptr);

    const auto limit = sysconf (_SC_OPEN_MAX);
    launch.descriptorLimit = limit > 0 && limit < (1 << 30) ? static_cast<int> (limit) : (1 << 20);
}

// The descriptor on which the browser's process says that none of the programs could be started.
// Close-on-exec, so a program that starts closes it.
constexpr int reportDescriptor = 3;

void closeDescriptorsFrom (int first, int limit) noexcept
{
#ifdef SYS_close_range
    if (syscall (SYS_close_range, static_cast<unsigned> (first), ~0u, 0) == 0)
        return;
#endif
    for (int descriptor = first; descriptor < limit; ++descriptor)
        close (descriptor);
}

pid_t forkInChild() noexcept
{
    // A fork in the child of a process with several threads must not run the handlers that
    // libraries registered for forks, which may take locks some other thread of the parent held.
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
    return _Fork();
#else
    return fork();
#endif
}

void reportFailure() noexcept
{
    const char failed = 1;
    while (write (reportDescriptor, &failed, 1) < 0 && errno == EINTR)
    {
    }
}

// Runs in the first child, all signals blocked; never returns. Only async-signal-safe calls.
[[noreturn]] void startDetached (const Launch& launch, int reportWriteEnd) noexcept
{
    // Out of the host's session and process group: the browser takes none of its terminal's
    // signals and outlives it.
    setsid();

    // The host's handlers mean nothing here and what it ignored the browser must not: every
    // signal to its default (SIGKILL, SIGSTOP and the C library's own refuse; that is fine).
    struct sigaction defaultAction = {};
    defaultAction.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction (signal, &defaultAction, nullptr);

    // The report's end to its fixed place first, so nothing below lands on it.
    if (reportWriteEnd != reportDescriptor && dup2 (reportWriteEnd, reportDescriptor) < 0)
        _exit (1);
    fcntl (reportDescriptor, F_SETFD, FD_CLOEXEC);

    // Standard input, output and error on /dev/null, whether or not the host has them open: the
    // browser must not read the host's terminal, nor hold open a pipe that someone reads the
    // host's output from until it closes.
    const auto devNull = open ("/dev/null", O_RDWR);
    if (devNull >= 0)
        for (int standard = 0; standard <= 2; ++standard)
            if (devNull != standard)
                dup2 (devNull, standard);

    // Every other descriptor of the host's, whatever it opened without close-on-exec.
    closeDescriptorsFrom (reportDescriptor + 1, launch.descriptorLimit);

    sigset_t none;
    sigemptyset (&none);
    sigprocmask (SIG_SETMASK, &none, nullptr);

    // Forked again so that this process, the one the host waits for, ends at once; the browser's
    // process then has no parent in the host, and the system reaps it.
    const auto browser = forkInChild();
    if (browser == 0)
    {
        for (size_t i = 0; i < launch.fileNames.size(); ++i)
            execve (launch.fileNames[i], launch.argumentVectors[i].data(), launch.environmentVector.data());

        reportFailure();
        _exit (127);
    }

    if (browser < 0)
    {
        reportFailure();
        _exit (1);
    }
    _exit (0);
}
} // namespace
#endif

bool openInBrowser (const juce::URL& address, const juce::StringArray& browsers)
{
#if JUCE_LINUX || JUCE_BSD
    // The framework's launch forks a shell that it never waits for (a defunct process in the
    // host per click) and that inherits the host's descriptors and signal settings, and it
    // reports success once the fork worked, whether or not a browser exists. Here the programs
    // are found first; a child that is waited for at once starts the browser's own process,
    // cleaned of the host's state, and ends.
    const auto programs = findPrograms (browsers);
    if (programs.empty())
        return false;

    Launch launch;
    prepare (launch, programs, address.toString (true).toStdString());

    int report[2];
    if (pipe2 (report, O_CLOEXEC) != 0)
        return false;

    // Blocked across the fork, so no handler of the host's runs in the child before the child
    // has set them all to default.
    sigset_t all;
    sigset_t previous;
    sigfillset (&all);
    pthread_sigmask (SIG_SETMASK, &all, &previous);

    const auto child = fork();
    if (child == 0)
        startDetached (launch, report[1]);

    pthread_sigmask (SIG_SETMASK, &previous, nullptr);
    close (report[1]);

    if (child < 0)
    {
        close (report[0]);
        return false;
    }

    // The child ends as soon as it has forked. A host that reaps every child itself may take it
    // first; the report below still tells.
    int status = 0;
    auto childEnded = true;
    while (waitpid (child, &status, 0) < 0)
    {
        if (errno != EINTR)
        {
            childEnded = false;
            break;
        }
    }
    const auto childForked = ! childEnded || (WIFEXITED (status) && WEXITSTATUS (status) == 0);

    // Nothing comes until the browser's process has started a program (the report's end closes,
    // so the read ends) or tried them all (one byte).
    char byte = 0;
    ssize_t received = 0;
    while ((received = read (report[0], &byte, 1)) < 0 && errno == EINTR)
    {
    }
    close (report[0]);

    return childForked && received == 0;
#else
    juce::ignoreUnused (browsers);
    return address.launchInDefaultBrowser();
#endif
}
