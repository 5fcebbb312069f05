/*
 * Turns multi-day plans into one expected visit per stop of the plan's route, each spanning the
 * first day's 00:00:00 to the last day's 23:59:59. It then asks the record finder for a matching
 * tour record per visit and writes one result row per visit in the column order of ResultColumns.
 * RunMultiDayCheck connects this to stored plans through RunCheckOverPlans, which supplies the
 * plan rows, the stop lookup and the finder.
 */
#include "checks/MultiDayCheck.h"

#include "checks/PlannedTime.h"

namespace checks {

const QStringList& MultiDayCheck::ResultColumns()
{
    // The order must match the values each row in Run appends: two days, place, state, route,
    // arrival time, person.
    static const QStringList columns = {QStringLiteral("kssj"), QStringLiteral("jssj"), QStringLiteral("dd"),
                                        QStringLiteral("khzt"), QStringLiteral("xlmc"), QStringLiteral("sdsj"),
                                        QStringLiteral("ry")};
    return columns;
}

std::optional<QDate> MultiDayCheck::ReadDay(const QString& stored)
{
    // The M and d parts take one or two digits, so both padded and unpadded days read; an empty or
    // blank text gives an invalid date and so nothing.
    const QDate day = QDate::fromString(stored.trimmed(), QStringLiteral("yyyy-M-d"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

CheckOutcome MultiDayCheck::Run(const std::vector<MultiDayPlan>& plans, const StopsOf& stopsOf,
                                const RecordFinder& finder, const std::function<void()>& pump) const
{
    CheckOutcome outcome;
    std::vector<ExpectedVisit> visits;
    const auto expand = [&](std::size_t i) {
        const MultiDayPlan& plan = plans[i];
        const std::optional<QDate> first = ReadDay(plan.ksrq);
        const std::optional<QDate> last = ReadDay(plan.jsrq);
        if (!first || !last)
            return PlanExpansion::Unreadable;
        const std::vector<CheckStop>& stops = stopsOf(plan.xlmc);
        if (stops.empty())
            return PlanExpansion::RouteWithoutStops;
        // Every stop of the plan shares the same window; with equal first and last days it covers
        // that one day from 00:00:00 to 23:59:59.
        for (const CheckStop& stop : stops)
            visits.push_back({plan.xlmc, stop.dd, {}, CheckDateTime(*first, QTime(0, 0)),
                              CheckDateTime(*last, QTime(23, 59, 59))});
        return PlanExpansion::Expanded;
    };
    outcome.end = ExpandEachPlan(plans.size(), expand, pump, outcome.skippedPlans);

    // found is read by the same index as visits, so the finder's answers must follow visit order.
    const FoundRecords found = finder(visits);
    outcome.rows.reserve(visits.size());
    const QString day = QStringLiteral("yyyy-MM-dd");
    for (std::size_t i = 0; i < visits.size(); ++i) {
        const ExpectedVisit& visit = visits[i];
        // Only the day part of each window end is written, so the stored kssj and jssj drop the
        // 00:00:00 and 23:59:59.
        QVariantList row{visit.windowStart.toString(day), visit.windowEnd.toString(day), visit.place};
        if (found[i])
            row << QStringLiteral("실시간 점검") << visit.route << found[i]->xjsj << found[i]->ry;
        else
            row << QStringLiteral("미순찰") << visit.route << QVariant() << QVariant();
        outcome.rows.push_back(row);
    }
    return outcome;
}

CheckRun RunMultiDayCheck(const std::shared_ptr<platform::Database>& db, const QString& series,
                          const std::function<void()>& pump)
{
    const auto check = [&](const std::vector<QStringList>& rows, const StopsOf& stopsOf, const RecordFinder& finder) {
        std::vector<MultiDayPlan> plans;
        for (const QStringList& row : rows)
            plans.push_back({row[0], row[1], row[2]});
        return MultiDayCheck().Run(plans, stopsOf, finder, pump);
    };
    return RunCheckOverPlans(db, series, QStringLiteral("gtdtjhsz"),
                             {QStringLiteral("xlmc"), QStringLiteral("ksrq"), QStringLiteral("jsrq")},
                             QStringLiteral("gtdtjhss"), MultiDayCheck::ResultColumns(), check, pump);
}

} // namespace checks
