/*
 * Holds log lines back in a pending list and moves them into the shown rows with one insert per
 * flush, tracking the widest line by display cells for the list's delegate.
 */
#include "registration/LogListModel.h"

#include "platform/TextCells.h"

namespace registration {

namespace {
constexpr int FlushIntervalMs = 50;
}

LogListModel::LogListModel(QObject* parent) : QAbstractListModel(parent)
{
    m_sinceFlush.start();
}

void LogListModel::clear()
{
    beginResetModel();
    m_lines.clear();
    m_pending.clear();
    m_widest.clear();
    m_widestCells = 0;
    endResetModel();
    m_sinceFlush.restart();
}

void LogListModel::add(const QStringList& lines)
{
    m_pending += lines;
    // Lines added within 50 ms of the last flush or clear wait for a later add or an explicit
    // flush.
    if (m_sinceFlush.elapsed() >= FlushIntervalMs)
        flush();
}

void LogListModel::flush()
{
    m_sinceFlush.restart();
    if (m_pending.isEmpty())
        return;
    for (const QString& line : std::as_const(m_pending)) {
        const int cells = platform::DisplayCells(line);
        // Only a strictly wider line replaces the widest, so among equally wide lines the first
        // one is kept.
        if (cells > m_widestCells) {
            m_widestCells = cells;
            m_widest = line;
        }
    }
    const int first = static_cast<int>(m_lines.size());
    // With 10 rows shown and 3 pending, rows 10 to 12 are announced; the empty check above keeps
    // the range from ending before it starts.
    beginInsertRows({}, first, first + static_cast<int>(m_pending.size()) - 1);
    m_lines += m_pending;
    m_pending.clear();
    endInsertRows();
}

int LogListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

QVariant LogListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_lines.size())
        return {};
    return m_lines.at(index.row());
}

} // namespace registration
