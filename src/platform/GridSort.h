#pragma once

#include <QStringList>

#include <cstddef>
#include <vector>

namespace platform {

// The order of a grid's ascending sort on one column: texts that read as
// numbers by their value and before all other texts, the others as texts;
// rows of equal keys by their ids. Returns the rows' positions in their new
// order; `keys` and `ids` hold one entry per row.
std::vector<std::size_t> AscendingOrder(const QStringList& keys, const std::vector<qint64>& ids);

} // namespace platform
