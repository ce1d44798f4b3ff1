#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>

// Reading text that arrives as raw bytes (a program's arguments, a juce::String built from
// bytes that were never checked) strictly as UTF-8. The framework's own decoder reads an
// ill-formed sequence as some other character: a lone continuation byte as U+0000, which ends
// the text there, 0xA3 as "#". Here each ill-formed part becomes one U+FFFD and everything
// around it is kept as it was.
namespace Utf8Text
{
constexpr juce::juce_wchar replacementCharacter = 0xfffd;

// The character that starts at `next` (before `end`), moving `next` past it. A well-formed
// sequence gives its code point. Anything else gives U+FFFD and moves past its maximal subpart,
// as Unicode recommends: the longest start of a well-formed sequence found there, or one byte
// when even the first byte cannot start one. So a byte that could start a character is never
// taken into an ill-formed part before it, and the text goes on from there. Ill-formed are: a
// continuation byte (0x80 to 0xBF) where a character should start, 0xC0, 0xC1 and 0xF5 to 0xFF,
// overlong forms, encoded surrogates (U+D800 to U+DFFF), code points above U+10FFFF and a
// sequence cut short by the end or by a byte that does not continue it. Needs next < end.
juce::juce_wchar readCharacter (const char*& next, const char* end) noexcept;

// The text of these bytes, read as above. U+0000, which a juce::String cannot hold (it would end
// the text), is read as U+FFFD too, so nothing shortens the text.
juce::String decode (const char* bytes, std::size_t numBytes);
juce::String decode (const char* nulTerminated);

// Appends a character's UTF-8 bytes.
void append (std::string& text, juce::juce_wchar character);
} // namespace Utf8Text
