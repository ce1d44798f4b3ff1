#pragma once

#include <cstddef>
#include <cstdint>

// Every fuzz target is one source that defines the libFuzzer entry point below. A fuzzing build
// links it with libFuzzer (scripts/fuzz.sh); every other build links it with ReplayMain.cpp,
// which runs the target's seed corpus through the same entry point as a test.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

namespace fuzzsupport
{
// Stops the run with the broken expectation on stderr; libFuzzer keeps the input that did it.
[[noreturn]] void fail (const char* what);

inline void check (bool condition, const char* what)
{
    if (! condition)
        fail (what);
}
} // namespace fuzzsupport
