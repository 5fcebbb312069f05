#include "checks/CheckVisits.h"

#include "checks/PlannedTime.h"

#include <QHash>

#include <algorithm>

namespace checks {

namespace {

using Span = std::pair<qint64, qint64>;

// The windows of each place joined where they overlap, in time order: a
// record outside all of them counts for nothing and is not kept.
QHash<QString, std::vector<Span>> WindowsByPlace(const std::vector<ExpectedVisit>& visits)
{
    QHash<QString, std::vector<Span>> byPlace;
    for (const ExpectedVisit& visit : visits)
        byPlace[visit.place].emplace_back(CheckSeconds(visit.windowStart), CheckSeconds(visit.windowEnd));
    for (auto& spans : byPlace) {
        std::sort(spans.begin(), spans.end());
        std::vector<Span> joined;
        for (const Span& span : spans) {
            if (!joined.empty() && span.first <= joined.back().second)
                joined.back().second = std::max(joined.back().second, span.second);
            else
                joined.push_back(span);
        }
        spans = std::move(joined);
    }
    return byPlace;
}

} // namespace

FoundRecords FindVisitRecords(const std::shared_ptr<platform::Database>& db, const QString& series,
                              const std::vector<ExpectedVisit>& visits, const std::function<void()>& pump)
{
    FoundRecords found(visits.size());
    if (visits.empty())
        return found;
    QDateTime first = visits.front().windowStart, last = visits.front().windowEnd;
    for (const ExpectedVisit& visit : visits) {
        first = std::min(first, visit.windowStart);
        last = std::max(last, visit.windowEnd);
    }
    const QHash<QString, std::vector<Span>> windows = WindowsByPlace(visits);
    const auto wanted = [&windows](const QString& place, qint64 seconds) {
        const auto it = windows.constFind(place);
        if (it == windows.constEnd())
            return false;
        const auto after = std::upper_bound(it->begin(), it->end(), seconds,
                                            [](qint64 s, const Span& span) { return s < span.first; });
        return after != it->begin() && seconds <= std::prev(after)->second;
    };
    const bool byPlan = visits.front().plan.has_value();
    const TourRecordIndex index =
        TourRecordIndex::Load(db, series, CheckTimeText(first), CheckTimeText(last), wanted, pump,
                              byPlan ? TourRecordIndex::Key::PlaceAndPlan : TourRecordIndex::Key::Place);

    for (std::size_t i = 0; i < visits.size(); ++i) {
        const ExpectedVisit& visit = visits[i];
        if (const auto* record = index.First(visit.place, visit.plan.value_or(QString()),
                                             CheckSeconds(visit.windowStart), CheckSeconds(visit.windowEnd)))
            found[i] = FoundRecord{record->ry, record->xjsj, record->bh, record->sj};
    }
    return found;
}

} // namespace checks
