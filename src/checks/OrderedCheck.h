#pragma once

#include "checks/CheckRun.h"
#include "checks/CheckVisits.h"

#include <QDate>
#include <QString>

namespace checks {

struct OrderedPlan {
    QString kssj; // the daily start time, "HH:mm:ss"
    QString xlmc;
};

// The ordered plan check: every plan, on every day of the range, walks its
// route stop after stop from its start time; each stop is due at its planned
// time (PlannedVisits) and counts as visited ("정시순찰") when a tour record
// at its place lies within the tolerance of it, else "미순찰".
class OrderedCheck {
public:
    // The columns of gtyxjhss the result rows fill, in the order of their values.
    static const QStringList& ResultColumns();

    OrderedCheck(const QDate& firstDay, const QDate& lastDay, int toleranceMinutes);

    // Plans in the order given, days ascending, stops in ascending `sx`.
    // `pump` is called once per plan. A plan whose start time is no time of
    // day is skipped and counted.
    CheckOutcome Run(const std::vector<OrderedPlan>& plans, const StopsOf& stopsOf, const RecordFinder& finder,
                     const std::function<void()>& pump = {}) const;

private:
    QDate m_firstDay;
    QDate m_lastDay;
    int m_tolerance;
};

// Reads the ordered plans (in stored order) and the stops and tour records
// of `series`, runs the check and stores its rows in gtyxjhss.
CheckRun RunOrderedCheck(const std::shared_ptr<platform::Database>& db, const QString& series,
                         const QDate& firstDay, const QDate& lastDay, int toleranceMinutes,
                         const std::function<void()>& pump = {});

} // namespace checks
