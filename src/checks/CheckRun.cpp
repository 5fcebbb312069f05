#include "checks/CheckRun.h"

#include "checks/CheckResults.h"

namespace checks {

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

} // namespace checks
