/*
 * The window of the unordered plan check. Its spec sets a seven-column grid over gtwxjhss, and the
 * constructor adds a frame with two date pickers above the grid. Rows are listed by route, window
 * start and id, or by the column of the last double-click. That column is kept in the program
 * state, so it outlasts runs and later openings. Button 1 runs the check over the picked days
 * under the busy panel and reloads. Buttons 2 and 3 print and export the same rows, and button 4
 * empties the table and closes the window.
 */
#include "checks/UnorderedCheckWindow.h"

#include "checks/CheckMessages.h"
#include "checks/CheckReports.h"
#include "checks/PlannedTime.h"
#include "checks/ResultControls.h"
#include "checks/UnorderedCheck.h"
#include "platform/Clock.h"
#include "program/ProgramState.h"

#include <QDateEdit>
#include <QGroupBox>

namespace checks {

namespace {

const QString Table = QStringLiteral("gtwxjhss");
constexpr int GridWidth = 10890;

ResultWindowSpec Spec()
{
    // Four columns get 10890 / 7 ≈ 1555.7, rounded to 1556 twips, and three get 1456. Together
    // that is 10592, which leaves 298 twips of the grid unused.
    const int seventh = int(RoundHalfEven(GridWidth / 7.0));
    const int seventhLess = int(RoundHalfEven(GridWidth / 7.0 - 100));
    ResultWindowSpec s;
    s.name = QStringLiteral("FrmWxXlss");
    s.caption = QStringLiteral("무계획 설치");
    s.sizeTwips = {10950, 8025};
    s.buttons = {QStringLiteral("계획분석"), QStringLiteral("출력하기"), QStringLiteral("엑셀전환"),
                 QStringLiteral("돌아가기")};
    s.table = Table;
    // The grid starts below the toolbar (0–420) and the date frame (420–1155).
    s.gridTwips = {0, 1200, GridWidth, 6825};
    auto column = [](const char* caption, const char* name, CellForm form, int width) {
        ResultGridColumn c;
        c.caption = QString::fromUtf8(caption);
        c.column = QString::fromLatin1(name);
        c.form = form;
        c.widthTwips = width;
        return c;
    };
    s.columns = {column("노선명칭", "xlmc", CellForm::AsStored, seventh),
                 column("시작시간", "kssj", CellForm::DateTime, seventh),
                 column("마감일자", "jssj", CellForm::DateTime, seventh),
                 column("인원", "ry", CellForm::AsStored, seventhLess),
                 column("장소", "dd", CellForm::AsStored, seventhLess),
                 column("도착시간", "xjsj", CellForm::AsStored, seventh),
                 column("상태", "khzt", CellForm::AsStored, seventhLess)};
    // Route, start and end merge, so one plan window shows them once over its stops. A start
    // merges only within its route's block.
    for (int c = 0; c < 3; ++c)
        s.columns[c].merges = true;
    for (int c = 3; c < 7; ++c)
        s.columns[c].coloured = true;
    s.columns[4].tooltip = s.columns[6].tooltip = true;
    // Column 6 is khzt, where the check writes "정시순찰" or "미순찰"; the latter is the spec's default
    // missedState.
    s.stateColumn = 6;
    s.tooltipTotal = QStringLiteral("총 기록수");
    s.busyTwips = {2182, 3660, 6525, 1905};
    s.busyText = QStringLiteral("데이터분석중이오니 잠시만 기다려주세요");
    return s;
}

// Print and export: the same columns in another order.
const std::vector<ResultColumnAlias>& PrintColumns()
{
    // The same order in which the check stores its values, unlike the grid's route-first layout.
    static const std::vector<ResultColumnAlias> columns = {
        {QStringLiteral("kssj"), QStringLiteral("시작시간")}, {QStringLiteral("jssj"), QStringLiteral("마감일자")},
        {QStringLiteral("xlmc"), QStringLiteral("노선명칭")}, {QStringLiteral("dd"), QStringLiteral("장소")},
        {QStringLiteral("khzt"), QStringLiteral("상태")},     {QStringLiteral("xjsj"), QStringLiteral("도착시간")},
        {QStringLiteral("ry"), QStringLiteral("인원")}};
    return columns;
}

} // namespace

UnorderedCheckWindow::UnorderedCheckWindow(QWidget* parent) : ResultWindow(Spec(), parent)
{
    // Opened before ReloadGrid reads the result table.
    program::OpenDatabase();
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(platform::Px(QRect(0, 420, GridWidth, 735)));
    Label(QStringLiteral("시작일자"), {240, 300, 840, 255}, frame);
    m_firstDay = DatePicker(QStringLiteral("kssjstr"), {1140, 240, 1500, 315}, frame);
    Label(QStringLiteral("마감일자"), {3000, 300, 840, 255}, frame);
    m_lastDay = DatePicker(QStringLiteral("jssjstr"), {3900, 240, 1500, 315}, frame);
    // By default the range is yesterday and today, so a first run covers two days.
    const QDate today = platform::Now().date();
    m_firstDay->setDate(today.addDays(-1));
    m_lastDay->setDate(today);
    ReloadGrid();
    DisableForGeneralAdmin({1});
}

QStringList UnorderedCheckWindow::ListOrder()
{
    // The id breaks ties between rows of one route and start, so the order is the same on each
    // load.
    return {QStringLiteral("xlmc"), QStringLiteral("kssj"), QStringLiteral("id")};
}

void UnorderedCheckWindow::ReloadGrid()
{
    // The sort of the last double-click, also one of an earlier opening,
    // orders new rows too.
    LoadResultGrid(GridQuery({}, ListOrder()), program::Program().UnorderedCheckSortColumn);
}

void UnorderedCheckWindow::OnButton(int position)
{
    switch (position) {
    case 1:
        RunBusy([this] {
            const CheckRun run =
                RunUnorderedCheck(program::Program().DbConnection, program::Program().CurrentSeries.trimmed(),
                                  m_firstDay->date(), m_lastDay->date(), &ResultWindow::LetEventsThrough);
            ShowCheckMessages(this, run, QStringLiteral("계획설정을 하지 않음"), QStringLiteral("노선설치를 설정하지 않음"));
            // Shows the new rows under the remembered sort.
            ReloadGrid();
        });
        break;
    case 2:
        // Print and export read from the table, not the grid, in the grid's order while it is
        // sorted by a column.
        PrintRows(CheckReports::UnorderedCheckReport(), PrintedRows());
        break;
    case 3:
        ExportRows(PrintedRows(), 0);
        break;
    case 4:
        // The results do not outlast closing by this button.
        ClearResultsAndClose();
        break;
    default:
        break;
    }
}

ResultRows UnorderedCheckWindow::PrintedRows() const
{
    // Before any double-click in the grid's own order: by route and window.
    return {PrintColumns(), {}, ListOrder()};
}

void UnorderedCheckWindow::OnColumnSorted(int column)
{
    // Kept for the next run and the next opening.
    program::Program().UnorderedCheckSortColumn = column;
}

} // namespace checks
