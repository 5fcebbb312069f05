/*
 * Drives check runs. ExpandEachPlan walks the plans and decides how the walk ends.
 * RunAndStoreCheck stores a check's rows, or empties the table on a database error.
 * RunCheckOverPlans gives a check its plans, stops and record finder.
 */
#include "checks/CheckRun.h"

#include "checks/CheckResults.h"

namespace checks {

CheckEnd ExpandEachPlan(std::size_t plans, const std::function<PlanExpansion(std::size_t plan)>& expand,
                        const std::function<void()>& pump, int& skippedPlans)
{
    // An empty plan list returns before pump is ever called.
    if (plans == 0)
        return CheckEnd::NoPlans;
    for (std::size_t plan = 0; plan < plans; ++plan) {
        if (pump)
            pump();
        switch (expand(plan)) {
        case PlanExpansion::Expanded:
            break;
        case PlanExpansion::Unreadable:
            // skippedPlans is only ever added to, so the caller sets its starting count.
            ++skippedPlans;
            break;
        case PlanExpansion::RouteWithoutStops:
            // Later plans are never expanded. With three plans giving Expanded, Unreadable and
            // RouteWithoutStops, the walk adds one skip and returns after three pumps.
            return CheckEnd::RouteWithoutStops;
        }
    }
    return CheckEnd::Completed;
}

CheckRun RunAndStoreCheck(const std::shared_ptr<platform::Database>& db, const QString& table,
                          const QStringList& columns, const std::function<CheckOutcome()>& check)
{
    try {
        const CheckOutcome outcome = check();
        ReplaceCheckResults(db, table, columns, outcome.rows);
        return {outcome.end, outcome.skippedPlans};
    } catch (const platform::DbError&) {
        // No half-stored run, and no rows of an earlier one taken for this one's.
        ClearCheckResults(db, table);
        return {CheckEnd::Failed, 0};
    }
}

CheckRun RunCheckOverPlans(const std::shared_ptr<platform::Database>& db, const QString& series,
                           const QString& planTable, const QStringList& planColumns, const QString& resultTable,
                           const QStringList& resultColumns, const CheckOverPlans& check,
                           const std::function<void()>& pump)
{
    return RunAndStoreCheck(db, resultTable, resultColumns, [&] {
        // The reader is made inside the run, so stops are read at most once, on the first StopsOf.
        // The references it hands out live only until the check returns.
        RouteStopReader stops(db, series);
        return check(
            ReadPlanRows(db, planTable, planColumns),
            [&stops](const QString& route) -> const std::vector<CheckStop>& { return stops.StopsOf(route); },
            [&](const std::vector<ExpectedVisit>& visits) { return FindVisitRecords(db, series, visits, pump); });
    });
}

} // namespace checks
