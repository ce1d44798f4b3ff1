// How long a busy thread of a host stalls while the manual opens. The process holds a large
// block of memory (a DAW's sample pool) with every page touched; one thread writes a byte to
// each page of a smaller part of it, pass after pass, as an audio thread walks its buffers. The
// longest pass around each opening is compared with the longest pass in the same time without
// one, and with a plain fork and exec of the same first program, as a launch that copies the
// host's page tables does.
//
//     build/bench/rivetfall_launch_stall [--held-mb 1024] [--written-mb 8] [--openings 11] [--fork 0]
//
// The browser is a stand-in that exits at once, so every opening runs its whole chain.

#include "editor/ManualPage.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr std::size_t pageSize = 4096;
constexpr auto windowLength = std::chrono::milliseconds (300);

struct Options
{
    std::size_t heldBytes = std::size_t { 1024 } << 20;
    std::size_t writtenBytes = std::size_t { 8 } << 20;
    int openings = 11;
    bool withFork = true;
};

Options readOptions (int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string flag = argv[i];
        const auto value = std::strtoul (argv[i + 1], nullptr, 10);
        if (flag == "--held-mb")
            options.heldBytes = std::size_t { value } << 20;
        else if (flag == "--written-mb")
            options.writtenBytes = std::size_t { value } << 20;
        else if (flag == "--openings")
            options.openings = static_cast<int> (value);
        else if (flag == "--fork")
            options.withFork = value != 0;
    }
    options.writtenBytes = std::min (options.writtenBytes, options.heldBytes);
    return options;
}

// The writing thread: the longest pass seen while each numbered window was open (window 0: none).
class PageWriter
{
public:
    PageWriter (unsigned char* written, std::size_t writtenBytes, int windows)
        : memory (written), bytes (writtenBytes), longestNs (static_cast<std::size_t> (windows) + 1)
    {
        for (auto& longest : longestNs)
            longest = 0;
        thread = std::thread ([this] { run(); });
    }

    ~PageWriter()
    {
        stop = true;
        thread.join();
    }

    void openWindow (int number) { window = number; }
    void closeWindow() { window = 0; }
    double longestMs (int number) const { return static_cast<double> (longestNs[(std::size_t) number]) / 1.0e6; }

private:
    void run()
    {
        while (! stop)
        {
            const auto start = Clock::now();
            for (std::size_t offset = 0; offset < bytes; offset += pageSize)
                ++memory[offset];
            const auto taken = std::chrono::duration_cast<std::chrono::nanoseconds> (Clock::now() - start).count();

            auto& longest = longestNs[(std::size_t) window.load()];
            longest = std::max<std::int64_t> (longest, taken);
        }
    }

    unsigned char* memory;
    std::size_t bytes;
    std::vector<std::atomic<std::int64_t>> longestNs;
    std::atomic<int> window { 0 };
    std::atomic<bool> stop { false };
    std::thread thread;
};

// The old shape of a launch: the host forks, and the child starts the same first program.
void forkAndExec (char* const* arguments)
{
    const auto child = fork();
    if (child == 0)
    {
        execv (arguments[0], arguments);
        _exit (127);
    }
    int status = 0;
    if (child > 0)
        waitpid (child, &status, 0);
}

void report (const char* what, const PageWriter& writer, int firstWindow, int count)
{
    std::vector<double> worst;
    for (int i = 0; i < count; ++i)
        worst.push_back (writer.longestMs (firstWindow + i));

    std::printf ("%-22s longest pass per window (ms):", what);
    for (const auto ms : worst)
        std::printf (" %.2f", ms);
    std::sort (worst.begin(), worst.end());
    std::printf ("\n%-22s median %.2f ms, worst %.2f ms\n", "", worst[worst.size() / 2], worst.back());
}
} // namespace

int main (int argc, char** argv)
{
    const auto options = readOptions (argc, argv);

    auto* memory = static_cast<unsigned char*> (
        mmap (nullptr, options.heldBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (memory == MAP_FAILED)
    {
        std::fprintf (stderr, "could not map %zu MB\n", options.heldBytes >> 20);
        return 1;
    }
    std::memset (memory, 1, options.heldBytes);

    // A stand-in browser that shows nothing and succeeds.
    const auto folder = juce::File::createTempFile ("launch-stall");
    folder.createDirectory();
    const auto browser = folder.getChildFile ("stand-in");
    browser.replaceWithText ("#!/bin/sh\nexit 0\n", false, false, "\n");
    browser.setExecutePermission (true);
    const auto address = ManualPage::addressOf (folder.getChildFile ("page.html"));
    const juce::StringArray browsers { browser.getFullPathName() };

    std::string setsid = "/usr/bin/setsid", forkFlag = "-f", program = browser.getFullPathName().toStdString();
    char* const forkArguments[] { setsid.data(), forkFlag.data(), program.data(), nullptr };

    std::printf ("%zu MB held, one byte written per page of %zu MB, %d openings of each kind\n",
                 options.heldBytes >> 20, options.writtenBytes >> 20, options.openings);

    const auto windows = 3 * options.openings;
    auto writer = std::make_unique<PageWriter> (memory, options.writtenBytes, windows);
    std::this_thread::sleep_for (std::chrono::milliseconds (200));

    // Interleaved, so a change in the machine's load meets every kind alike.
    for (int i = 0; i < options.openings; ++i)
    {
        for (int kind = 0; kind < 3; ++kind)
        {
            writer->openWindow (1 + kind * options.openings + i);
            const auto started = Clock::now();
            if (kind == 1)
            {
                auto launch = openInBrowser (address, browsers);
                while (launch.poll() == BrowserLaunch::Outcome::running && Clock::now() - started < windowLength)
                    std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }
            else if (kind == 2 && options.withFork)
            {
                forkAndExec (forkArguments);
            }
            std::this_thread::sleep_until (started + windowLength);
            writer->closeWindow();
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }
    }

    report ("no launch", *writer, 1, options.openings);
    report ("the manual's launch", *writer, 1 + options.openings, options.openings);
    if (options.withFork)
        report ("fork and exec", *writer, 1 + 2 * options.openings, options.openings);
    writer.reset(); // stopped before its memory goes

    folder.deleteRecursively();
    munmap (memory, options.heldBytes);
    return 0;
}
