/*
 * Runs the plan assessment window. Its run settings (day range, plan, tolerance in minutes,
 * ordered or unordered) sit above a filter frame and a grid over the result table. The six buttons
 * lead to a run, a filtered search, print, export, delete and close. A run copies the controls
 * into AssessmentSettings, calls RunPlanAssessment with the window's event pump, shows a notice
 * for any early end or skipped lines, and reloads the grid. Search and delete share m_filter and
 * m_order with the grid query, print and export, and a completed run clears them.
 */
#include "display/assessment/AssessmentWindow.h"

#include "checks/CheckMessages.h"
#include "checks/CheckResults.h"
#include "checks/PlannedTime.h"
#include "checks/ResultControls.h"
#include "checks/ResultFilters.h"
#include "display/assessment/AssessmentReport.h"
#include "display/assessment/PlanAssessment.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "program/ProgramState.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <QTimeEdit>

namespace displayassessment {

using namespace checks;
using platform::Px;

namespace {

constexpr int GridWidth = 12015;
// Columns 0 to 8 are shown and printed. Columns 9 and 10 are zero-width copies of the two time
// columns that serve as their sort keys.
constexpr int ResultColumnCount = 9; // then the two hidden sort keys

// The planned time the time filter compares: an unordered row's window by
// its start, so both kinds of rows are filtered alike.
const QString PlannedStart = QStringLiteral("substr(jhsj, 1, 19)");

ResultWindowSpec Spec()
{
    // Each of the nine visible columns gets an equal share: 12015 / 9 = 1335 exactly, so rounding
    // changes nothing here.
    const int ninth = int(RoundHalfEven(GridWidth / 9.0));
    ResultWindowSpec s;
    s.name = QStringLiteral("FrmZwjJhkh");
    s.caption = QStringLiteral("셕뺍옘뵙");
    s.sizeTwips = {12045, 7635};
    s.buttons = {QStringLiteral("셕뺍옘뵙"), QStringLiteral("鑒앴꿴璂"), QStringLiteral("댔丹鑒앴"),
                 QStringLiteral("Excel돔놔"), QStringLiteral("\uE01D뇜홍꼬"), QStringLiteral("럿  쀼   ")};
    s.table = ResultTable;
    s.gridTwips = {0, 2415, GridWidth, 5160};
    auto column = [ninth](const char* caption, const char* name, CellForm form, bool merges, bool coloured) {
        ResultGridColumn c;
        c.caption = QString::fromUtf8(caption);
        c.column = QString::fromLatin1(name);
        c.form = form;
        c.widthTwips = ninth;
        c.merges = merges;
        c.coloured = coloured;
        return c;
    };
    // The indices matter to the code below: 5 and 6 are the time columns, 7 the state, 9 and 10
    // the hidden keys. Only the first three set merges; columns 3 to 8 set coloured.
    s.columns = {column("畿쇱포뵀", "bh", CellForm::AsStored, true, false),
                 column("셕뺍츰냔", "jhmc", CellForm::AsStored, true, false),
                 column("窟쨌츰냔", "xlmc", CellForm::AsStored, true, false),
                 column("뒈듐", "dd", CellForm::AsStored, false, true),
                 column("훙逃", "ry", CellForm::AsStored, false, true),
                 column("셕뺍돕댐珂쇌", "jhsj", CellForm::DateTime, false, true),
                 column("茄셥돕댐珂쇌", "xjsj", CellForm::DateTime, false, true),
                 column("옘뵙榴檄", "khzt", CellForm::AsStored, false, true),
                 column("慤숭코휭", "sj", CellForm::AsStored, false, true),
                 column("jhsj", "jhsj", CellForm::TimeKey, false, false),
                 column("xjsj", "xjsj", CellForm::TimeKey, false, false)};
    // The hidden keys stay in the grid but take no width.
    for (int key : {9, 10})
        s.columns[key].widthTwips = 0;
    // Sorting on column 5 or 6 uses hidden column 9 or 10 as the key, which holds the same time in
    // its TimeKey form.
    s.columns[5].sortKey = 9;
    s.columns[6].sortKey = 10;
    // The headers and widths of the empty grid come from all eleven columns, including the two
    // hidden keys at width 0.
    for (const ResultGridColumn& c : s.columns) {
        s.emptyHeaders << c.caption;
        s.emptyWidthsTwips.push_back(c.widthTwips);
    }
    // Column 7 holds the state, and Missed is the state value the base window is given to
    // recognise.
    s.stateColumn = 7;
    s.missedState = Missed;
    s.rowNumbers = true;
    s.busyTwips = {2730, 3150, 6525, 1905};
    s.busyText = QStringLiteral("攣瞳롸驕鑒앴。헝\uE033빅......");
    s.busyLabelName = QStringLiteral("Label6");
    return s;
}

} // namespace

// The order of these calls matters. The database opens before the lists are read from it. The
// filters exist before OpenWider asks for their width. The first load uses the empty clause with
// no sort column (-1). Buttons 1 and 5, run and delete all, are the ones passed to
// DisableForGeneralAdmin.
AssessmentWindow::AssessmentWindow(QWidget* parent) : ResultWindow(Spec(), parent)
{
    program::OpenDatabase();
    BuildParameters();
    BuildFilters();
    LoadFilterLists();
    // The window opens as much wider as its filter lists need to show their names whole.
    OpenWider(m_filters->WidthShort());
    ReloadGrid(-1);
    DisableForGeneralAdmin({1, 5});
}

void AssessmentWindow::BuildParameters()
{
    auto* frame = new QGroupBox(QStringLiteral("셕뺍옘뵙\uE047零"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // Positions are given in twips and converted to pixels by Px.
    frame->setGeometry(Px(QRect(0, 420, GridWidth, 735)));
    // As wide as the filter frame below it.
    Grows(frame, Wider);
    Label(QStringLiteral("역迦珂쇌"), {600, 305, 900, 255}, frame);
    m_firstDay = DatePicker(QStringLiteral("ksjh"), {1560, 240, 1335, 310}, frame);
    Label(QStringLiteral("써監珂쇌"), {3120, 305, 840, 255}, frame);
    m_lastDay = DatePicker(QStringLiteral("jsjh"), {3960, 240, 1335, 310}, frame);
    Label(QStringLiteral("셕뺍츰냔"), {5565, 305, 900, 255}, frame);
    m_plans = new QComboBox(frame);
    m_plans->setObjectName(QStringLiteral("Combo5"));
    m_plans->setGeometry(Px(QRect(6510, 238, 1335, 315)));
    Label(QStringLiteral("轎뀌롸爐鑒"), {8160, 305, 1080, 255}, frame);
    // Only minute() of this time is read when a run starts, so any hour part is ignored. The
    // default is 30 minutes.
    m_tolerance = TimePicker(QStringLiteral("wcsj"), QStringLiteral("mm"), {9240, 240, 735, 310}, frame);
    m_tolerance->setTime(QTime(0, 30));
    m_ordered = new QRadioButton(QStringLiteral("唐埼옘뵙"), frame);
    m_ordered->setObjectName(QStringLiteral("Option1"));
    m_ordered->setGeometry(Px(QRect(10500, 210, 1170, 225)));
    // Ordered is the default kind. The two radio buttons share one parent, so Qt's auto-exclusive
    // radio buttons uncheck one when the other is checked.
    m_ordered->setChecked(true);
    m_unordered = new QRadioButton(QStringLiteral("轟埼옘뵙"), frame);
    m_unordered->setObjectName(QStringLiteral("Option2"));
    m_unordered->setGeometry(Px(QRect(10500, 420, 1170, 225)));
}

void AssessmentWindow::BuildFilters()
{
    ResultFilterSpec spec;
    spec.caption = QStringLiteral("옘뵙써벎꿴璂혐");
    spec.frameTwips = {0, 1155, GridWidth, 1215};
    spec.boxHeightTwips = 375;
    spec.route = {QStringLiteral("窟쨌"), {480, 240}, QStringLiteral("Combo2"), {1365, 277, 1335, 300}};
    spec.place = {QStringLiteral("뒈듐"), {4800, 240}, QStringLiteral("Combo3"), {5565, 277, 1335, 300}};
    spec.person = {QStringLiteral("훙逃"), {8400, 240}, QStringLiteral("Combo4"), {9240, 277, 1335, 300}};
    spec.state = {QStringLiteral("榴檄"), {8400, 720}, QStringLiteral("Combo1"), {9240, 735, 1335, 300}};
    spec.timeCaption = QStringLiteral("珂쇌");
    spec.timeBox = {480, 720};
    spec.fromDay = {1320, 720, 1335, 375};
    spec.fromTime = {2625, 720, 1335, 375};
    spec.toText = QStringLiteral("逞");
    spec.toLabel = {4320, 840, 300, 255};
    spec.toDay = {4800, 720, 1335, 375};
    spec.toTime = {6120, 720, 1335, 375};
    // The filter frame is built from its spec here and widens with the window like the parameter
    // frame above it.
    m_filters = new ResultFilters(spec, this);
    Grows(m_filters, Wider);
}

void AssessmentWindow::LoadFilterLists()
{
    const auto& db = program::Program().DbConnection;
    // The state filter offers OnTime and Missed, the two states a run writes.
    m_filters->LoadLists(db, program::Program().CurrentSeries, {OnTime, Missed},
                         ResultFilters::NameLists::TrimmedFirstChosen);
    QStringList plans;
    // A database error while reading plans is swallowed. The list then holds only AllPlans, left
    // unchosen, and the window still opens.
    try {
        for (const displayplans::DisplayReaderPlan& plan : displayplans::ReadPlans(db))
            plans << plan.name;
    } catch (const platform::DbError&) {
    }
    // Without any plan even "all" stays unchosen, and a run finds no line.
    m_plans->addItem(AllPlans);
    m_plans->addItems(plans);
    // With at least one plan, index 0 selects AllPlans.
    m_plans->setCurrentIndex(plans.isEmpty() ? -1 : 0);

    // By default the run covers yesterday to today, and the time filter covers the same two days
    // from 00:00.
    const QDate today = platform::Now().date();
    m_firstDay->setDate(today.addDays(-1));
    m_lastDay->setDate(today);
    m_filters->SetTimeRange(today.addDays(-1), today, QTime(0, 0));
}

void AssessmentWindow::OnButton(int position)
{
    switch (position) {
    case 1:
        // The run happens inside RunBusy. The pump handed to the assessment lets events through
        // while it works.
        RunBusy([this] { RunPlanCheck(); });
        break;
    case 2:
        // Search rebuilds the clause from the filter controls, then reloads with no sort column,
        // so the rows come in jhsj order.
        BuildFilterClause();
        ReloadGrid(-1);
        break;
    case 3:
        PrintRows(AssessmentReport(), PrintedRows());
        break;
    case 4:
        // Export takes the same columns, filter and order as print.
        ExportRows(PrintedRows(), 0);
        break;
    case 5:
        DeleteAllRows();
        break;
    case 6:
        accept();
        break;
    default:
        break;
    }
}

ResultRows AssessmentWindow::PrintedRows() const
{
    ResultRows rows{{}, m_filter, m_order};
    // Only the nine visible columns are listed; the hidden sort keys are left out.
    for (int c = 0; c < ResultColumnCount; ++c)
        rows.columns.push_back({spec().columns[c].column, spec().columns[c].caption});
    return rows;
}

void AssessmentWindow::RunPlanCheck()
{
    AssessmentSettings settings;
    settings.kind = m_ordered->isChecked() ? PlanAssessment::Kind::Ordered : PlanAssessment::Kind::Unordered;
    settings.planChoice = m_plans->currentText();
    settings.firstDay = m_firstDay->date();
    settings.lastDay = m_lastDay->date();
    // Only the minute field is used: a picker showing 30 gives a tolerance of 30.
    settings.toleranceMinutes = m_tolerance->time().minute();
    settings.series = program::Program().CurrentSeries.trimmed();
    const AssessmentRun run =
        RunPlanAssessment(program::Program().DbConnection, settings, &ResultWindow::LetEventsThrough);

    auto notice = [this](const QString& text) {
        platform::ShowMessage(this, text, platform::DisplayNoticeTitle, platform::MsgIcon::Information);
    };
    // Each early end shows exactly one notice. Failed means the run's rows were not stored.
    switch (run.end) {
    case AssessmentEnd::NoPlans:
        notice(NoPlansText);
        break;
    case AssessmentEnd::PlanWithoutLines:
        notice(PlanWithoutLinesText);
        break;
    case AssessmentEnd::RouteWithoutStops:
        notice(RouteWithoutStopsText);
        break;
    case AssessmentEnd::Failed:
        notice(RunNotStoredText);
        break;
    case AssessmentEnd::Completed:
        // The list shows every row of the run, in the order written.
        m_filter = {};
        m_order = {};
        break;
    }
    // Skipped lines get a notice of their own, in addition to any end notice. For example, a
    // completed run with 2 unreadable lines reports 2.
    if (run.skippedLines > 0)
        notice(QStringLiteral("시간을 읽을 수 없는 계획 노선 %1개는 검사하지 않았습니다").arg(run.skippedLines));
    // After a completed run the grid reloads unsorted. After any other end it keeps the user's
    // current sort column.
    ReloadGrid(run.end == AssessmentEnd::Completed ? -1 : sortColumn());
}

void AssessmentWindow::BuildFilterClause()
{
    // Time conditions compare PlannedStart, so an unordered row's window is filtered by its start.
    // The order is always by jhsj.
    m_filter = WhereClause(m_filters->Conditions(PlannedStart));
    m_order = OrderByColumn(QStringLiteral("jhsj"));
}

void AssessmentWindow::ReloadGrid(int sortColumn)
{
    LoadResultGrid(GridQuery(m_filter, m_order), sortColumn);
}

void AssessmentWindow::DeleteAllRows()
{
    // Deletion uses the current clause, so it acts on the same selection the grid lists. The grid
    // then reloads, keeping its sort column.
    DeleteCheckResults(program::Program().DbConnection, ResultTable, m_filter);
    ReloadGrid(sortColumn());
}

} // namespace displayassessment
