#pragma once

#include "checks/PlannedTime.h"
#include "plans/RouteStore.h"
#include "platform/Database.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// What the checks read of the plans and routes.
namespace checks {

struct CheckStop {
    QString dd; // the place, as the stop stores it
    StopTiming timing;
};

// The stops of routes in one series, read all at once when the first is
// asked for, once per run.
class RouteStopReader {
public:
    RouteStopReader(std::shared_ptr<platform::Database> db, QString series);

    // The stops of the route in ascending `sx` (equal numbers in stored
    // order). Throws platform::DbError.
    const std::vector<CheckStop>& StopsOf(const QString& route);

private:
    plans::RouteStore m_routes;
    std::optional<QHash<QString, std::vector<CheckStop>>> m_read;
};

// A column of a series-bound table (`table`, `column` from the caller's
// constants), row by row in stored order, as stored. Throws platform::DbError.
QStringList SeriesNames(const std::shared_ptr<platform::Database>& db, const QString& table, const QString& column,
                        const QString& series);

// Every row of a plan table, in stored order, with the named columns as
// texts (a missing value as an empty text). Throws platform::DbError.
std::vector<QStringList> ReadPlanRows(const std::shared_ptr<platform::Database>& db, const QString& table,
                                      const QStringList& columns);

} // namespace checks
