/*
 * Turns unordered plans into result rows. Each plan becomes one expected visit per stop of its
 * route per day of the range, all with that day's window. A record finder is asked once for all
 * the visits. Each visit then becomes a row marked "정시순찰", with the found record's time and
 * person, or "미순찰" with both left empty. RunUnorderedCheck hands this to RunCheckOverPlans, naming
 * the plan table gtwxjhsz with its three columns and the result table gtwxjhss with ResultColumns.
 */
#include "checks/UnorderedCheck.h"

#include "checks/PlannedTime.h"

namespace checks {

const QStringList& UnorderedCheck::ResultColumns()
{
    // The order must match the values each row gets in Run: window start, window end, place,
    // route, state, time, person. Changing one means changing the other.
    static const QStringList columns = {QStringLiteral("kssj"), QStringLiteral("jssj"), QStringLiteral("dd"),
                                        QStringLiteral("xlmc"), QStringLiteral("khzt"), QStringLiteral("xjsj"),
                                        QStringLiteral("ry")};
    return columns;
}

UnorderedCheck::UnorderedCheck(const QDate& firstDay, const QDate& lastDay) : m_firstDay(firstDay), m_lastDay(lastDay)
{
}

CheckOutcome UnorderedCheck::Run(const std::vector<UnorderedPlan>& plans, const StopsOf& stopsOf,
                                 const RecordFinder& finder, const std::function<void()>& pump) const
{
    CheckOutcome outcome;
    std::vector<ExpectedVisit> visits;
    const auto expand = [&](std::size_t i) {
        const UnorderedPlan& plan = plans[i];
        const std::optional<QTime> start = ReadTimeOfDay(plan.kssj);
        const std::optional<QTime> end = ReadTimeOfDay(plan.jssj);
        // A plan with an unreadable time adds no visits. It is reported as Unreadable, for the
        // header's rule that such plans are skipped and counted.
        if (!start || !end)
            return PlanExpansion::Unreadable;
        const std::vector<CheckStop>& stops = stopsOf(plan.xlmc);
        if (stops.empty())
            return PlanExpansion::RouteWithoutStops;
        // Both end days are included: a two-day range and a route of 3 stops give 6 visits. A
        // first day after the last gives none.
        for (QDate day = m_firstDay; day <= m_lastDay; day = day.addDays(1)) {
            const DayWindow window = DailyWindow(day, *start, *end);
            for (const CheckStop& stop : stops)
                visits.push_back({plan.xlmc, stop.dd, {}, window.start, window.end});
        }
        return PlanExpansion::Expanded;
    };
    outcome.end = ExpandEachPlan(plans.size(), expand, pump, outcome.skippedPlans);

    // `found` has one entry per visit, at the visit's position; an empty entry means no record
    // counts for it.
    const FoundRecords found = finder(visits);
    outcome.rows.reserve(visits.size());
    for (std::size_t i = 0; i < visits.size(); ++i) {
        const ExpectedVisit& visit = visits[i];
        QVariantList row{CheckTimeText(visit.windowStart), CheckTimeText(visit.windowEnd), visit.place, visit.route};
        if (found[i])
            row << QStringLiteral("정시순찰") << found[i]->xjsj << found[i]->ry;
        else
            row << QStringLiteral("미순찰") << QVariant() << QVariant();
        outcome.rows.push_back(row);
    }
    return outcome;
}

CheckRun RunUnorderedCheck(const std::shared_ptr<platform::Database>& db, const QString& series,
                           const QDate& firstDay, const QDate& lastDay, const std::function<void()>& pump)
{
    const auto check = [&](const std::vector<QStringList>& rows, const StopsOf& stopsOf, const RecordFinder& finder) {
        std::vector<UnorderedPlan> plans;
        for (const QStringList& row : rows)
            plans.push_back({row[0], row[1], row[2]});
        return UnorderedCheck(firstDay, lastDay).Run(plans, stopsOf, finder, pump);
    };
    return RunCheckOverPlans(db, series, QStringLiteral("gtwxjhsz"),
                             {QStringLiteral("kssj"), QStringLiteral("jssj"), QStringLiteral("xlmc")},
                             QStringLiteral("gtwxjhss"), UnorderedCheck::ResultColumns(), check, pump);
}

} // namespace checks
