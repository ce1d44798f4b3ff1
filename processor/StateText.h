#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The XML of a saved state (and of a preset file, which holds the same XML), parsed with the
// framework's parser once the text is known to be safe for it; nullptr for text that is refused
// or does not parse. Refused: text that is not UTF-8 (the parser reads past the end of it); text
// with a processing instruction anywhere after the XML declaration (the parser never returns
// from one that is followed by text inside an element); and text with a document type or entity
// declaration (the parser expands an entity that refers to itself until the stack overflows, and
// reads the files that external ones name). This plug-in writes none of them.
std::unique_ptr<juce::XmlElement> parseStateText (const char* text, int numBytes);
