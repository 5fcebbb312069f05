#pragma once

#include "checks/PlannedTime.h"
#include "platform/Database.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// What the checks read of the plans and routes.
namespace checks {

struct CheckStop {
    QString dd; // the place, as the stop stores it
    StopTiming timing;
};

// The stops of routes in one series, read once per route name and run.
class RouteStopReader {
public:
    RouteStopReader(std::shared_ptr<platform::Database> db, QString series);

    // The stops of the route in ascending `sx` (equal numbers in stored
    // order). Throws platform::DbError.
    const std::vector<CheckStop>& StopsOf(const QString& route);

private:
    std::shared_ptr<platform::Database> m_db;
    QString m_series;
    QHash<QString, std::vector<CheckStop>> m_read;
};

// Every row of a plan table, in stored order, with the named columns as
// texts (a missing value as an empty text). Throws platform::DbError.
std::vector<QStringList> ReadPlanRows(const std::shared_ptr<platform::Database>& db, const QString& table,
                                      const QStringList& columns);

} // namespace checks
