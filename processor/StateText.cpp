/*
 * Screens raw state bytes before the framework's XML parser sees them. Invalid UTF-8, a processing
 * instruction after an optional leading declaration, or any DOCTYPE or ENTITY text yields nullptr.
 */
#include "processor/StateText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace
{
bool containsIgnoringCase (std::string_view text, std::string_view part)
{
    return std::search (text.begin(), text.end(), part.begin(), part.end(),
                        [] (char a, char b)
                        { return std::tolower ((unsigned char) a) == std::tolower ((unsigned char) b); }) != text.end();
}
} // namespace

std::unique_ptr<juce::XmlElement> parseStateText (const char* text, int numBytes)
{
    if (text == nullptr || numBytes <= 0 || ! juce::CharPointer_UTF8::isValidString (text, numBytes))
        return nullptr;

    // The text ends at its first zero byte, as the framework's string does.
    const std::string_view whole (text, ::strnlen (text, (size_t) numBytes));

    auto rest = whole;
    const auto start = rest.find_first_not_of (" \t\r\n");
    // Only a declaration at the start, after whitespace, is skipped, and the "<?xml" match is
    // case-sensitive; for "  <?xml version="1.0"?><a/>" the rest becomes "<a/>".
    if (start != std::string_view::npos && rest.substr (start, 5) == "<?xml")
    {
        const auto declarationEnd = rest.find ("?>", start);
        if (declarationEnd == std::string_view::npos)
            return nullptr;

        rest.remove_prefix (declarationEnd + 2);
    }

    // The instruction search covers the rest, so without a declaration even a leading "<?" is
    // refused; the declaration searches cover the whole text in any letter case.
    if (rest.find ("<?") != std::string_view::npos || containsIgnoringCase (whole, "<!DOCTYPE") ||
        containsIgnoringCase (whole, "<!ENTITY"))
        return nullptr;

    return juce::parseXML (juce::String::fromUTF8 (whole.data(), (int) whole.size()));
}
