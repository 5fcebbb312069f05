/*
 * Finds, for each expected visit, the first record the tour index gives it. Each record is copied
 * once, however many visits share it.
 */
#include "checks/CheckVisits.h"

#include "checks/TourRecordIndex.h"

#include <QHash>

namespace checks {

FoundRecords FindVisitRecords(const std::shared_ptr<platform::Database>& db, const QString& series,
                              const std::vector<ExpectedVisit>& visits, const std::function<void()>& pump)
{
    FoundRecords found(visits.size());
    // With no visits the index is never loaded and no slot is filled.
    if (visits.empty())
        return found;
    const TourRecordIndex index = TourRecordIndex::Load(db, series, visits, pump);
    // A record found for many visits is copied once; the rows share its texts.
    QHash<qsizetype, FoundRecord> copied;
    for (std::size_t i = 0; i < visits.size(); ++i) {
        const qsizetype record = index.First(i);
        if (record < 0)
            continue;
        auto copy = copied.constFind(record);
        // If visits 0 and 2 both find record 5, Copy(5) runs once and the second visit takes the
        // cached copy.
        if (copy == copied.constEnd())
            copy = copied.insert(record, index.Copy(record));
        found[i] = *copy;
    }
    return found;
}

} // namespace checks
