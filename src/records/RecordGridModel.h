#pragma once

#include "platform/Database.h"

#include <QAbstractTableModel>
#include <QList>

#include <memory>
#include <vector>

namespace records {

// The records window's read-only grid (MSHFlexGrid1). Its model columns are
// the grid's columns 1 onwards; the fixed column 0 with the row numbers is
// the vertical header. In the result layout the columns are those of the
// grid query (the last three, value, id and raw time, are hidden by the
// window); the empty layout has the header row, ten columns and one blank row.
class RecordGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Layout { Empty, Result };

    explicit RecordGridModel(QObject* parent = nullptr);

    // The empty layout; its blank row shows the number 1 when `numbered`.
    void ShowEmpty(bool numbered);

    // Runs the grid query and lists its rows in the result layout, numbered
    // 1 to n. With byTourTime the rows are shown in ascending tour time (the
    // query's order then only decides which rows it delivers); otherwise in
    // the query's order. A query without rows, or one that cannot be run,
    // leaves the empty layout with its blank row numbered. Returns the rows.
    int Fill(const std::shared_ptr<platform::Database>& db, const platform::SqlQuery& query, bool byTourTime);

    Layout layout() const { return m_layout; }
    // The data rows (none in the empty layout).
    int dataRows() const { return m_layout == Layout::Result ? static_cast<int>(m_rows.size()) : 0; }
    // The hidden id of a data row; invalid outside the rows.
    QVariant rowId(int row) const;
    // The hidden ids of the data rows, top to bottom.
    std::vector<qint64> rowIds() const;
    // Takes a row out of the list; the other rows keep their numbers.
    void RemoveDataRow(int row);
    // Sorts the listed rows ascending by a model column (the tour time by its
    // hidden raw copy), numbers by their value, equal keys by id, and numbers
    // them 1 to n again. Nothing is read anew.
    void SortBy(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Layout m_layout = Layout::Empty;
    QStringList m_headers;
    std::vector<QVariantList> m_rows;
    QList<int> m_numbers; // 0: no number shown
    int m_idColumn = -1;
};

// The widths of grid columns 0 onwards, in twips, for a grid `gridWidth`
// twips wide: the empty layout's depend on the series ("Thorn시리즈" has
// narrower ones), the result layout's do not. Zero hides a column.
QList<int> GridColumnWidths(RecordGridModel::Layout layout, const QString& series, int gridWidth);

} // namespace records
