#pragma once

#include "platform/Database.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace checks {

// One expected visit of a check: a stop's place on a route, and the window
// (both ends included) in which a tour record there counts.
struct ExpectedVisit {
    QString route;
    QString place;
    QDateTime planned; // the ordered check's planned time; unset elsewhere
    QDateTime windowStart;
    QDateTime windowEnd;
    // The display reader's plan name a record must carry (`jhmc`); none: any.
    // The visits of one lookup either all name a plan or none does.
    std::optional<QString> plan;
};

// What a result row copies of the record it found: its person and its time,
// and for the display reader's assessment its reader number and event.
struct FoundRecord {
    QString ry;
    QString xjsj;
    QString bh;
    QString sj;
};

using FoundRecords = std::vector<std::optional<FoundRecord>>;
// For each visit the record that counts for it, if any.
using RecordFinder = std::function<FoundRecords(const std::vector<ExpectedVisit>&)>;

// The finder over the database: the records of `series` at the visits'
// places, read in one scan over the span of all windows. A record is never
// used up: it counts for every visit whose place and window it matches.
// Throws platform::DbError.
FoundRecords FindVisitRecords(const std::shared_ptr<platform::Database>& db, const QString& series,
                              const std::vector<ExpectedVisit>& visits, const std::function<void()>& pump = {});

} // namespace checks
