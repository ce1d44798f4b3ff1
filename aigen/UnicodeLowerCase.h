#pragma once

#include <juce_core/juce_core.h>

// Unicode's simple lower-case mapping: one code point for one, the same in every process. The
// framework's case functions go through the C library, whose mapping follows the locale the
// host set (a Turkish locale lower-cases I to a dotless i, the plain C locale leaves everything
// outside ASCII as it is), so text matched against fixed lower-case words is lower-cased here.
juce::juce_wchar toSimpleLowerCase (juce::juce_wchar character) noexcept;
