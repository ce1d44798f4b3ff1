#include "text/Utf8Text.h"

#include <cstring>

namespace Utf8Text
{
juce::juce_wchar readCharacter (const char*& next, const char* end) noexcept
{
    const auto first = static_cast<unsigned char> (*next++);
    if (first < 0x80)
        return first;

    // The well-formed sequences, by their first byte: how many continuation bytes follow, and
    // the range the first of them must lie in. Narrowing that range is what rules out overlong
    // forms (E0, F0), surrogates (ED) and code points above U+10FFFF (F4); every later byte is
    // 0x80 to 0xBF.
    int numContinuations = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    juce::juce_wchar code = 0;

    if (first >= 0xc2 && first <= 0xdf)
    {
        numContinuations = 1;
        code = first & 0x1f;
    }
    else if (first >= 0xe0 && first <= 0xef)
    {
        numContinuations = 2;
        code = first & 0x0f;
        if (first == 0xe0)
            low = 0xa0;
        else if (first == 0xed)
            high = 0x9f;
    }
    else if (first >= 0xf0 && first <= 0xf4)
    {
        numContinuations = 3;
        code = first & 0x07;
        if (first == 0xf0)
            low = 0x90;
        else if (first == 0xf4)
            high = 0x8f;
    }
    else
    {
        // A continuation byte, 0xC0, 0xC1 or 0xF5 to 0xFF: no sequence starts here.
        return replacementCharacter;
    }

    for (int i = 0; i < numContinuations; ++i)
    {
        if (next == end)
            return replacementCharacter;

        const auto byte = static_cast<unsigned char> (*next);
        if (byte < low || byte > high)
            return replacementCharacter; // this byte is left to start the next character

        code = (code << 6) | (byte & 0x3f);
        ++next;
        low = 0x80;
        high = 0xbf;
    }

    return code;
}

juce::String decode (const char* bytes, std::size_t numBytes)
{
    if (bytes == nullptr || numBytes == 0)
        return {};

    std::string text;
    text.reserve (numBytes);

    for (const auto* end = bytes + numBytes; bytes != end;)
    {
        const auto character = readCharacter (bytes, end);
        append (text, character != 0 ? character : replacementCharacter);
    }

    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

juce::String decode (const char* nulTerminated)
{
    return nulTerminated != nullptr ? decode (nulTerminated, std::strlen (nulTerminated)) : juce::String();
}

void append (std::string& text, juce::juce_wchar character)
{
    char bytes[8];
    juce::CharPointer_UTF8 end (bytes);
    end.write (character);
    text.append (bytes, static_cast<size_t> (end.getAddress() - bytes));
}
} // namespace Utf8Text
