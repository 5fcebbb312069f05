/*
 * Computes the time of day at which each stop on a plan's lines is due. PlanTimetable reads the
 * plan's lines in stored order. For each line it resets and rebinds one prepared stops query and
 * walks the route's stops by sx. After each stop it advances the due time by that stop's travel
 * minutes, which TravelSeconds converts to seconds.
 */
#include "display/plans/DisplayPlanTimetable.h"

#include "checks/PlannedTime.h"
#include "display/plans/DisplayPlanStore.h"
#include "display/plans/DisplayPlanTexts.h"
#include "platform/Database.h"

#include <QTime>

#include <cmath>
#include <optional>

namespace displayplans {

namespace {

constexpr double SecondsPerDay = 86400.0;

} // namespace

std::optional<int> TravelSeconds(const QVariant& minutes)
{
    const std::optional<double> travel = checks::TravelMinutes(minutes);
    if (!travel)
        return std::nullopt;
    // 90 minutes give 5400 seconds; 1500 minutes give 90000, which fmod reduces to 3600.
    const double seconds = *travel * 60.0;
    // Only finite values reach fmod and llround.
    if (!std::isfinite(seconds))
        return std::nullopt;
    // fmod keeps the sign, so negative minutes move the due time back.
    return static_cast<int>(std::llround(std::fmod(seconds, SecondsPerDay)));
}

std::vector<PlanTimetableRow> PlanTimetable(const std::shared_ptr<platform::Database>& db,
                                            const QString& planNumber, const QString& series)
{
    std::vector<PlanTimetableRow> rows;
    auto stops = db->prepare(QStringLiteral("SELECT xlmc, dd, dxydsj, sx FROM gtxlsz "
                                            "WHERE xlmc = ? AND sblb = ? ORDER BY sx, id"));
    for (const DisplayReaderPlanLine& line : ReadPlanLines(db, planNumber)) {
        QTime due = QTime::fromString(line.start, TimeOfDayFormat);
        // Reset before rebinding, so the same statement runs again for the next line.
        stops.reset();
        stops.bind(1, line.route.trimmed()).bind(2, series.trimmed());
        while (stops.step()) {
            rows.push_back({stops.text(0), stops.text(1), due.isValid() ? due.toString(TimeOfDayFormat) : QString(),
                            stops.text(3)});
            // The due time advances after the row is pushed, so a stop's minutes shift the next
            // stop, not the stop itself. An invalid start stays invalid, so every due time on that
            // line stays empty. addSecs wraps past midnight.
            if (const auto seconds = TravelSeconds(stops.value(2)); seconds && due.isValid())
                due = due.addSecs(*seconds);
        }
    }
    return rows;
}

} // namespace displayplans
