/*
 * A base dialog for the result windows, built from a ResultWindowSpec. It holds a toolbar of
 * numbered buttons, a grid over a ResultGridModel and a busy panel, each set to grow with the
 * dialog. Button presses pass through PressButton to OnButton. LoadResultGrid reads rows, formats
 * and sorts them, then merges cells and sets the column widths, and a header double-click sorts
 * again through SortByColumn and OnColumnSorted. PrintRows and ExportRows read the rows again in
 * the grid's current order. RunBusy sets m_running, which PressButton and SortByColumn check and
 * which SetKeysEnabled combines with the buttons disabled for a role.
 */
#include "checks/ResultWindow.h"

#include "checks/CheckResults.h"
#include "platform/BusyPanel.h"
#include "platform/GridView.h"
#include "platform/ReportPrinter.h"
#include "platform/SpanTextDelegate.h"
#include "platform/WindowToolbar.h"
#include "program/ExportToExcel.h"
#include "program/ProgramState.h"
#include "program/Roles.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace checks {

using platform::Px;

namespace {

QStyle::StandardPixmap IconAt(int position, int count)
{
    // Positions count from 1. The last button always gets the close icon, and the others cycle
    // through five icons: positions 1 to 5 take entries 0 to 4, and position 6 starts again at
    // entry 0.
    if (position == count)
        return QStyle::SP_DialogCloseButton;
    static const QStyle::StandardPixmap icons[] = {QStyle::SP_MediaPlay, QStyle::SP_FileDialogContentsView,
                                                   QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogSaveButton,
                                                   QStyle::SP_TrashIcon};
    return icons[(position - 1) % 5];
}

} // namespace

ResultWindow::ResultWindow(ResultWindowSpec spec, QWidget* parent)
    : platform::GrowingDialog(parent), m_spec(std::move(spec))
{
    setObjectName(m_spec.name);
    setWindowTitle(m_spec.caption);
    resize(Px(m_spec.sizeTwips.width()), Px(m_spec.sizeTwips.height()));

    std::vector<platform::ToolbarButton> buttons;
    for (int position = 1; position <= m_spec.buttons.size(); ++position)
        buttons.push_back({QString(), m_spec.buttons[position - 1], IconAt(position, m_spec.buttons.size())});
    m_toolbar = platform::MakeToolbar(this, Px(m_spec.toolbarTwips), buttons, [this](int position) { PressButton(position); });
    // The actions are collected in toolbar order, and PressButton and SetKeysEnabled index them by
    // position minus one.
    for (QAction* action : m_toolbar->actions())
        m_buttons.push_back(action);

    m_model = new ResultGridModel(this);
    QSet<int> coloured;
    // Column indexes in spec.columns are also the model's, because GridQuery selects the columns
    // in that order.
    for (int c = 0; c < int(m_spec.columns.size()); ++c)
        if (m_spec.columns[c].coloured)
            coloured.insert(c);
    m_model->SetStateColours(m_spec.stateColumn, m_spec.missedState, coloured);
    m_grid = new platform::GridView(this);
    m_grid->setObjectName(QStringLiteral("MSHFlexGrid1"));
    m_grid->setGeometry(Px(m_spec.gridTwips));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setVisible(m_spec.rowNumbers);
    // Rows are 285 twips high, turned into pixels.
    m_grid->verticalHeader()->setDefaultSectionSize(Px(285));
    m_grid->setModel(m_model);
    new platform::SpanTextDelegate(m_grid);
    // A single click sets the row tooltip, and a heading double-click sorts by that column.
    connect(m_grid, &platform::GridView::clicked, this, &ResultWindow::ShowTooltip);
    connect(m_grid, &platform::GridView::columnDoubleClicked, this, &ResultWindow::SortByColumn);

    m_busy = new platform::BusyPanel(QStringLiteral("鑒앴뇹잿："), Px(QRect(240, 420, 1125, 990)), this);
    m_busy->setObjectName(QStringLiteral("Frame3"));
    m_busy->setGeometry(Px(m_spec.busyTwips));
    m_busy->setStyleSheet(QStringLiteral("QGroupBox { color: #FF8080; }"));
    auto* text = new QLabel(m_spec.busyText, m_busy);
    text->setObjectName(m_spec.busyLabelName);
    text->move(Px(1560), Px(795));
    text->adjustSize();

    // The toolbar only widens, the grid takes the room that is gained, and the busy panel stays
    // centred.
    Grows(m_toolbar, Wider);
    Grows(m_grid, TakesRoom);
    Grows(m_busy, StaysCentred);
}

ResultWindow::~ResultWindow() = default;

void ResultWindow::PressButton(int position)
{
    // A press is ignored while a run is going, when the position is out of range, or when that
    // button is disabled.
    if (m_running || position < 1 || position > int(m_buttons.size()) || !m_buttons[position - 1]->isEnabled())
        return;
    // Focus moves to the grid before the button's work starts.
    m_grid->setFocus();
    OnButton(position);
}

platform::SqlQuery ResultWindow::GridQuery(const platform::SqlQuery& where, const QStringList& order) const
{
    std::vector<ResultColumnAlias> columns;
    for (const ResultGridColumn& c : m_spec.columns)
        columns.push_back({c.column, c.caption});
    // The id is selected last so that LoadResultGrid can take it from the final column.
    columns.push_back({QStringLiteral("id"), QString()});
    return ResultSelect(m_spec.table, columns, where, order);
}

void ResultWindow::LoadResultGrid(const platform::SqlQuery& gridQuery, int sortColumn)
{
    platform::QueryRows read;
    try {
        if (program::Program().DbConnection)
            read = platform::ReadAll(program::Program().DbConnection, gridQuery);
    } catch (const platform::DbError&) {
        read = {};
    }
    // Any out-of-range column becomes -1, which keeps the rows in query order, and ReadRows then
    // reads without sorting again.
    m_sortColumn = sortColumn >= 0 && sortColumn < int(m_spec.columns.size()) ? sortColumn : -1;
    m_grid->clearSpans();
    m_grid->setToolTip(QString());
    if (read.rows.empty()) {
        // The spec's own empty headers and widths win when it gives them; otherwise the column
        // captions and widths are used.
        if (!m_spec.emptyHeaders.isEmpty()) {
            m_model->ShowEmpty(m_spec.emptyHeaders);
            SetWidths(m_spec.emptyWidthsTwips);
            return;
        }
        QStringList headers;
        std::vector<int> widths;
        for (const ResultGridColumn& c : m_spec.columns) {
            headers << c.caption;
            widths.push_back(c.widthTwips);
        }
        m_model->ShowEmpty(headers);
        SetWidths(widths);
        return;
    }
    // For example, five spec columns plus the id give six read columns, so five are shown.
    const int shown = int(read.columns.size()) - 1; // the id comes last
    std::vector<ResultGridModel::Row> rows;
    rows.reserve(read.rows.size());
    for (const QVariantList& values : read.rows) {
        ResultGridModel::Row row;
        row.cells.reserve(shown);
        for (int c = 0; c < shown; ++c)
            row.cells << FormCell(values[c].toString(),
                                  c < int(m_spec.columns.size()) ? m_spec.columns[c].form : CellForm::AsStored);
        row.id = values[shown].toLongLong();
        rows.push_back(std::move(row));
    }
    // Sorted before they are shown: each showing refits every column.
    if (m_sortColumn >= 0)
        ResultGridModel::SortRows(rows, SortKeyOf(m_sortColumn));
    // Headers are the query's column names, so a column with a caption shows its caption through
    // the alias.
    m_model->ShowRows(read.columns.mid(0, shown), std::move(rows));
    ApplyMerges();
    std::vector<int> widths;
    for (const ResultGridColumn& c : m_spec.columns)
        widths.push_back(c.widthTwips);
    SetWidths(widths);
}

void ResultWindow::SetWidths(const std::vector<int>& twips)
{
    platform::ColumnStarts starts;
    starts.twips = twips;
    // The widths are padded with zeros, or cut, to the model's column count.
    starts.twips.resize(size_t(m_model->columnCount()), 0);
    starts.designRoomTwips = m_spec.gridTwips.width();
    m_grid->SetColumnStarts(std::move(starts));
}

void ResultWindow::ApplyMerges()
{
    m_grid->clearSpans();
    if (!m_model->hasResults())
        return;
    // Each merging column joins equal neighbours only inside a joined block
    // of the merging column to its left.
    std::vector<std::pair<int, int>> blocks = {{0, m_model->resultCount()}};
    // Blocks are half-open row ranges. Example: column 0 holds A, A, B and column 1 holds x, x, x.
    // Column 0 spans rows 0 and 1 and keeps only the block [0, 2), so column 1 spans rows 0 and 1
    // while row 2 stays alone. A merging column with no run of two leaves no blocks, and the loop
    // stops.
    for (int c = 0; c < int(m_spec.columns.size()) && !blocks.empty(); ++c) {
        if (!m_spec.columns[c].merges)
            continue;
        std::vector<std::pair<int, int>> joined;
        for (const auto& [first, end] : blocks) {
            int start = first;
            // r runs up to end itself, so the last run in a block is also closed and spanned.
            for (int r = first + 1; r <= end; ++r) {
                if (r < end && m_model->text(r, c) == m_model->text(start, c))
                    continue;
                if (r - start > 1) {
                    m_grid->setSpan(start, c, r - start, 1);
                    joined.emplace_back(start, r);
                }
                start = r;
            }
        }
        blocks = std::move(joined);
    }
}

void ResultWindow::ShowTooltip(const QModelIndex& index)
{
    const int column = index.column();
    // A tooltip is set only when there are rows, the spec gives tooltipTotal and the clicked
    // column is marked tooltip; otherwise any old tooltip is cleared.
    if (!m_model->hasResults() || m_spec.tooltipTotal.isEmpty() || column >= int(m_spec.columns.size())
        || !m_spec.columns[column].tooltip) {
        m_grid->setToolTip(QString());
        return;
    }
    // The fixed text is filled with the row number counting from 1, tooltipTotal and the row
    // count.
    m_grid->setToolTip(QStringLiteral("현재 기록%1   %2%3")
                           .arg(index.row() + 1)
                           .arg(m_spec.tooltipTotal)
                           .arg(m_model->resultCount()));
}

void ResultWindow::SortByColumn(int column)
{
    if (m_running || column < 0 || column >= int(m_spec.columns.size()))
        return;
    // The current row stays where it was (the first after a heading's double-click without one).
    const int row = std::max(0, m_grid->currentIndex().row());
    m_model->SortBy(SortKeyOf(column));
    m_sortColumn = column;
    ApplyMerges();
    // The same row number is made current in the sorted column, so the position stays the same
    // while the row's contents may change.
    m_grid->setCurrentIndex(m_model->index(row, column));
    OnColumnSorted(column);
}

int ResultWindow::SortKeyOf(int column) const
{
    // A negative sortKey means the column sorts by its own text.
    return m_spec.columns[column].sortKey >= 0 ? m_spec.columns[column].sortKey : column;
}

std::optional<platform::QueryRows> ResultWindow::ReadRows(const ResultRows& rows) const
{
    const auto& db = program::Program().DbConnection;
    if (!db)
        return std::nullopt;
    try {
        // An unsorted grid reads in query order; a sorted one reads in the grid's order, by the
        // field and form of the sort key's column.
        if (m_sortColumn < 0)
            return platform::ReadAll(db, ResultSelect(m_spec.table, rows.columns, rows.where, rows.order));
        const ResultGridColumn& key = m_spec.columns[SortKeyOf(m_sortColumn)];
        return ReadInGridOrder(db, m_spec.table, rows.columns, rows.where, rows.order, {key.column, key.form});
    } catch (const platform::DbError&) {
        return std::nullopt;
    }
}

void ResultWindow::PrintRows(const platform::ReportLayout& layout, const ResultRows& rows)
{
    if (const std::optional<platform::QueryRows> read = ReadRows(rows))
        platform::ShowReport(this, layout, *read);
}

void ResultWindow::ExportRows(const ResultRows& rows, int dateColumns)
{
    if (const std::optional<platform::QueryRows> read = ReadRows(rows))
        program::ExportToExcel(*read, dateColumns, this);
}

void ResultWindow::RunBusy(const std::function<void()>& work)
{
    // A second call during a run is refused, so work never nests.
    if (m_running)
        return;
    m_running = true;
    SetKeysEnabled(false);
    m_busy->setBusy(true);
    // Events are processed so that the disabled keys and the busy panel show before the work runs
    // on this same thread, and again afterwards so that its results paint before the keys come
    // back.
    LetEventsThrough();
    work();
    LetEventsThrough();
    m_busy->setBusy(false);
    SetKeysEnabled(true);
    m_running = false;
}

void ResultWindow::SetKeysEnabled(bool enabled)
{
    for (int position = 1; position <= int(m_buttons.size()); ++position)
        m_buttons[position - 1]->setEnabled(enabled && !m_roleDisabled.contains(position));
    m_grid->setEnabled(enabled);
}

void ResultWindow::ClearResultsAndClose()
{
    ClearCheckResults(program::Program().DbConnection, m_spec.table);
    // The dialog closes with accept once the table's results are cleared.
    accept();
}

void ResultWindow::DisableForGeneralAdmin(const QSet<int>& positions)
{
    // Only the General role is affected; for other roles the set of role-disabled buttons is left
    // as it was.
    if (program::Program().UserRole.trimmed() != program::Roles::General)
        return;
    m_roleDisabled = positions;
    // The change shows at once, and keys stay off if a run is in progress.
    SetKeysEnabled(!m_running);
}

void ResultWindow::LetEventsThrough()
{
    QCoreApplication::processEvents();
}

} // namespace checks
