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
// std::nullopt when it is refused with `refusal`. A checked column is shown
// and edited as text (`shown`, or the stored value as text), so what the
// user types reaches the check unchanged.
struct ColumnCheck {
    std::function<std::optional<QVariant>(const QString& typed)> accept;
    QString refusal;
    std::function<QString(const QVariant& stored)> shown;
};

// Checks for the common kinds of column. An empty text is refused too.
// A plain decimal number: digits with at most one decimal sign of the
// system's locale and a leading minus, no exponent, base prefix or group
// separator; one that a stored number cannot hold exactly is refused. Shown
// in the same form.
ColumnCheck NumberColumn(const QString& refusal);
// An integer, not below `minimum` when one is given.
ColumnCheck WholeNumberColumn(const QString& refusal, std::optional<qlonglong> minimum = std::nullopt);
ColumnCheck TimeOfDayColumn(const QString& refusal);   // "H:m" or "H:m:s", stored "HH:mm:ss"

// Writes an accepted edit of a cell in place of the plain update of its
// column: gives the refusal to tell when it wrote nothing; throws DbError
// when the database refuses.
using CellWriter = std::function<std::optional<QString>(const QVariant& id, const QVariant& value)>;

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
    // Query columns whose accepted edits are written by their own writer.
    QHash<int, CellWriter> cellWriters;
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
    // A cell's text as the view shows and edits it.
    QString cellText(int column, const QVariant& value) const;

    std::shared_ptr<Database> m_db;
    GridSource m_source;
    QStringList m_headers;
    int m_idColumn = -1;
    std::vector<QVariantList> m_rows;
    bool m_more = false;
};

} // namespace platform
