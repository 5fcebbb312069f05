#pragma once

#include "checks/ResultGridModel.h"
#include "checks/ResultQuery.h"
#include "platform/GridView.h"
#include "platform/GrowingDialog.h"
#include "platform/ReportLayout.h"
#include "platform/Twips.h"

#include <QRect>
#include <QSet>
#include <QSize>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QToolBar;

namespace platform {
class BusyPanel;
}

namespace checks {

// One column of a result grid.
struct ResultGridColumn {
    QString caption; // the query's alias, which heads the column
    QString column;  // the result table's column shown
    CellForm form = CellForm::AsStored;
    int widthTwips = 0; // 0: a hidden column
    bool merges = false;   // equal neighbours show one cell (within the merged block to the left)
    bool coloured = false; // the state colour
    bool tooltip = false;  // a click shows the record tooltip
    int sortKey = -1; // a double-click sorts by this grid column instead
};

// What a result window supplies to the base.
struct ResultWindowSpec {
    QString name;    // the window's name (object name)
    QString caption; // its title
    QSize sizeTwips;
    QStringList buttons; // toolbar captions, by position from 1
    int toolbarTwips = 420; // the toolbar's height
    QString table;       // the result table
    QRect gridTwips;
    std::vector<ResultGridColumn> columns;
    // The layout without result rows: the headers and their widths (none:
    // those of the columns).
    QStringList emptyHeaders;
    std::vector<int> emptyWidthsTwips; // 0: hidden; below 0: the grid's default width
    int stateColumn = -1;
    QString missedState = QStringLiteral("미순찰");
    // The tooltip: "현재 기록<row>   <total text><count>"; no text, no tooltip.
    QString tooltipTotal;
    bool rowNumbers = false; // a fixed column numbering the rows
    // The busy panel over the grid, its text and the name of its label.
    QRect busyTwips;
    QString busyText;
    QString busyLabelName = QStringLiteral("Label4");
};

// What print or export delivers: `columns` of the rows `where` selects, in
// `order`, or, while the grid is sorted by a column, in the grid's order.
struct ResultRows {
    std::vector<ResultColumnAlias> columns;
    platform::SqlQuery where;
    QStringList order;
};

// The base of the check and assessment result windows: a toolbar whose
// buttons act by position, a read-only grid of the result rows with the
// state colours, merged cells, a record tooltip and a double-click sort (on a
// cell or on a column's heading), the busy panel, and print and export of the
// same rows. A run disables the keys and the grid, and the window cannot be
// closed until it has ended. The grid takes the room the window is given.
class ResultWindow : public platform::GrowingDialog {
    Q_OBJECT
public:
    ResultWindow(ResultWindowSpec spec, QWidget* parent);
    ~ResultWindow() override;

    // Presses toolbar button `position` (from 1), as a click does.
    void PressButton(int position);

    QToolBar* toolbar() const { return m_toolbar; }
    platform::GridView* grid() const { return m_grid; }
    ResultGridModel* model() const { return m_model; }
    bool running() const { return m_running; }

protected:
    // A toolbar button was pressed; the grid has the focus.
    virtual void OnButton(int position) = 0;
    // The grid was sorted by a double-click on `column`.
    virtual void OnColumnSorted(int column) { Q_UNUSED(column); }
    // The grid column by whose double-click order the grid lists its rows
    // now; none (-1) while they come as read.
    int sortColumn() const { return m_sortColumn; }

    const ResultWindowSpec& spec() const { return m_spec; }

    // The grid query: the grid columns under their captions and `id`.
    platform::SqlQuery GridQuery(const platform::SqlQuery& where, const QStringList& order) const;
    // Lists the rows of a grid query (its last column the id), sorted as a
    // double-click on grid column `sortColumn` sorts them (none: as read).
    void LoadResultGrid(const platform::SqlQuery& gridQuery, int sortColumn = -1);
    // Print preview and export of rows, in the grid's order; nothing when
    // they cannot be read.
    void PrintRows(const platform::ReportLayout& layout, const ResultRows& rows);
    void ExportRows(const ResultRows& rows, int dateColumns);
    // Runs work with the busy panel shown and the keys and grid disabled.
    void RunBusy(const std::function<void()>& work);
    // Empties the result table and closes the window.
    void ClearResultsAndClose();
    // Buttons that the role "일반관리자" may not use, disabled for the window's life.
    void DisableForGeneralAdmin(const QSet<int>& positions);
    static void LetEventsThrough();

private:
    std::optional<platform::QueryRows> ReadRows(const ResultRows& rows) const;
    // The grid column whose texts a double-click on `column` sorts by.
    int SortKeyOf(int column) const;
    void ShowTooltip(const QModelIndex& index);
    void SortByColumn(int column);
    void ApplyMerges();
    void SetWidths(const std::vector<int>& twips);
    void SetKeysEnabled(bool enabled);

    ResultWindowSpec m_spec;
    QToolBar* m_toolbar = nullptr;
    std::vector<QAction*> m_buttons;
    QSet<int> m_roleDisabled;
    platform::GridView* m_grid = nullptr;
    ResultGridModel* m_model = nullptr;
    platform::BusyPanel* m_busy = nullptr;
    bool m_running = false;
    int m_sortColumn = -1;
};

} // namespace checks
