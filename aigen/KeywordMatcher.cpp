#include "aigen/KeywordMatcher.h"

#include <algorithm>
#include <map>

KeywordMatcher::KeywordMatcher (const std::vector<std::string>& words)
{
    // The trie of the words, children kept in byte order while it grows.
    std::vector<std::map<unsigned char, std::int32_t>> children (1);
    wordNodes.reserve (words.size());

    for (const auto& word : words)
    {
        std::int32_t node = 0;
        for (const auto c : word)
        {
            const auto byte = static_cast<unsigned char> (c);
            const auto found = children[(size_t) node].find (byte);
            if (found != children[(size_t) node].end())
            {
                node = found->second;
                continue;
            }
            const auto child = static_cast<std::int32_t> (children.size());
            children[(size_t) node].emplace (byte, child);
            children.emplace_back();
            node = child;
        }
        wordNodes.push_back (node);
    }

    nodes.resize (children.size());
    for (size_t n = 0; n < children.size(); ++n)
    {
        nodes[n].firstEdge = static_cast<std::int32_t> (edges.size());
        nodes[n].numEdges = static_cast<std::int32_t> (children[n].size());
        for (const auto& [byte, child] : children[n])
            edges.push_back (static_cast<std::uint32_t> (child) << 8 | byte);
    }

    // The root's moves: to its child, or back to itself.
    rootNext.fill (0);
    for (const auto& [byte, child] : children[0])
        rootNext[byte] = child;

    // Failure links breadth first, so a node's link is known before its children need it.
    std::vector<std::int32_t> queue;
    queue.reserve (nodes.size());
    for (const auto& entry : children[0])
        queue.push_back (entry.second); // their links stay at the root

    for (size_t head = 0; head < queue.size(); ++head)
    {
        const auto node = queue[head];
        for (const auto& [byte, child] : children[(size_t) node])
        {
            nodes[(size_t) child].fail = next (nodes[(size_t) node].fail, byte);
            queue.push_back (child);
        }
    }
}

std::int32_t KeywordMatcher::childOf (std::int32_t node, unsigned char byte) const noexcept
{
    const auto& n = nodes[(size_t) node];
    for (auto e = n.firstEdge; e < n.firstEdge + n.numEdges; ++e)
    {
        const auto edge = edges[(size_t) e];
        if ((edge & 0xff) == byte)
            return static_cast<std::int32_t> (edge >> 8);
    }
    return -1;
}

std::int32_t KeywordMatcher::next (std::int32_t node, unsigned char byte) const noexcept
{
    // Each failure step goes to a shorter prefix, and each byte lengthens it by one at most, so
    // the steps over a whole text are bounded by its length.
    while (node != 0)
    {
        const auto child = childOf (node, byte);
        if (child >= 0)
            return child;
        node = nodes[(size_t) node].fail;
    }
    return rootNext[byte];
}

std::vector<bool> KeywordMatcher::find (const char* text, std::size_t length) const
{
    // reached[n]: the prefix of node n occurs in the text. Reaching a node means every suffix
    // on its failure chain occurs too; the chain is walked only up to the first node already
    // marked, whose own chain is marked, so each node is marked once.
    std::vector<char> reached (nodes.size(), 0);
    reached[0] = 1;

    std::int32_t node = 0;
    for (std::size_t i = 0; i < length; ++i)
    {
        node = next (node, static_cast<unsigned char> (text[i]));
        for (auto n = node; reached[(size_t) n] == 0; n = nodes[(size_t) n].fail)
            reached[(size_t) n] = 1;
    }

    std::vector<bool> found (wordNodes.size());
    for (size_t w = 0; w < wordNodes.size(); ++w)
        found[w] = reached[(size_t) wordNodes[w]] != 0;
    return found;
}
