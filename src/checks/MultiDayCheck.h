#pragma once

#include "checks/CheckRun.h"
#include "checks/CheckVisits.h"

#include <QDate>
#include <QString>

#include <optional>

namespace checks {

struct MultiDayPlan {
    QString xlmc;
    QString ksrq; // the first day, "YYYY-M-D"
    QString jsrq; // the last day
};

// The multi-day plan check: each stop of a plan's route counts as visited
// ("실시간 점검") when a tour record at its place lies anywhere from 00:00:00
// of the plan's first day to 23:59:59 of its last day; else "미순찰".
class MultiDayCheck {
public:
    // The columns of gtdtjhss the result rows fill, in the order of their values.
    static const QStringList& ResultColumns();

    // A stored day ("YYYY-M-D", leading zeros allowed); nothing when it is no date.
    static std::optional<QDate> ReadDay(const QString& stored);

    // Plans in the order given, stops in ascending `sx`. A plan whose days
    // are no dates is skipped and counted.
    CheckOutcome Run(const std::vector<MultiDayPlan>& plans, const StopsOf& stopsOf, const RecordFinder& finder,
                     const std::function<void()>& pump = {}) const;
};

// Reads the multi-day plans (in stored order) and the stops and tour
// records of `series`, runs the check and stores its rows in gtdtjhss.
CheckRun RunMultiDayCheck(const std::shared_ptr<platform::Database>& db, const QString& series,
                          const std::function<void()>& pump = {});

} // namespace checks
