/*
 * Feeds parseStateText a table of texts, each marked as parsed or refused, and checks that a
 * document comes back only for those marked parsed. The accepted texts are the forms the plug-in
 * writes, with or without the declaration, and with bytes after a terminating zero. The refused
 * ones include broken UTF-8, processing instructions, entities, lower-case document types and
 * texts the framework's own parser cannot take.
 */
#include "processor/StateText.h"

#include <gtest/gtest.h>

#include <string>

TEST (StateText, ParsesWhatThePlugInWritesAndRefusesWhatTheParserCannotTake)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool parsed;
    };

    const std::string root = "<PARAMETERS><PARAM id=\"mix\" value=\"25\"/></PARAMETERS>";
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

    const Case cases[] = {
        { "declaration and root", declaration + root, true },
        { "root alone", root, true },
        { "text after the terminating zero", declaration + root + std::string (1, '\0') + "<?x?>", true },
        { "lead byte without its continuation", declaration + "<PARAMETERS a=\"\xC3\"/>", false },
        { "byte that never starts a character", declaration + "<PARAMETERS a=\"\xFF\"/>", false },
        // The framework's parser never returns from this one.
        { "processing instruction before text in an element", declaration + "<PARAMETERS><?x?>a</PARAMETERS>", false },
        { "processing instruction before the root", declaration + "<?x?>" + root, false },
        // The framework's parser expands this entity into itself until the stack overflows.
        { "entity that refers to itself",
          declaration + "<!DOCTYPE PARAMETERS [<!ENTITY a \"&xa;\">]><PARAMETERS a=\"&a;\"/>", false },
        { "document type in lower case", "<!doctype PARAMETERS>" + root, false },
        { "entity declared outside a document type", "<!ENTITY a \"25\">" + root, false },
        { "unterminated declaration", "<?xml version=\"1.0\"" + root, false },
        { "not XML", "this is not xml <<<", false },
    };

    // The length passed is the whole string, so in the terminating-zero case the parser is given
    // the bytes after the zero too.
    for (const auto& c : cases)
        EXPECT_EQ (parseStateText (c.text.data(), (int) c.text.size()) != nullptr, c.parsed) << c.what;

    // A null pointer or a zero length must yield no document.
    EXPECT_EQ (parseStateText (nullptr, 10), nullptr);
    EXPECT_EQ (parseStateText (root.data(), 0), nullptr);
}
