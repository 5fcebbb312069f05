/*
 * Formats stored date texts for showing or sorting, and holds a grid's result rows as a read-only
 * table model. ShowRows and ShowEmpty replace all rows inside a model reset, and SortBy reorders
 * them in place inside another reset. data colours cells by the state column that SetStateColours
 * names. With no rows the model still reports one row of blank text, so the view shows an empty
 * line under the headers.
 */
#include "checks/ResultGridModel.h"

#include "platform/GridSort.h"
#include "platform/StoredTime.h"

#include <QDateTime>

#include <algorithm>
#include <optional>

namespace checks {

namespace {

// Read without a time zone: a stored time never falls into a clock change.
std::optional<QDateTime> ReadStoredTime(const QString& stored)
{
    // The text splits at spaces into a day and an optional time of day; more than two parts is not
    // read as a stored time.
    const QStringList parts = stored.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    // Months and days of one or two digits are both accepted.
    const QDate day = QDate::fromString(parts[0], QStringLiteral("yyyy-M-d"));
    QTime time(0, 0);
    if (parts.size() == 2) {
        // Hours, minutes and seconds are tried first, then hours and minutes alone; with no time
        // part the time is midnight.
        time = QTime::fromString(parts[1], QStringLiteral("H:m:s"));
        if (!time.isValid())
            time = QTime::fromString(parts[1], QStringLiteral("H:m"));
    }
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, Qt::UTC);
}

} // namespace

QString FormCell(const QString& stored, CellForm form)
{
    // AsStored never parses the text.
    if (form == CellForm::AsStored)
        return stored;
    const std::optional<QDateTime> time = ReadStoredTime(stored);
    // Text that does not read as a date comes back unchanged, so any form can be applied to any
    // column.
    if (!time)
        return stored;
    switch (form) {
    case CellForm::DateTime:
        return time->toString(platform::StoredTimeFormat);
    case CellForm::Date:
        return time->toString(QStringLiteral("yyyy-MM-dd"));
    case CellForm::DayKey:
        return time->toString(QStringLiteral("yyyyMMdd"));
    case CellForm::TimeKey:
        return time->toString(QStringLiteral("yyyyMMddHHmmss"));
    // This case is only there so that every enumerator is listed; AsStored has already returned
    // above.
    case CellForm::AsStored:
        break;
    }
    return stored;
}

ResultGridModel::ResultGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void ResultGridModel::SetStateColours(int stateColumn, const QString& missedState, const QSet<int>& colouredColumns)
{
    m_stateColumn = stateColumn;
    m_missedState = missedState;
    m_coloured = colouredColumns;
}

void ResultGridModel::ShowRows(const QStringList& headers, std::vector<Row> rows)
{
    beginResetModel();
    m_headers = headers;
    m_rows = std::move(rows);
    endResetModel();
}

void ResultGridModel::ShowEmpty(const QStringList& headers)
{
    ShowRows(headers, {});
}

QString ResultGridModel::text(int row, int column) const
{
    if (row < 0 || row >= resultCount())
        return {};
    // value() gives an empty string for a column past the end of the row's cells.
    return m_rows[row].cells.value(column);
}

void ResultGridModel::SortBy(int column)
{
    // An empty model has nothing to sort and is not reset.
    if (m_rows.empty())
        return;
    beginResetModel();
    SortRows(m_rows, column);
    endResetModel();
}

void ResultGridModel::SortRows(std::vector<Row>& rows, int column)
{
    // Keys and ids are built in row order, so entry i of each belongs to rows[i], and ids break
    // ties between equal keys.
    QStringList keys;
    std::vector<qint64> ids;
    for (const Row& row : rows) {
        keys << row.cells.value(column);
        ids.push_back(row.id);
    }
    platform::SortAscending(rows, keys, ids);
}

int ResultGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // An empty model reports one row, the blank placeholder under the headers.
    return m_rows.empty() ? 1 : resultCount();
}

int ResultGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant ResultGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || m_rows.empty())
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    const Row& row = m_rows[index.row()];
    if (role == Qt::DisplayRole)
        return row.cells.value(index.column());
    if (role == Qt::BackgroundRole && m_coloured.contains(index.column()))
        return row.cells.value(m_stateColumn) == m_missedState ? MissedColour : OtherColour;
    return {};
}

QVariant ResultGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_headers.value(section);
    // Vertical header numbers count from 1, and the placeholder row has no number.
    return m_rows.empty() ? QVariant() : QVariant(section + 1);
}

Qt::ItemFlags ResultGridModel::flags(const QModelIndex& index) const
{
    // Cells can be selected but carry no editable flag.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace checks
