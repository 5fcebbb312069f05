#pragma once

#include "checks/CheckRun.h"
#include "checks/CheckVisits.h"

#include <QDate>
#include <QString>

namespace checks {

struct UnorderedPlan {
    QString kssj; // the daily window's start, "HH:mm:ss"
    QString jssj; // its end; at or before the start, the window runs over midnight
    QString xlmc;
};

// The unordered plan check: on every day of the range each stop of a plan's
// route counts as visited ("정시순찰") when a tour record at its place lies
// within the plan's window of that day, in any order; else "미순찰".
class UnorderedCheck {
public:
    // The columns of gtwxjhss the result rows fill, in the order of their values.
    static const QStringList& ResultColumns();

    UnorderedCheck(const QDate& firstDay, const QDate& lastDay);

    // Plans in the order given, days ascending, stops in ascending `sx`. A
    // plan whose times are no times of day is skipped and counted.
    CheckOutcome Run(const std::vector<UnorderedPlan>& plans, const StopsOf& stopsOf, const RecordFinder& finder,
                     const std::function<void()>& pump = {}) const;

private:
    QDate m_firstDay;
    QDate m_lastDay;
};

// Reads the unordered plans (in stored order) and the stops and tour
// records of `series`, runs the check and stores its rows in gtwxjhss.
CheckRun RunUnorderedCheck(const std::shared_ptr<platform::Database>& db, const QString& series,
                           const QDate& firstDay, const QDate& lastDay, const std::function<void()>& pump = {});

} // namespace checks
