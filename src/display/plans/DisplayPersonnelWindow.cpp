/*
 * A resizable window with a toolbar above an editable grid of the current series' persons, backed
 * by an EditableTableModel built from PersonGridSource. Toolbar positions map to keys through
 * ToolKeys, and RunKey sends each key to a command. Each command first commits any pending grid
 * edit. Add and both deletes reload the model afterwards. m_currentId follows the grid's current
 * row and is cleared on each reload, so a delete uses the id of the row that was current when it
 * was asked for.
 */
#include "display/plans/DisplayPersonnelWindow.h"

#include "display/plans/DisplayListReports.h"
#include "display/plans/DisplayPersonDialog.h"
#include "display/plans/DisplayPersonnel.h"
#include "display/plans/PersonnelEventTexts.h"
#include "platform/EditableTableModel.h"
#include "platform/GridView.h"
#include "platform/MessageBox.h"
#include "platform/ReportPrinter.h"
#include "platform/Twips.h"
#include "platform/WindowToolbar.h"
#include "program/ExportToExcel.h"
#include "program/ProgramState.h"

#include <QHeaderView>
#include <QToolBar>

namespace displayplans {

namespace {

// Chinese texts as a Korean system shows them.
const QString PersonnelListCaption = QStringLiteral("훙逃객큐\uE047零");

// Sizes are in twips, as the windows were designed.
using platform::Px;

constexpr int WindowWidth = 9600;
constexpr int WindowHeight = 6300;
constexpr int ToolbarHeight = 360;

// The keys are "a", "b", "d", "e", "f" and "g", in toolbar order; RunKey matches the same strings.
const std::vector<platform::ToolbarButton>& ToolKeys()
{
    static const std::vector<platform::ToolbarButton> keys = {
        {QStringLiteral("a"), QStringLiteral("藤속훙逃"), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("b"), QStringLiteral("\uE01D뇜寧係"), QStyle::SP_DialogDiscardButton},
        {QStringLiteral("d"), QStringLiteral("\uE01D뇜홍꼬"), QStyle::SP_TrashIcon},
        {QStringLiteral("e"), QStringLiteral("댔丹鑒앴"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("f"), QStringLiteral("Excel돔놔"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("g"), QStringLiteral("럿  쀼   "), QStyle::SP_DialogCloseButton},
    };
    return keys;
}

} // namespace

DisplayPersonnelWindow::DisplayPersonnelWindow(QWidget* parent) : platform::GrowingDialog(parent)
{
    setObjectName(QStringLiteral("FrmZwjRenyuan"));
    setWindowTitle(PersonnelListCaption);
    resize(Px(WindowWidth), Px(WindowHeight));
    program::OpenDatabase();

    // The toolbar reports a 1-based position, so position 1 reads ToolKeys()[0] and runs key "a".
    QToolBar* toolbar = platform::MakeToolbar(this, Px(ToolbarHeight), ToolKeys(),
                                              [this](int position) { RunKey(ToolKeys()[position - 1].key); });

    m_grid = new platform::GridView(this);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    // This is only the starting geometry below the toolbar; the Grows calls below decide how the
    // toolbar and grid take extra room.
    m_grid->setGeometry(0, Px(ToolbarHeight), width(), height() - Px(ToolbarHeight));
    m_grid->verticalHeader()->setDefaultSectionSize(Px(300));
    m_grid->setNoticeTitle(texts::NoticeTitle);
    m_model = new platform::EditableTableModel(program::Program().DbConnection,
                                               PersonGridSource(program::Program().CurrentSeries), this);
    m_grid->setModel(m_model);
    // The number column is locked; the width is the same for every column.
    m_grid->setColumnHidden(m_model->idColumn(), true);
    // Each column starts at 9600 / 4 - 100 = 2300 against a room of 9600.
    m_grid->SetColumnStarts(platform::EveryColumn(WindowWidth / 4 - 100, WindowWidth));
    Grows(toolbar, Wider);
    Grows(m_grid, TakesRoom);
    // Keeps m_currentId in step with the current row, so the delete-one command knows its row
    // without reading the view.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { m_currentId = m_model->rowId(current.row()); });

    LoadGrid();
}

void DisplayPersonnelWindow::RunKey(const QString& key)
{
    if (key == QLatin1String("a"))
        AddPerson();
    else if (key == QLatin1String("b"))
        DeleteCurrentRow();
    else if (key == QLatin1String("d"))
        DeleteAllRows();
    else if (key == QLatin1String("e"))
        PrintReport();
    else if (key == QLatin1String("f"))
        ExportListToExcel();
    else if (key == QLatin1String("g"))
        CloseForm();
}

void DisplayPersonnelWindow::LoadGrid()
{
    // The id is cleared before a first row is made current again, so an empty list leaves it
    // invalid, and DeletePerson treats an invalid id as nothing to delete.
    m_model->reload();
    m_currentId = QVariant();
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

void DisplayPersonnelWindow::CommitGridRow()
{
    m_grid->commitPendingEdit();
}

void DisplayPersonnelWindow::AddPerson()
{
    // The edit is committed first so it is written before the reload after the dialog replaces the
    // model's rows.
    CommitGridRow();
    DisplayPersonDialog dialog(this);
    dialog.exec();
    // The list shows what the dialog added once it is active again.
    LoadGrid();
}

void DisplayPersonnelWindow::AskAndDelete(const QString& question, const std::function<bool()>& remove)
{
    CommitGridRow();
    const auto answer = platform::ShowMessage(this, question, texts::NoticeTitle, platform::MsgIcon::Question,
                                              platform::MsgButtons::YesNo, platform::MsgAnswer::No);
    // No is the default answer; the delete runs only on Yes, and a false result shows
    // DeleteRefused.
    if (answer == platform::MsgAnswer::Yes && !remove())
        platform::ShowMessage(this, texts::DeleteRefused, texts::NoticeTitle, platform::MsgIcon::Warning);
    LoadGrid();
}

void DisplayPersonnelWindow::DeleteCurrentRow()
{
    // The id is captured when the command starts, because AskAndDelete commits an edit first,
    // before the delete runs.
    const QVariant id = m_currentId;
    AskAndDelete(QStringLiteral("퀭횅땍\uF92B\uE01D뇜맡션쩌척？"),
                 [id] { return DeletePerson(program::Program().DbConnection, id); });
}

void DisplayPersonnelWindow::DeleteAllRows()
{
    AskAndDelete(QStringLiteral("퀭횅땍\uF92B\uE01D뇜척？"),
                 [] { return DeleteSeriesPersons(program::Program().DbConnection, program::Program().CurrentSeries); });
}

void DisplayPersonnelWindow::PrintReport()
{
    CommitGridRow();
    platform::ShowReport(this, DisplayPersonnelReport(), program::Program().DbConnection,
                         PersonPrintQuery(program::Program().CurrentSeries));
}

void DisplayPersonnelWindow::ExportListToExcel()
{
    CommitGridRow();
    // The export uses the same four named columns as the printed list.
    program::ExportToExcel(PersonPrintQuery(program::Program().CurrentSeries), 0, this);
}

void DisplayPersonnelWindow::CloseForm()
{
    CommitGridRow();
    // A pending cell edit is written before the window closes.
    accept();
}

} // namespace displayplans
