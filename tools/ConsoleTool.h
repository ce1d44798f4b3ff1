#pragma once

#include "text/Utf8Text.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iostream>

// What the console tools share: the framework initialised for the tool's lifetime, the arguments
// after the program name (read as UTF-8, each ill-formed part as U+FFFD), and a usage error
// ending the tool with one line and status 2.
struct UsageError
{
    juce::String message;
};

inline int runConsoleTool (const char* toolName, int argc, char* argv[],
                           const std::function<int (const juce::StringArray&)>& run)
{
    constexpr int usageErrorStatus = 2;

    juce::ScopedJuceInitialiser_GUI framework;
    juce::StringArray args;
    // Not the framework's conversion: it reads a stray continuation byte (or C0 80) as the end of
    // the text and sizes its copy of the argument by that end, then copies every byte, past the
    // end of the copy.
    for (int i = 1; i < argc; ++i)
        args.add (Utf8Text::decode (argv[i]));

    try
    {
        return run (args);
    }
    catch (const UsageError& error)
    {
        std::cerr << toolName << ": " << error.message << std::endl;
        return usageErrorStatus;
    }
}
