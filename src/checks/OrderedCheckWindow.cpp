/*
 * Hosts the ordered check: pickers for the day range and tolerance, a filter frame over the
 * results, and the grid of stored rows. The filter, the row order and the sorted column live in
 * the program state, not in the window, so they outlast a closing. The constructor shows the kept
 * filter and loads the grid with it, a search replaces it, and a completed run clears it. Printing
 * and exporting use the same kept filter and order as the grid, so they cover the rows the grid is
 * filtered to.
 */
#include "checks/OrderedCheckWindow.h"

#include "checks/CheckMessages.h"
#include "checks/CheckReports.h"
#include "checks/OrderedCheck.h"
#include "checks/PlannedTime.h"
#include "checks/ResultControls.h"
#include "checks/ResultFilters.h"
#include "platform/Clock.h"
#include "program/ProgramState.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QTimeEdit>

namespace checks {

using platform::Px;

namespace {

const QString Table = QStringLiteral("gtyxjhss");
// The time filter selects by planned time.
const QString PlannedTimeColumn = QStringLiteral("jhsj");
constexpr int GridWidth = 12015;

ResultWindowSpec Spec()
{
    // RoundHalfEven(12015 / 6.0) = RoundHalfEven(2002.5) = 2002, and the narrower width
    // RoundHalfEven(1902.5) = 1902, both halves going to the even neighbour.
    const int sixth = int(RoundHalfEven(GridWidth / 6.0));
    const int sixthLess = int(RoundHalfEven(GridWidth / 6.0 - 100));
    ResultWindowSpec s;
    s.name = QStringLiteral("FrmYxXlss");
    s.caption = QStringLiteral("순서별 계획설정");
    s.sizeTwips = {12045, 7950};
    s.buttons = {QStringLiteral("계획분선"), QStringLiteral("검색하기"), QStringLiteral("출력하기"),
                 QStringLiteral("엑셀전환"), QStringLiteral("돌아가기")};
    s.table = Table;
    s.gridTwips = {0, 2385, GridWidth, 5565};
    // Every coloured column also gets a tooltip; only the route column is plain.
    auto column = [](const char* caption, const char* name, CellForm form, int width, bool coloured) {
        ResultGridColumn c;
        c.caption = QString::fromUtf8(caption);
        c.column = QString::fromLatin1(name);
        c.form = form;
        c.widthTwips = width;
        c.coloured = coloured;
        c.tooltip = coloured;
        return c;
    };
    s.columns = {column("노선", "xlmc", CellForm::AsStored, sixth, false),
                 column("계획시간", "jhsj", CellForm::DateTime, sixth, true),
                 column("인원", "ry", CellForm::AsStored, sixthLess, true),
                 column("장소", "dd", CellForm::AsStored, sixthLess, true),
                 column("도착시간", "xjsj", CellForm::DateTime, sixthLess, true),
                 column("상태", "khzt", CellForm::AsStored, sixth, true)};
    // Only the route column merges equal neighbouring cells.
    s.columns[0].merges = true;
    s.emptyHeaders = {QStringLiteral("노선"), QStringLiteral("계획시간"), QStringLiteral("인원"),
                      QStringLiteral("장소"), QStringLiteral("도착시간"), QStringLiteral("상태"), QString()};
    s.emptyWidthsTwips = {sixth, sixth, sixth, sixthLess, sixthLess, sixth, -1};
    // Index 5 is khzt, the state column.
    s.stateColumn = 5;
    s.tooltipTotal = QStringLiteral("총 기록수");
    s.busyTwips = {2745, 4215, 6525, 1905};
    s.busyText = QStringLiteral("데이터분석중이오니 잠시만 기다려주세요");
    s.busyLabelName = QStringLiteral("Label5");
    return s;
}

const std::vector<ResultColumnAlias>& PrintColumns()
{
    // jhsj appears twice here, the second time with an empty caption; ExportColumns lists it once.
    static const std::vector<ResultColumnAlias> columns = {
        {QStringLiteral("xlmc"), QStringLiteral("노선")},     {QStringLiteral("ry"), QStringLiteral("인원")},
        {QStringLiteral("dd"), QStringLiteral("장소")},       {QStringLiteral("jhsj"), QStringLiteral("계획시간")},
        {QStringLiteral("khzt"), QStringLiteral("상태")},     {QStringLiteral("jhsj"), QString()},
        {QStringLiteral("xjsj"), QStringLiteral("도착시간")}};
    return columns;
}

const std::vector<ResultColumnAlias>& ExportColumns()
{
    static const std::vector<ResultColumnAlias> columns = {
        {QStringLiteral("xlmc"), QStringLiteral("노선")},     {QStringLiteral("ry"), QStringLiteral("인원")},
        {QStringLiteral("dd"), QStringLiteral("장소")},       {QStringLiteral("jhsj"), QStringLiteral("계획시간")},
        {QStringLiteral("khzt"), QStringLiteral("상태")},     {QStringLiteral("xjsj"), QStringLiteral("도착시간")}};
    return columns;
}

// The filter part of the kept FilterClause.
platform::SqlQuery KeptWhere()
{
    // Reads the program-wide filter on every call, so a search or run that changes it reaches the
    // next reload, print or export.
    return WhereClause(program::Program().OrderedCheckFilter);
}

} // namespace

OrderedCheckWindow::OrderedCheckWindow(QWidget* parent) : ResultWindow(Spec(), parent)
{
    program::OpenDatabase();
    // The order matters: the pickers and filters must exist before lists and dates are loaded into
    // them, the lists before the kept filter can be matched against their names, and the kept
    // filter before the grid is loaded with it.
    BuildParameters();
    BuildFilters();
    LoadFilterLists();
    // The window opens as much wider as its filter lists need to show their names whole.
    OpenWider(m_filters->WidthShort());
    ShowKeptFilter();
    ReloadGrid();
    // Position 1 is the run button in OnButton.
    DisableForGeneralAdmin({1});
}

void OrderedCheckWindow::BuildParameters()
{
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(Px(QRect(0, 420, GridWidth, 600)));
    // As wide as the filter frame below it.
    Grows(frame, Wider);
    Label(QStringLiteral("시작시간"), {120, 240, 840, 255}, frame);
    m_firstDay = DatePicker(QStringLiteral("ksjh"), {960, 180, 1500, 315}, frame);
    Label(QStringLiteral("마감시간"), {2640, 240, 840, 255}, frame);
    m_lastDay = DatePicker(QStringLiteral("jsjh"), {3480, 180, 1500, 315}, frame);
    Label(QStringLiteral("오차 ()"), {5160, 240, 840, 255}, frame);
    // The tolerance is edited as a time showing only minutes; the run reads its minute(), so it
    // ranges from 0 to 59 and defaults to 30.
    m_tolerance = TimePicker(QStringLiteral("wcsj"), QStringLiteral("mm"), {6000, 180, 735, 315}, frame);
    m_tolerance->setTime(QTime(0, 30));
}

void OrderedCheckWindow::BuildFilters()
{
    ResultFilterSpec spec;
    spec.frameTwips = {0, 1050, GridWidth, 1305};
    spec.route = {QStringLiteral("노선"), {120, 240}, QStringLiteral("DataCombo1"), {900, 240, 1800, 315}};
    spec.place = {QStringLiteral("장소"), {3000, 240}, QStringLiteral("DataCombo2"), {3780, 240, 1800, 315}};
    spec.person = {QStringLiteral("인원"), {6000, 240}, QStringLiteral("DataCombo3"), {6780, 240, 1800, 315}};
    spec.state = {QStringLiteral("상태"), {7200, 780}, QStringLiteral("Combo1"), {7980, 780, 1500, 315}};
    spec.timeCaption = QStringLiteral("시간");
    spec.timeBox = {120, 780};
    spec.fromDay = {900, 780, 1500, 315};
    spec.fromTime = {2460, 780, 1200, 315};
    spec.toText = QStringLiteral("까지");
    spec.toLabel = {3720, 810, 420, 255};
    spec.toDay = {4200, 780, 1500, 315};
    spec.toTime = {5760, 780, 1200, 315};
    m_filters = new ResultFilters(spec, this);
    Grows(m_filters, Wider);
}

void OrderedCheckWindow::LoadFilterLists()
{
    // The state list offers the two states Run writes in khzt.
    m_filters->LoadLists(program::Program().DbConnection, program::Program().CurrentSeries,
                         {QStringLiteral("정시순찰"), QStringLiteral("미순찰")},
                         ResultFilters::NameLists::AsStoredNoneChosen);
    const QDate today = platform::Now().date();
    // The day range defaults to yesterday through today, and the time filter spans the same two
    // days.
    m_firstDay->setDate(today.addDays(-1));
    m_lastDay->setDate(today);
    m_filters->SetTimeRange(today.addDays(-1), today, QTime(16, 54, 55));
}

void OrderedCheckWindow::ShowKeptFilter()
{
    // The filter left by the last opening stays in force; the boxes show it,
    // and what they cannot show (a name gone since) is no longer in force.
    m_filters->Show(program::Program().OrderedCheckFilter, PlannedTimeColumn);
    // Writing back what the boxes hold drops any condition they could not show, so the grid loaded
    // next uses exactly the visible filter.
    program::Program().OrderedCheckFilter = m_filters->Conditions(PlannedTimeColumn);
}

void OrderedCheckWindow::OnButton(int position)
{
    switch (position) {
    case 1:
        RunBusy([this] { RunPlanCheck(); });
        break;
    case 2:
        ApplyFilter();
        break;
    case 3:
        PrintReport();
        break;
    case 4:
        Export();
        break;
    case 5:
        ClearResultsAndClose();
        break;
    default:
        break;
    }
}

void OrderedCheckWindow::RunPlanCheck()
{
    const CheckRun run = RunOrderedCheck(program::Program().DbConnection, program::Program().CurrentSeries.trimmed(),
                                         m_firstDay->date(), m_lastDay->date(), m_tolerance->time().minute(),
                                         &ResultWindow::LetEventsThrough);
    ShowCheckMessages(this, run, QStringLiteral("순서별계획 설정하지 않음"), QStringLiteral("노선설정을 하지 않음"));
    // Only a completed run clears the filter and column sort, so the new rows show unfiltered in
    // planned-time order; any other end keeps the previous filter for the reload below.
    if (run.end == CheckEnd::Completed) {
        program::Program().OrderedCheckFilter = {};
        program::Program().OrderedCheckOrder = {QStringLiteral("jhsj")};
        // -1 is the same value a search stores here.
        program::Program().OrderedCheckSortColumn = -1;
    }
    ReloadGrid();
}

void OrderedCheckWindow::BuildFilterClause()
{
    // Replaces the kept filter with the boxes' conditions on planned time and resets the order and
    // column sort the same way a completed run does.
    program::Program().OrderedCheckFilter = m_filters->Conditions(PlannedTimeColumn);
    program::Program().OrderedCheckOrder = {QStringLiteral("jhsj")};
    program::Program().OrderedCheckSortColumn = -1;
}

void OrderedCheckWindow::ApplyFilter()
{
    BuildFilterClause();
    ReloadGrid();
}

void OrderedCheckWindow::ReloadGrid()
{
    // The kept sort column goes to the grid along with the kept filter and order.
    LoadResultGrid(GridQuery(KeptWhere(), program::Program().OrderedCheckOrder),
                   program::Program().OrderedCheckSortColumn);
}

void OrderedCheckWindow::OnColumnSorted(int column)
{
    // Kept for the next opening, until a search or a run orders by planned time again.
    program::Program().OrderedCheckSortColumn = column;
}

void OrderedCheckWindow::PrintReport()
{
    // Uses the kept filter and order, not the boxes, so a filter edited but not searched does not
    // change the printout.
    PrintRows(CheckReports::OrderedCheckReport(), {PrintColumns(), KeptWhere(), program::Program().OrderedCheckOrder});
}

void OrderedCheckWindow::Export()
{
    // The same kept filter and order as the grid, with ExportColumns, which has no second jhsj.
    ExportRows({ExportColumns(), KeptWhere(), program::Program().OrderedCheckOrder}, 0);
}

} // namespace checks
