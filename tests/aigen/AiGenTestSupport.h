#pragma once

#include "aigen/KeywordTable.h"

#include <ostream>
#include <string>
#include <vector>

namespace aigentest
{
// Where a table row sits: its group and its number within the group, from 1.
struct RowLabel
{
    std::string group;
    int row;

    bool operator== (const RowLabel& other) const { return group == other.group && row == other.row; }
};

// The label of every row of the full table, in table order.
inline std::vector<RowLabel> tableLabels()
{
    std::vector<RowLabel> labels;
    for (const auto& group : keywordGroups)
    {
        std::vector<KeywordEntry> rows;
        group.addRows (rows);
        for (size_t i = 0; i < rows.size(); ++i)
            labels.push_back ({ group.name, static_cast<int> (i) + 1 });
    }
    return labels;
}

inline RowLabel labelOf (const std::vector<KeywordEntry>& table, const KeywordEntry* entry)
{
    static const auto labels = tableLabels();
    return labels.at (static_cast<size_t> (entry - table.data()));
}

inline std::ostream& operator<< (std::ostream& stream, const RowLabel& label)
{
    return stream << label.group << " " << label.row;
}
} // namespace aigentest
