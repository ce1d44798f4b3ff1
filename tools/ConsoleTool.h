#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iostream>

// What the console tools share: the framework initialised for the tool's lifetime, the arguments
// after the program name, and a usage error ending the tool with one line and status 2.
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
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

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
