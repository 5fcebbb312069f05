#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QSet>
#include <QStringList>

#include <vector>

namespace checks {

// How a result grid shows a stored value.
enum class CellForm {
    AsStored,
    DateTime, // "yyyy-MM-dd HH:mm:ss"
    Date,     // "yyyy-MM-dd"
    DayKey,   // "yyyyMMdd", a hidden sort key
    TimeKey,  // "yyyyMMddHHmmss", a hidden sort key
};

// A stored date or date-and-time text in the given form; a text that is no
// date (or empty) stays as it is.
QString FormCell(const QString& stored, CellForm form);

// The state colours of the result grids: light red for a missed visit,
// light blue for every other row.
inline const QColor MissedColour{0xFF, 0xC0, 0xC0};
inline const QColor OtherColour{0x80, 0x80, 0xFF};

// The read-only rows of a result grid, held whole, so that a double-click
// sorts them without reading them again. Without result rows it shows the
// header and one empty row, as the result windows do.
class ResultGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        QStringList cells;
        qint64 id = 0; // the result row's id, the last sort key
    };

    explicit ResultGridModel(QObject* parent = nullptr);

    // Which cells the state colours: those of `colouredColumns`, by the text
    // of `stateColumn` (`missedState` light red, anything else light blue).
    void SetStateColours(int stateColumn, const QString& missedState, const QSet<int>& colouredColumns);

    void ShowRows(const QStringList& headers, std::vector<Row> rows);
    void ShowEmpty(const QStringList& headers);

    bool hasResults() const { return !m_rows.empty(); }
    int resultCount() const { return static_cast<int>(m_rows.size()); }
    QString text(int row, int column) const;

    // Sorts the rows ascending by a column: texts that read as numbers by
    // their value and before all other texts, the others as texts; rows of
    // equal keys by id.
    void SortBy(int column);
    // Sorts rows as SortBy does, before they are shown.
    static void SortRows(std::vector<Row>& rows, int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList m_headers;
    std::vector<Row> m_rows;
    int m_stateColumn = -1;
    QString m_missedState;
    QSet<int> m_coloured;
};

} // namespace checks
