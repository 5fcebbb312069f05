#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The timetable of a display-reader plan: every stop of every line with the
// time of day it is due.
namespace displayplans {

// A stop's minutes to the next stop (dxydsj, read as checks::TravelMinutes
// reads it) as seconds within one day (only the time of day counts); none
// when not a number.
std::optional<int> TravelSeconds(const QVariant& minutes);

struct PlanTimetableRow {
    QString route; // the stop's xlmc
    QString place; // dd
    QString due;   // "HH:mm:ss"; empty when the line's start is not a time
    QString order; // sx
};

// Lines in stored order; the stops of each line's route in the series, by
// ascending sx. A line's first stop is due at its start time, each later one
// at the time before plus the minutes of the stop before it, the time of day
// running on past midnight. Minutes that are not a number add nothing.
std::vector<PlanTimetableRow> PlanTimetable(const std::shared_ptr<platform::Database>& db,
                                            const QString& planNumber, const QString& series);

} // namespace displayplans
