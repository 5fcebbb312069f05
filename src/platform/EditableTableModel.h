#pragma once

#include "platform/Database.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// What a column accepts: the typed text turned into the value to store, or
// std::nullopt when it is refused with `refusal`.
struct ColumnCheck {
    std::function<std::optional<QVariant>(const QString& typed)> accept;
    QString refusal;
};

// Checks for the common kinds of column. An empty text is refused too.
ColumnCheck NumberColumn(const QString& refusal);      // any decimal number
ColumnCheck WholeNumberColumn(const QString& refusal); // an integer
ColumnCheck TimeOfDayColumn(const QString& refusal);   // "H:m" or "H:m:s", stored "HH:mm:ss"

// What an editable list shows and where its edits go: the list query (its
// column aliases head the grid; it must carry its own ORDER BY), the table its
// rows come from, and the table column behind each query column.
struct GridSource {
    SqlQuery query;
    QString table;
    QStringList sourceColumns;
    // The source column that identifies a row; the view hides it.
    QString idColumn = QStringLiteral("id");
    // Query columns the user may not edit (codes and numbers).
    QSet<int> lockedColumns;
    // Query columns whose typed values are checked before they are written.
    QHash<int, ColumnCheck> columnChecks;
};

// An editable list over a query with bound values. Rows are read in batches
// as the view scrolls; an edited cell is written to its own row as soon as the
// editor commits (the user leaves the cell), by id, with the value bound.
class EditableTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int BatchSize = 256;

    EditableTableModel(std::shared_ptr<Database> db, GridSource source, QObject* parent = nullptr);

    // Reads the list afresh from its first row.
    void reload();
    // Reads one row again after it was written elsewhere than in the grid;
    // it keeps its place in the list.
    void refreshRow(int row);

    int idColumn() const { return m_idColumn; }
    // The id of a row, or an invalid QVariant outside the list.
    QVariant rowId(int row) const;
    bool isLocked(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // An edit was not written: refused by its column's check, or by the
    // database. The cell keeps the stored value; the view tells the user.
    void editRefused(const QString& message);

private:
    // Appends up to BatchSize rows from m_rows.size() on; false when the list cannot be read.
    std::vector<QVariantList> readBatch();

    std::shared_ptr<Database> m_db;
    GridSource m_source;
    QStringList m_headers;
    int m_idColumn = -1;
    std::vector<QVariantList> m_rows;
    bool m_more = false;
};

} // namespace platform
