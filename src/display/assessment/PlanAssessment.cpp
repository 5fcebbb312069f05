/*
 * Turns plans into expected visits, matches them against records, and builds the result rows that
 * are then stored. Run expands the plans through Expand and AddVisits into one flat list of
 * ExpectedVisit. It hands that list once to the record finder, then walks visits and found records
 * together by index to build one nine-value row per visit. RunPlanAssessment connects this to the
 * database inside RunAndStoreCheck and switches the phase clock as control moves between reading,
 * expanding, finding and building rows.
 */
#include "display/assessment/PlanAssessment.h"

#include "checks/CheckSources.h"
#include "checks/PlannedTime.h"

namespace displayassessment {

using namespace checks;

// The order must match the nine values each row in Run pushes, since the store pairs columns with
// values by position.
const QStringList& PlanAssessment::ResultColumns()
{
    static const QStringList columns = {QStringLiteral("bh"), QStringLiteral("jhmc"), QStringLiteral("xlmc"),
                                        QStringLiteral("dd"), QStringLiteral("ry"),   QStringLiteral("jhsj"),
                                        QStringLiteral("xjsj"), QStringLiteral("khzt"), QStringLiteral("sj")};
    return columns;
}

PlanAssessment::PlanAssessment(Kind kind, const QDate& firstDay, const QDate& lastDay, int toleranceMinutes)
    : m_kind(kind), m_firstDay(firstDay), m_lastDay(lastDay), m_tolerance(toleranceMinutes)
{
}

AssessmentOutcome PlanAssessment::Run(const std::vector<AssessedPlan>& plans, const StopsOf& stopsOf,
                                      const RecordFinder& finder, const std::function<void()>& pump) const
{
    AssessmentOutcome outcome;
    std::vector<ExpectedVisit> visits;
    // Expand may stop early. The visits it added before stopping are still matched and turned into
    // rows.
    outcome.end = Expand(plans, stopsOf, pump, visits, outcome.skippedLines);

    // found is indexed like visits: found[i] holds the record matched to visits[i], or is empty.
    const FoundRecords found = finder(visits);
    outcome.rows.reserve(visits.size());
    // The stops of a line share its window on each day: written once for them.
    QString window;
    const ExpectedVisit* windowOf = nullptr;
    for (std::size_t i = 0; i < visits.size(); ++i) {
        const ExpectedVisit& visit = visits[i];
        QString planned;
        if (visit.planned.isValid()) {
            planned = CheckTimeText(visit.planned);
        } else {
            // The window text is rebuilt only when the start or end differs from the last visit's.
            // For example, three stops of a line on one day build one string and reuse it twice.
            if (!windowOf || visit.windowStart != windowOf->windowStart || visit.windowEnd != windowOf->windowEnd) {
                window = CheckTimeText(visit.windowStart) + WindowJoin + CheckTimeText(visit.windowEnd);
                windowOf = &visit;
            }
            planned = window;
        }
        // A visit without a plan gets an empty plan name.
        const QString plan = visit.plan.value_or(QString()).trimmed();
        // A found record fills the record's bh, person, actual time and event, with state OnTime.
        // Otherwise those four values are null and the state is Missed. Plan, route, place and
        // planned time come from the visit either way.
        if (const auto& record = found[i])
            outcome.rows.push_back({record->bh, plan, visit.route.trimmed(), visit.place.trimmed(), record->ry,
                                    planned, record->xjsj, OnTime, record->sj});
        else
            outcome.rows.push_back({QVariant(), plan, visit.route.trimmed(), visit.place.trimmed(), QVariant(),
                                    planned, QVariant(), Missed, QVariant()});
    }
    return outcome;
}

AssessmentEnd PlanAssessment::Expand(const std::vector<AssessedPlan>& plans, const StopsOf& stopsOf,
                                     const std::function<void()>& pump, std::vector<ExpectedVisit>& visits,
                                     int& skippedLines) const
{
    // NoPlans only when the list is empty. A plan list that yields no visits still ends Completed.
    if (plans.empty())
        return AssessmentEnd::NoPlans;
    for (const AssessedPlan& plan : plans) {
        // A plan without lines stops the whole expansion, even after earlier plans have added
        // visits.
        if (plan.lines.empty())
            return AssessmentEnd::PlanWithoutLines;
        for (const displayplans::DisplayReaderPlanLine& line : plan.lines) {
            // The pump runs once per line, before its stops are read.
            if (pump)
                pump();
            const std::vector<CheckStop>& stops = stopsOf(line.route);
            if (stops.empty())
                return AssessmentEnd::RouteWithoutStops;
            // A line whose times cannot be read adds nothing and is counted; the expansion goes on
            // with the next line.
            if (!AddVisits(plan.name, line, stops, visits))
                ++skippedLines;
        }
    }
    return AssessmentEnd::Completed;
}

bool PlanAssessment::AddVisits(const QString& plan, const displayplans::DisplayReaderPlanLine& line,
                               const std::vector<CheckStop>& stops, std::vector<ExpectedVisit>& visits) const
{
    const std::optional<QTime> start = ReadTimeOfDay(line.start);
    // An ordered line uses only its start. Its end is set equal to the start, so only an
    // unreadable start can skip it.
    const std::optional<QTime> end = m_kind == Kind::Unordered ? ReadTimeOfDay(line.end) : start;
    if (!start || !end)
        return false;
    std::vector<StopTiming> timings;
    for (const CheckStop& stop : stops)
        timings.push_back(stop.timing);
    // The range is inclusive. If firstDay is after lastDay, no day runs, and the line adds nothing
    // yet still counts as read.
    for (QDate day = m_firstDay; day <= m_lastDay; day = day.addDays(1)) {
        if (m_kind == Kind::Ordered) {
            // The result is read by stop index, one entry for each stop's timing.
            const std::vector<PlannedVisit> planned = PlannedVisits(day, *start, timings, m_tolerance);
            for (std::size_t k = 0; k < stops.size(); ++k)
                visits.push_back({line.route, stops[k].dd, planned[k].planned, planned[k].windowStart,
                                  planned[k].windowEnd, plan});
        } else {
            // Every stop shares the day's window. The planned time stays an invalid QDateTime,
            // which Run turns into the window text.
            const DayWindow window = DailyWindow(day, *start, *end);
            for (const CheckStop& stop : stops)
                visits.push_back({line.route, stop.dd, QDateTime(), window.start, window.end, plan});
        }
    }
    return true;
}

std::vector<AssessedPlan> ReadAssessedPlans(const std::shared_ptr<platform::Database>& db, const QString& planChoice)
{
    // Any other choice, including the empty text, is taken as a plan name.
    if (planChoice != AllPlans) {
        const QString name = planChoice.trimmed();
        // This is a single entry, named by the trimmed choice.
        return {{name, displayplans::ReadPlanLinesNamed(db, name)}};
    }
    std::vector<AssessedPlan> plans;
    for (const displayplans::DisplayReaderPlan& plan : displayplans::ReadPlans(db))
        plans.push_back({plan.name, displayplans::ReadPlanLines(db, plan.number)});
    return plans;
}

AssessmentRun RunPlanAssessment(const std::shared_ptr<platform::Database>& db, const AssessmentSettings& settings,
                                const std::function<void()>& pump, PhaseTimes* phases)
{
    PhaseClock clock(phases);
    AssessmentRun run;
    // The lambda runs inside RunAndStoreCheck, which stores the rows it returns. run is captured
    // by reference and set from inside the lambda.
    const CheckRun stored = RunAndStoreCheck(db, ResultTable, PlanAssessment::ResultColumns(), [&] {
        clock.Enter(CheckPhase::ReadPlans);
        const std::vector<AssessedPlan> plans = ReadAssessedPlans(db, settings.planChoice);
        RouteStopReader stops(db, settings.series);
        clock.Enter(CheckPhase::Expand);
        AssessmentOutcome outcome =
            PlanAssessment(settings.kind, settings.firstDay, settings.lastDay, settings.toleranceMinutes)
                .Run(
                    plans,
                    [&](const QString& route) -> const std::vector<CheckStop>& {
                        // Reading a route's stops counts as reading time: the clock switches to
                        // ReadPlans for the lookup and back to Expand afterwards.
                        clock.Enter(CheckPhase::ReadPlans);
                        const std::vector<CheckStop>& read = stops.StopsOf(route);
                        clock.Enter(CheckPhase::Expand);
                        return read;
                    },
                    [&](const std::vector<ExpectedVisit>& visits) {
                        clock.Enter(CheckPhase::FindRecords);
                        FoundRecords found = FindVisitRecords(db, settings.series, visits, pump);
                        clock.Enter(CheckPhase::MakeRows);
                        return found;
                    },
                    pump);
        run = {outcome.end, outcome.skippedLines};
        clock.Enter(CheckPhase::Store);
        // The store is always told Completed, so rows of a run that ended early are stored too.
        // The assessment's own end travels out through run.
        return CheckOutcome{CheckEnd::Completed, outcome.skippedLines, std::move(outcome.rows)};
    });
    // A store failure overrides whatever end the assessment reached and reports 0 skipped lines.
    if (stored.end == CheckEnd::Failed)
        return {AssessmentEnd::Failed, 0};
    return run;
}

} // namespace displayassessment
