#pragma once

#include "checks/CheckSources.h"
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

struct CheckRun {
    CheckEnd end = CheckEnd::Completed;
    int skippedPlans = 0;
};

// Runs a check and stores its rows in `table`, replacing the last run's, in
// one transaction. When the database fails (a read, a write or the commit)
// the run ends as Failed and the table is emptied where it still can be.
CheckRun RunAndStoreCheck(const std::shared_ptr<platform::Database>& db, const QString& table,
                          const QStringList& columns, const std::function<CheckOutcome()>& check);

} // namespace checks
