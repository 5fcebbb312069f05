#pragma once

#include "platform/Database.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

namespace platform {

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
