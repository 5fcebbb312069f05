#include "checks/TourRecordIndex.h"

#include "checks/PlannedTime.h"

#include <algorithm>

namespace checks {

namespace {
constexpr int RowsPerPump = 20000;
}

TourRecordIndex TourRecordIndex::Load(const std::shared_ptr<platform::Database>& db, const QString& series,
                                      const QString& from, const QString& to, const QSet<QString>& places,
                                      const std::function<void()>& pump)
{
    TourRecordIndex index;
    // The stored times all have the one fixed form, so their text order is
    // their time order and the range can be read as text.
    platform::Statement st = db->prepare(
        QStringLiteral("SELECT id, dd, xjsj FROM gtmain WHERE sblb = ? AND xjsj >= ? AND xjsj <= ?"));
    st.bindAll({series, from, to});
    int rows = 0;
    while (st.step()) {
        if (pump && ++rows % RowsPerPump == 0)
            pump();
        const QString place = st.text(1);
        if (!places.contains(place))
            continue;
        const std::optional<qint64> seconds = ReadCheckSeconds(st.text(2).trimmed());
        if (seconds)
            index.add(place, *seconds, st.value(0).toLongLong());
    }
    index.finish();
    return index;
}

void TourRecordIndex::add(const QString& place, qint64 seconds, qint64 id)
{
    m_byPlace[place].push_back({seconds, id});
    ++m_size;
}

void TourRecordIndex::finish()
{
    for (auto& records : m_byPlace)
        std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
            return a.seconds != b.seconds ? a.seconds < b.seconds : a.id < b.id;
        });
}

const TourRecordIndex::Record* TourRecordIndex::First(const QString& place, qint64 from, qint64 to) const
{
    const auto it = m_byPlace.constFind(place);
    if (it == m_byPlace.constEnd())
        return nullptr;
    const std::vector<Record>& records = *it;
    const auto found = std::lower_bound(records.begin(), records.end(), from,
                                        [](const Record& r, qint64 seconds) { return r.seconds < seconds; });
    if (found == records.end() || found->seconds > to)
        return nullptr;
    return &*found;
}

QHash<qint64, FoundRecord> ReadFoundRecords(const std::shared_ptr<platform::Database>& db, const QSet<qint64>& ids)
{
    QHash<qint64, FoundRecord> found;
    found.reserve(ids.size());
    platform::Statement st = db->prepare(QStringLiteral("SELECT ry, xjsj FROM gtmain WHERE id = ?"));
    for (const qint64 id : ids) {
        st.reset();
        st.bind(1, id);
        if (st.step())
            found.insert(id, {st.text(0).trimmed(), st.text(1).trimmed()});
    }
    return found;
}

} // namespace checks
