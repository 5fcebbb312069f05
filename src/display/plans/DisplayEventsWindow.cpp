/*
 * Shows the current series' events in a read-only grid next to a column of five buttons, and runs
 * add, modify, delete and print against that list. LoadGrid reads rows from EventListQuery over
 * the shared program database connection and refills the grid. Add and modify go through
 * OpenDialog, which puts a mode text into program state for DisplayEventDialog and reloads the
 * grid once the dialog closes. Delete asks first, removes the row named by the current row's id
 * column, and reloads. m_listed keeps the number of rows last read, and AddEvent uses it to find
 * the next event number.
 */
#include "display/plans/DisplayEventsWindow.h"

#include "display/plans/DisplayEventDialog.h"
#include "display/plans/DisplayEvents.h"
#include "display/plans/DisplayListReports.h"
#include "display/plans/EventDialogMode.h"
#include "display/plans/PersonnelEventTexts.h"
#include "platform/ColumnFit.h"
#include "platform/MessageBox.h"
#include "platform/ReportPrinter.h"
#include "platform/Twips.h"
#include "program/ProgramState.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace displayplans {

namespace {

// Chinese texts as a Korean system shows them.
const QString EventListCaption = QStringLiteral("慤숭\uE047零");
const QString DeleteQuestion = QStringLiteral("퀭횅땍\uF92B\uE01D뇜늪션쩌찐？");

// Sizes are in twips, as the windows were designed.
using platform::Px;

// Both sizes go through Px for the grid's minimum size; GridWidth is also the design room that the
// column starts are measured against.
constexpr int GridWidth = 5400;
constexpr int GridHeight = 5400;
// Grid columns: the number, the name and the hidden id; the row numbers are the row headings.
constexpr int NumberColumn = 0;
constexpr int NameColumn = 1;
constexpr int IdColumn = 2;

} // namespace

DisplayEventsWindow::DisplayEventsWindow(QWidget* parent) : platform::GrowingDialog(parent)
{
    setObjectName(QStringLiteral("FrmZwjSjsz"));
    setWindowTitle(EventListCaption);
    program::OpenDatabase();

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("MSHFlexGrid1"));
    m_grid->setMinimumSize(Px(GridWidth), Px(GridHeight));
    m_columns = new platform::ColumnFit(m_grid);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->verticalHeader()->setFixedWidth(Px(400));

    auto* buttons = new QVBoxLayout;
    // Each caption is paired with a member handler; the entry without one closes the window
    // through accept. The loop names the buttons Command1 to Command5 in this order.
    const std::pair<QString, void (DisplayEventsWindow::*)()> commands[] = {
        {QStringLiteral("藤  속"), &DisplayEventsWindow::AddEvent},
        {QStringLiteral("錦  맣"), &DisplayEventsWindow::ModifyEvent},
        {QStringLiteral("\uE01D  뇜"), &DisplayEventsWindow::DeleteEvent},
        {QStringLiteral("댔  丹"), &DisplayEventsWindow::PrintReport},
        {QStringLiteral("혤  \uF906"), nullptr},
    };
    int number = 1;
    for (const auto& [caption, handler] : commands) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QStringLiteral("Command%1").arg(number++));
        // Not auto-default, so a button that has focus does not become the dialog's default for
        // Enter.
        button->setAutoDefault(false);
        if (handler)
            connect(button, &QPushButton::clicked, this, handler);
        else
            connect(button, &QPushButton::clicked, this, &QDialog::accept);
        buttons->addWidget(button);
    }
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    LoadGrid();
}

void DisplayEventsWindow::LoadGrid()
{
    platform::QueryRows rows;
    try {
        // A DbError leaves rows default-constructed, so the empty-list branch below runs.
        rows = platform::ReadAll(program::Program().DbConnection, EventListQuery(program::Program().CurrentSeries));
    } catch (const platform::DbError&) {
        // A list that cannot be read shows as empty.
    }
    // clear() drops items and header labels, so both are set again in each branch.
    m_grid->clear();
    m_grid->setColumnCount(3);
    m_listed = static_cast<int>(rows.rows.size());
    // One blank row keeps cell (0, 0) valid for setCurrentCell; FirstNumber then returns empty,
    // which AddEvent and ModifyEvent read as "no events".
    if (rows.rows.empty()) {
        // The header row and one empty row.
        m_grid->setRowCount(1);
        m_grid->setHorizontalHeaderLabels({QStringLiteral("긍  뵀"), QStringLiteral("慤  숭"), QString()});
        m_grid->setVerticalHeaderLabels({QString()});
    } else {
        m_grid->setRowCount(m_listed);
        // Header labels are the query's own column names. The loop copies the first three values
        // of each row as text, so the query has to return number, name and id in that order to
        // match NumberColumn, NameColumn and IdColumn.
        m_grid->setHorizontalHeaderLabels(rows.columns);
        for (int r = 0; r < m_listed; ++r)
            for (int c = 0; c < 3; ++c)
                m_grid->setItem(r, c, new QTableWidgetItem(rows.rows[r].value(c).toString()));
    }
    platform::ColumnStarts starts;
    // With GridWidth 5400 the starts are 2500, 2400 and 0, measured against a design room of 5400;
    // the id column gets 0.
    starts.twips = {GridWidth / 2 - 200, GridWidth / 2 - 300, 0};
    starts.designRoomTwips = GridWidth;
    m_columns->SetStarts(starts);
    m_columns->Refit();
    // Row 0 is current after every load, so Modify and Delete act on the first event until the
    // user picks another row.
    m_grid->setCurrentCell(0, NumberColumn);
}

QString DisplayEventsWindow::CurrentText(int column) const
{
    // With no current row (row -1) item() returns null and the text is empty.
    const QTableWidgetItem* item = m_grid->item(m_grid->currentRow(), column);
    return item ? item->text().trimmed() : QString();
}

QString DisplayEventsWindow::FirstNumber() const
{
    const QTableWidgetItem* item = m_grid->item(0, NumberColumn);
    return item ? item->text().trimmed() : QString();
}

void DisplayEventsWindow::OpenDialog(const QString& mode)
{
    // DisplayEventDialog gets its mode only through this shared program state, so the value has to
    // be set before the dialog is constructed.
    program::Program().HandOverText = mode;
    DisplayEventDialog dialog(this);
    dialog.exec();
    // The list shows what the dialog saved once it is active again.
    LoadGrid();
}

void DisplayEventsWindow::AddEvent()
{
    // A blank first number means the grid holds only the placeholder row, so the count is 0. For
    // example, with 12 listed events NextEventNumber(12) gives the next number; if it returns
    // empty, nothing is opened.
    const int listed = FirstNumber().isEmpty() ? 0 : m_listed;
    // Three-digit numbers: the 999th event is the last.
    if (NextEventNumber(listed).isEmpty()) {
        platform::ShowMessage(this, texts::EventsFull, texts::NoticeInfoTitle, platform::MsgIcon::Information);
        return;
    }
    OpenDialog(EventAddModeText(listed));
}

void DisplayEventsWindow::ModifyEvent()
{
    // With no events there is nothing to rename.
    if (FirstNumber().isEmpty())
        return;
    OpenDialog(EventModifyModeText(CurrentText(NumberColumn), CurrentText(NameColumn)));
}

void DisplayEventsWindow::DeleteEvent()
{
    if (platform::ShowMessage(this, DeleteQuestion, texts::NoticeInfoTitle, platform::MsgIcon::Question,
                              platform::MsgButtons::OkCancel, platform::MsgAnswer::Ok)
        != platform::MsgAnswer::Ok)
        return;
    // An empty id (the placeholder row) becomes an invalid QVariant; non-numeric text would
    // convert to 0 through toLongLong.
    const QString idText = CurrentText(IdColumn);
    const QVariant id = idText.isEmpty() ? QVariant() : QVariant(idText.toLongLong());
    if (!displayplans::DeleteEvent(program::Program().DbConnection, program::Program().CurrentSeries, id))
        platform::ShowMessage(this, texts::DeleteRefused, texts::NoticeInfoTitle, platform::MsgIcon::Warning);
    // The grid is reloaded whether or not the delete succeeded.
    LoadGrid();
}

void DisplayEventsWindow::PrintReport()
{
    // The printed list uses its own query, EventPrintQuery, for the same series, laid out by
    // DisplayEventsReport.
    platform::ShowReport(this, DisplayEventsReport(), program::Program().DbConnection,
                         EventPrintQuery(program::Program().CurrentSeries));
}

} // namespace displayplans
