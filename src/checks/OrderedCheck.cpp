/*
 * Expands each ordered plan over every day of the chosen range into one expected visit per stop,
 * timed by PlannedVisits from the plan's daily start. It then has the record finder match tour
 * records and writes one result row per visit. Rows come out plan by plan, day by day, stop by
 * stop. RunOrderedCheck reads the stored plans through RunCheckOverPlans and stores the rows under
 * ResultColumns.
 */
#include "checks/OrderedCheck.h"

#include "checks/PlannedTime.h"

namespace checks {

namespace {
const QString Visited = QStringLiteral("정시순찰");
const QString Missed = QStringLiteral("미순찰");
// Written in the person column of a missed visit, since no record names anyone.
const QString NoPerson = QStringLiteral("무인원체크");
} // namespace

const QStringList& OrderedCheck::ResultColumns()
{
    // The order matches the values pushed per row in Run: person, place, planned time, state,
    // route, arrival time.
    static const QStringList columns = {QStringLiteral("ry"),   QStringLiteral("dd"),   QStringLiteral("jhsj"),
                                        QStringLiteral("khzt"), QStringLiteral("xlmc"), QStringLiteral("xjsj")};
    return columns;
}

OrderedCheck::OrderedCheck(const QDate& firstDay, const QDate& lastDay, int toleranceMinutes)
    : m_firstDay(firstDay), m_lastDay(lastDay), m_tolerance(toleranceMinutes)
{
}

CheckOutcome OrderedCheck::Run(const std::vector<OrderedPlan>& plans, const StopsOf& stopsOf,
                               const RecordFinder& finder, const std::function<void()>& pump) const
{
    CheckOutcome outcome;
    std::vector<ExpectedVisit> visits;
    const auto expand = [&](std::size_t i) {
        const OrderedPlan& plan = plans[i];
        const std::optional<QTime> start = ReadTimeOfDay(plan.kssj);
        if (!start)
            return PlanExpansion::Unreadable;
        const std::vector<CheckStop>& stops = stopsOf(plan.xlmc);
        if (stops.empty())
            return PlanExpansion::RouteWithoutStops;
        // The timings are gathered once per plan, outside the day loop, because they are the same
        // on every day.
        std::vector<StopTiming> timings;
        for (const CheckStop& stop : stops)
            timings.push_back(stop.timing);
        // The range is inclusive; with firstDay after lastDay the plan adds no visits yet still
        // counts as expanded.
        for (QDate day = m_firstDay; day <= m_lastDay; day = day.addDays(1)) {
            const std::vector<PlannedVisit> planned = PlannedVisits(day, *start, timings, m_tolerance);
            // PlannedVisits returns one visit per timing in the same order, so planned[k] belongs
            // to stops[k].
            for (std::size_t k = 0; k < stops.size(); ++k)
                visits.push_back({plan.xlmc, stops[k].dd, planned[k].planned, planned[k].windowStart,
                                  planned[k].windowEnd});
        }
        return PlanExpansion::Expanded;
    };
    outcome.end = ExpandEachPlan(plans.size(), expand, pump, outcome.skippedPlans);

    const FoundRecords found = finder(visits);
    outcome.rows.reserve(visits.size());
    for (std::size_t i = 0; i < visits.size(); ++i) {
        const ExpectedVisit& visit = visits[i];
        // The planned time is stored as text in the fixed yyyy-MM-dd HH:mm:ss form.
        const QString planned = CheckTimeText(visit.planned);
        if (found[i])
            outcome.rows.push_back({found[i]->ry, visit.place, planned, Visited, visit.route.trimmed(), found[i]->xjsj});
        else
            outcome.rows.push_back({NoPerson, visit.place, planned, Missed, visit.route, QVariant()});
    }
    return outcome;
}

CheckRun RunOrderedCheck(const std::shared_ptr<platform::Database>& db, const QString& series,
                         const QDate& firstDay, const QDate& lastDay, int toleranceMinutes,
                         const std::function<void()>& pump)
{
    const auto check = [&](const std::vector<QStringList>& rows, const StopsOf& stopsOf, const RecordFinder& finder) {
        std::vector<OrderedPlan> plans;
        for (const QStringList& row : rows)
            plans.push_back({row[0], row[1]});
        return OrderedCheck(firstDay, lastDay, toleranceMinutes).Run(plans, stopsOf, finder, pump);
    };
    return RunCheckOverPlans(db, series, QStringLiteral("gtyxjhsz"), {QStringLiteral("kssj"), QStringLiteral("xlmc")},
                             QStringLiteral("gtyxjhss"), OrderedCheck::ResultColumns(), check, pump);
}

} // namespace checks
