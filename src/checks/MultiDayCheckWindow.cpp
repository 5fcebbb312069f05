/*
 * Shows the stored rows of the multi-day check and lets the user run it again, print them or
 * export them. Spec lays out the window and grid, and the constructor opens the database and loads
 * the rows before restricting the run button. OnButton dispatches the toolbar buttons by their
 * position in Spec's button list, and a run reloads the grid afterwards so the new rows appear.
 */
#include "checks/MultiDayCheckWindow.h"

#include "checks/CheckMessages.h"
#include "checks/CheckReports.h"
#include "checks/MultiDayCheck.h"
#include "program/ProgramState.h"

namespace checks {

namespace {

const QString Table = QStringLiteral("gtdtjhss");
constexpr int GridWidth = 10815;

ResultWindowSpec Spec()
{
    // A seventh with the remainder dropped: the seven shown columns fill the grid.
    const int seventh = GridWidth / 7;
    ResultWindowSpec s;
    s.name = QStringLiteral("Frmdtjhss");
    s.caption = QStringLiteral("멀티데이 계획실시");
    s.sizeTwips = {10830, 7485};
    s.buttons = {QStringLiteral("계획실시"), QStringLiteral("출력하기"), QStringLiteral("엑셀전환"),
                 QStringLiteral("돌아가기")};
    s.table = Table;
    // The grid fills the window below its toolbar.
    s.toolbarTwips = 375;
    s.gridTwips = {0, 375, GridWidth, 7110};
    auto column = [seventh](const char* caption, const char* name, CellForm form) {
        ResultGridColumn c;
        c.caption = QString::fromUtf8(caption);
        c.column = QString::fromLatin1(name);
        c.form = form;
        c.widthTwips = seventh;
        c.coloured = true;
        return c;
    };
    // Nine grid columns, of which 6 and 7 are zero-wide sort keys; the seven visible ones each get
    // 10815 / 7 = 1545 twips, 10815 in all.
    s.columns = {column("노선", "xlmc", CellForm::AsStored),     column("시작시간", "kssj", CellForm::Date),
                 column("마감시간", "jssj", CellForm::Date),     column("장소", "dd", CellForm::AsStored),
                 column("상태", "khzt", CellForm::AsStored),     column("도착시간", "sdsj", CellForm::DateTime),
                 column("kssj", "kssj", CellForm::DayKey),       column("jssj", "jssj", CellForm::DayKey),
                 column("인원", "ry", CellForm::AsStored)};
    // Route, start and end merge and stay uncoloured; only place, state and arrival (columns 3 to
    // 5) get tooltips.
    for (int c = 0; c < 3; ++c) {
        s.columns[c].merges = true;
        s.columns[c].coloured = false;
    }
    for (int c = 3; c < 6; ++c)
        s.columns[c].tooltip = true;
    s.columns[6].widthTwips = s.columns[7].widthTwips = 0;
    // The start and end columns sort by the hidden DayKey copies of kssj and jssj rather than by
    // their displayed text.
    s.columns[1].sortKey = 6;
    s.columns[2].sortKey = 7;
    // Index 4 is khzt, the state column.
    s.stateColumn = 4;
    s.tooltipTotal = QStringLiteral("전체 기록");
    s.busyTwips = {2145, 3000, 6525, 1905};
    s.busyText = QStringLiteral("데이터 분석중이오니 잠시만 기다려주세요");
    return s;
}

// The visible result columns without the hidden sort keys, each paired with its caption for print
// and export.
const std::vector<ResultColumnAlias>& PrintColumns()
{
    static const std::vector<ResultColumnAlias> columns = {
        {QStringLiteral("xlmc"), QStringLiteral("노선")},     {QStringLiteral("kssj"), QStringLiteral("시작시간")},
        {QStringLiteral("jssj"), QStringLiteral("마감시간")}, {QStringLiteral("dd"), QStringLiteral("장소")},
        {QStringLiteral("khzt"), QStringLiteral("상태")},     {QStringLiteral("sdsj"), QStringLiteral("도착시간")},
        {QStringLiteral("ry"), QStringLiteral("인원")}};
    return columns;
}

} // namespace

MultiDayCheckWindow::MultiDayCheckWindow(QWidget* parent) : ResultWindow(Spec(), parent)
{
    program::OpenDatabase();
    ReloadGrid();
    // Position 1 is the run button, as OnButton numbers the buttons.
    DisableForGeneralAdmin({1});
}

void MultiDayCheckWindow::ReloadGrid()
{
    // As written, at every opening and after every run.
    LoadResultGrid(GridQuery({}, {QStringLiteral("id")}));
}

void MultiDayCheckWindow::OnButton(int position)
{
    switch (position) {
    case 1:
        // The run goes through RunBusy, and LetEventsThrough is handed to the check as its pump.
        RunBusy([this] {
            const CheckRun run = RunMultiDayCheck(program::Program().DbConnection,
                                                  program::Program().CurrentSeries.trimmed(),
                                                  &ResultWindow::LetEventsThrough);
            // Messages come before the reload, and the reload happens whatever the run's end, so
            // the grid shows what the table then holds.
            ShowCheckMessages(this, run, QStringLiteral("멀티데이 계획이 없슴"), QStringLiteral("노선 설치가 없슴"));
            ReloadGrid();
        });
        break;
    case 2:
        PrintRows(CheckReports::MultiDayCheckReport(), {PrintColumns(), {}, {}});
        break;
    case 3:
        ExportRows({PrintColumns(), {}, {}}, 1);
        break;
    case 4:
        ClearResultsAndClose();
        break;
    default:
        break;
    }
}

} // namespace checks
