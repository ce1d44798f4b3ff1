#include "aigen/UnicodeLowerCase.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace
{
// The code points first, first + stride, ..., last lower-case to themselves plus delta.
struct LowerCaseRun
{
    std::uint32_t first;
    std::uint32_t last;
    std::int32_t delta;
    std::uint32_t stride;
};

constexpr LowerCaseRun lowerCaseRuns[] = {
#include "aigen/UnicodeLowerCaseTable.inc"
};
} // namespace

juce::juce_wchar toSimpleLowerCase (juce::juce_wchar character) noexcept
{
    const auto code = static_cast<std::uint32_t> (character);
    if (code < 0x80)
        return (code >= 'A' && code <= 'Z') ? static_cast<juce::juce_wchar> (code + 32) : character;

    // The runs are sorted and never overlap: only the last run starting at or below the code
    // point can hold it.
    const auto after = std::upper_bound (std::begin (lowerCaseRuns), std::end (lowerCaseRuns), code,
                                         [] (std::uint32_t c, const LowerCaseRun& run) { return c < run.first; });
    if (after == std::begin (lowerCaseRuns))
        return character;

    const auto& run = *std::prev (after);
    if (code > run.last || (code - run.first) % run.stride != 0)
        return character;

    return static_cast<juce::juce_wchar> (static_cast<std::int32_t> (code) + run.delta);
}
