#include "checks/CheckVisits.h"

#include "checks/PlannedTime.h"

#include <algorithm>

namespace checks {

FoundRecords FindVisitRecords(const std::shared_ptr<platform::Database>& db, const QString& series,
                              const std::vector<ExpectedVisit>& visits, const std::function<void()>& pump)
{
    FoundRecords found(visits.size());
    if (visits.empty())
        return found;
    QSet<QString> places;
    QDateTime first = visits.front().windowStart, last = visits.front().windowEnd;
    for (const ExpectedVisit& visit : visits) {
        places.insert(visit.place);
        first = std::min(first, visit.windowStart);
        last = std::max(last, visit.windowEnd);
    }
    const TourRecordIndex index =
        TourRecordIndex::Load(db, series, CheckTimeText(first), CheckTimeText(last), places, pump);

    std::vector<qint64> matched(visits.size(), -1);
    QSet<qint64> ids;
    for (std::size_t i = 0; i < visits.size(); ++i) {
        const ExpectedVisit& visit = visits[i];
        if (const auto* record =
                index.First(visit.place, CheckSeconds(visit.windowStart), CheckSeconds(visit.windowEnd))) {
            matched[i] = record->id;
            ids.insert(record->id);
        }
    }
    const QHash<qint64, FoundRecord> records = ReadFoundRecords(db, ids);
    for (std::size_t i = 0; i < visits.size(); ++i)
        if (matched[i] >= 0 && records.contains(matched[i]))
            found[i] = records.value(matched[i]);
    return found;
}

} // namespace checks
