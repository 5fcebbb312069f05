#pragma once

#include <QStringList>

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

// The order of a grid's ascending sort on one column: texts that read as
// numbers by their value and before all other texts, the others as texts;
// rows of equal keys by their ids. Returns the rows' positions in their new
// order; `keys` and `ids` hold one entry per row.
std::vector<std::size_t> AscendingOrder(const QStringList& keys, const std::vector<qint64>& ids);

// Puts `rows` in the order AscendingOrder(keys, ids) gives them.
template <typename Row>
void SortAscending(std::vector<Row>& rows, const QStringList& keys, const std::vector<qint64>& ids)
{
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (const std::size_t i : AscendingOrder(keys, ids))
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

} // namespace platform
