#include "checks/TourRecordIndex.h"

#include "checks/PlannedTime.h"

#include <algorithm>

namespace checks {

namespace {
constexpr int RowsPerPump = 20000;
}

TourRecordIndex TourRecordIndex::Load(const std::shared_ptr<platform::Database>& db, const QString& series,
                                      const QString& from, const QString& to, const Wanted& wanted,
                                      const std::function<void()>& pump, Key key)
{
    TourRecordIndex index;
    // The stored times all have the one fixed form, so their text order is
    // their time order and the range can be read as text. The rows are read
    // straight from the table: through an index on the time every row would
    // cost a look-up of its own.
    platform::Statement st = db->prepare(QStringLiteral(
        "SELECT id, dd, xjsj, ry, bh, sj, jhmc FROM gtmain NOT INDEXED WHERE sblb = ? AND xjsj >= ? AND xjsj <= ?"));
    st.bindAll({series, from, to});
    int rows = 0;
    while (st.step()) {
        if (pump && ++rows % RowsPerPump == 0)
            pump();
        const QString place = st.text(1);
        const QString time = st.text(2).trimmed();
        const std::optional<qint64> seconds = ReadCheckSeconds(time);
        if (!seconds || !wanted(place, *seconds))
            continue;
        const QString plan = key == Key::PlaceAndPlan ? st.text(6) : QString();
        index.m_byPlace[{place, plan}].push_back({*seconds, st.value(0).toLongLong(), st.text(3).trimmed(), time,
                                                  st.text(4).trimmed(), st.text(5).trimmed()});
    }
    for (auto& records : index.m_byPlace)
        std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
            return a.seconds != b.seconds ? a.seconds < b.seconds : a.id < b.id;
        });
    return index;
}

const TourRecordIndex::Record* TourRecordIndex::First(const QString& place, const QString& plan, qint64 from,
                                                      qint64 to) const
{
    const auto it = m_byPlace.constFind({place, plan});
    if (it == m_byPlace.constEnd())
        return nullptr;
    const std::vector<Record>& records = *it;
    const auto found = std::lower_bound(records.begin(), records.end(), from,
                                        [](const Record& r, qint64 seconds) { return r.seconds < seconds; });
    if (found == records.end() || found->seconds > to)
        return nullptr;
    return &*found;
}

} // namespace checks
