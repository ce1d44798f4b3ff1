#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Finds which of a fixed set of words occur in a text, anywhere, inside longer words too, in one
// pass over the text: an automaton over bytes (Aho-Corasick) built once from the words. The time
// grows with the text's length plus the automaton's size, however many words there are and
// however often they occur. Words and text are compared byte for byte, so both are UTF-8 and
// any case folding is the caller's; a UTF-8 word found among a text's bytes is found among its
// characters.
//
// Immutable after construction: find may run on any thread, several at once.
class KeywordMatcher
{
public:
    explicit KeywordMatcher (const std::vector<std::string>& words);

    // For each word, in the order given: whether it occurs in the text. An empty word occurs in
    // every text.
    std::vector<bool> find (const char* text, std::size_t length) const;

private:
    struct Node
    {
        std::int32_t fail = 0;      // the node of the longest proper suffix that is also a prefix
        std::int32_t firstEdge = 0; // this node's edges in `edges`, sorted by byte
        std::int32_t numEdges = 0;
    };

    std::int32_t childOf (std::int32_t node, unsigned char byte) const noexcept;
    std::int32_t next (std::int32_t node, unsigned char byte) const noexcept;

    std::vector<Node> nodes;                   // node 0 is the root, the empty prefix
    std::vector<std::uint32_t> edges;          // child << 8 | byte
    std::array<std::int32_t, 256> rootNext {}; // the root's moves, where most steps start
    std::vector<std::int32_t> wordNodes;       // the node at which each word ends
};
