/*
 * Backs the records grid with a table model that holds either the fixed empty layout or the rows
 * of one grid query. Fill reads the rows, reorders them by the raw tour time when asked, and
 * resets the model; SortBy and RemoveDataRow then work only on the rows already held and never
 * read again. Row numbers live apart from the rows, in m_numbers, and show as the vertical header,
 * so removing a row leaves a gap while sorting renumbers. The id column, found by its header name,
 * lets the window map a grid row to its stored record, and GridColumnWidths gives the twip widths
 * the window lays the columns out with.
 */
#include "records/RecordGridModel.h"

#include "platform/GridSort.h"
#include "program/ProgramState.h"

#include <algorithm>
#include <numeric>

namespace records {

namespace {

// The empty layout's header: "리더기" in column 5 and "수치" twice, as delivered.
const QStringList EmptyHeaders = {
    QStringLiteral("순찰시간"), QStringLiteral("인원"), QStringLiteral("센서번호"), QStringLiteral("장소"),
    QStringLiteral("리더기"),   QStringLiteral("순찰내역"), QStringLiteral("수치"), QStringLiteral("수치"),
    QStringLiteral("id"),       QStringLiteral("xjsj")};

// In the grid query's select list xjsj comes first and again last, after id, which puts this copy
// at index 8; Fill's sort and SortBy on column 0 both read it.
constexpr int RawTimeColumn = 8; // model column of the hidden raw tour time

} // namespace

RecordGridModel::RecordGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    // A new model starts in the empty layout with its blank row unnumbered.
    ShowEmpty(false);
}

void RecordGridModel::ShowEmpty(bool numbered)
{
    beginResetModel();
    m_layout = Layout::Empty;
    m_headers = EmptyHeaders;
    // One blank row rather than none, so the grid still shows a row under its headers; dataRows
    // reports no data for it.
    m_rows.assign(1, QVariantList());
    // A number of 0 leaves the vertical header blank.
    m_numbers = {numbered ? 1 : 0};
    // -1 makes rowId invalid for the blank row.
    m_idColumn = -1;
    endResetModel();
}

int RecordGridModel::Fill(const std::shared_ptr<platform::Database>& db, const platform::SqlQuery& query,
                          bool byTourTime)
{
    platform::QueryRows result;
    // A read error is handled the same way as a query without rows: the numbered empty layout.
    try {
        if (db)
            result = platform::ReadAll(db, query);
    } catch (const platform::DbError&) {
        result = {};
    }
    if (result.rows.empty()) {
        ShowEmpty(true);
        return 0;
    }
    // The size check skips the sort for a result too narrow to have the raw time column.
    // stable_sort keeps rows with equal times in the order the query delivered them, so two
    // records of the same second stay in id order.
    if (byTourTime && result.columns.size() > RawTimeColumn) {
        // The stored "yyyy-MM-dd HH:mm:ss" texts compare as times.
        std::vector<std::pair<QString, size_t>> keys;
        keys.reserve(result.rows.size());
        for (size_t i = 0; i < result.rows.size(); ++i)
            keys.emplace_back(result.rows[i].at(RawTimeColumn).toString(), i);
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<QVariantList> sorted;
        sorted.reserve(result.rows.size());
        for (const auto& key : keys)
            sorted.push_back(std::move(result.rows[key.second]));
        result.rows = std::move(sorted);
    }
    beginResetModel();
    m_layout = Layout::Result;
    m_headers = result.columns;
    m_rows = std::move(result.rows);
    // Every row gets a number from 1 to n in the order just settled.
    m_numbers.resize(static_cast<qsizetype>(m_rows.size()));
    std::iota(m_numbers.begin(), m_numbers.end(), 1);
    // indexOf gives -1 when the result has no "id" column, and rowId then stays invalid for every
    // row.
    m_idColumn = static_cast<int>(m_headers.indexOf(QStringLiteral("id")));
    endResetModel();
    return static_cast<int>(m_rows.size());
}

QVariant RecordGridModel::rowId(int row) const
{
    // These guards keep the empty layout's blank row and out-of-range rows from yielding an id.
    if (m_layout != Layout::Result || row < 0 || row >= static_cast<int>(m_rows.size()) || m_idColumn < 0)
        return {};
    return m_rows[static_cast<size_t>(row)].value(m_idColumn);
}

std::vector<qint64> RecordGridModel::rowIds() const
{
    std::vector<qint64> ids;
    // toLongLong turns an invalid id into 0.
    for (int row = 0; row < dataRows(); ++row)
        ids.push_back(rowId(row).toLongLong());
    return ids;
}

void RecordGridModel::SortBy(int column)
{
    if (m_layout != Layout::Result || column < 0 || column >= static_cast<int>(m_headers.size()))
        return;
    // Column 0 is sorted by the raw copy in column 8.
    const int keyColumn = column == 0 ? RawTimeColumn : column;
    QStringList keys;
    for (const QVariantList& row : m_rows)
        keys << row.value(keyColumn).toString();
    // The ids are taken before the reset, one per row in the current order, so they run parallel
    // to keys.
    const std::vector<qint64> ids = rowIds();
    beginResetModel();
    // Rows, keys and ids are three parallel lists with one entry per row.
    platform::SortAscending(m_rows, keys, ids);
    // Numbering restarts at 1, which closes any gaps left by RemoveDataRow.
    std::iota(m_numbers.begin(), m_numbers.end(), 1);
    endResetModel();
}

void RecordGridModel::RemoveDataRow(int row)
{
    if (m_layout != Layout::Result || row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    // A row removal rather than a model reset, so the view only drops this one row.
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    // The number leaves with its row, so later rows keep theirs: removing the second of rows
    // numbered 1, 2, 3 leaves 1 and 3.
    m_numbers.removeAt(row);
    endRemoveRows();
}

int RecordGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int RecordGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant RecordGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= static_cast<int>(m_rows.size()))
        return {};
    const QVariantList& row = m_rows[static_cast<size_t>(index.row())];
    // A row shorter than the headers shows blanks in its missing columns; every value is shown as
    // text.
    return index.column() < row.size() ? row.at(index.column()).toString() : QString();
}

QVariant RecordGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_headers.value(section);
    // value() gives 0 past the end, so a section without a number shows blank.
    const int number = m_numbers.value(section);
    return number > 0 ? QString::number(number) : QString();
}

// Entry 0 is the row-number column, always 200 twips. The result layout gives ten entries for the
// nine query columns, the empty layout eleven for its ten; for a grid 11670 twips wide each sixth
// is 1945.
QList<int> GridColumnWidths(RecordGridModel::Layout layout, const QString& series, int gridWidth)
{
    const double w = gridWidth;
    const int sixth = qRound(w / 6);
    if (layout == RecordGridModel::Layout::Result)
        return {200, sixth, sixth, sixth, sixth, sixth, sixth, 0, 0, 0};
    if (series.trimmed() == program::Series::Thorn) {
        const int eighth = qRound(w / 8);
        // Thorn's empty layout shows six data columns an eighth wide, the last 100 twips narrower:
        // 1459 five times and then 1359 for a grid 11670 wide.
        return {200, eighth, eighth, eighth, eighth, eighth, qRound(w / 8 - 100), 0, 0, 0, 0};
    }
    return {200, sixth, sixth, sixth, sixth, sixth, sixth, 0, 0, 0, 0};
}

} // namespace records
