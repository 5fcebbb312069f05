#pragma once

#include "checks/CheckSources.h"
#include "checks/CheckVisits.h"
#include "platform/Database.h"

#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace checks {

// How a run ended. A check stops at the first plan whose route has no stop
// in the current series; the rows of the plans before it are kept.
enum class CheckEnd { Completed, NoPlans, RouteWithoutStops, Failed };

// What a check computed: the result rows in the order they are stored
// (plan by plan), and how many plans it skipped because their stored times
// or days could not be read.
struct CheckOutcome {
    CheckEnd end = CheckEnd::Completed;
    int skippedPlans = 0;
    std::vector<QVariantList> rows;
};

using StopsOf = std::function<const std::vector<CheckStop>&(const QString& route)>;

// What a check makes of one plan: its visits, or why it has none.
enum class PlanExpansion { Expanded, Unreadable, RouteWithoutStops };

// The walk of every check over its plans, in order: `expand` adds the
// visits of plan i; an unreadable plan is counted and skipped; a plan whose
// route has no stop ends the walk. `pump` is called once per plan.
CheckEnd ExpandEachPlan(std::size_t plans, const std::function<PlanExpansion(std::size_t plan)>& expand,
                        const std::function<void()>& pump, int& skippedPlans);

struct CheckRun {
    CheckEnd end = CheckEnd::Completed;
    int skippedPlans = 0;
};

// Runs a check and stores its rows in `table`, replacing the last run's, in
// one transaction. When the database fails (a read, a write or the commit)
// the run ends as Failed and the table is emptied where it still can be.
CheckRun RunAndStoreCheck(const std::shared_ptr<platform::Database>& db, const QString& table,
                          const QStringList& columns, const std::function<CheckOutcome()>& check);

// A check over the rows of a plan table (the named columns as texts), with
// the stops and the tour records of one series.
using CheckOverPlans = std::function<CheckOutcome(const std::vector<QStringList>& plans, const StopsOf& stopsOf,
                                                  const RecordFinder& finder)>;

// Reads the plans (in stored order), runs the check with the stops and tour
// records of `series`, and stores its rows as RunAndStoreCheck does.
CheckRun RunCheckOverPlans(const std::shared_ptr<platform::Database>& db, const QString& series,
                           const QString& planTable, const QStringList& planColumns, const QString& resultTable,
                           const QStringList& resultColumns, const CheckOverPlans& check,
                           const std::function<void()>& pump);

} // namespace checks
