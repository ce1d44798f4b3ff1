#pragma once

#include <cstddef>
#include <cstdint>

class QNRivetfallAudioProcessor;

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

// Every parameter finite, within its range, and on its steps where it has them.
void checkParametersAreLegal (QNRivetfallAudioProcessor& processor);

// Prepares the processor and plays a few blocks of noise through it on a playing transport,
// the last block larger than the one prepared for; every output sample must be finite.
void checkPlaysFiniteAudio (QNRivetfallAudioProcessor& processor);
} // namespace fuzzsupport
