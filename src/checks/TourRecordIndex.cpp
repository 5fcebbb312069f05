#include "checks/TourRecordIndex.h"

#include "checks/PlannedTime.h"

#include <QByteArray>
#include <QHash>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <optional>
#include <tuple>

namespace checks {

namespace {

constexpr int RowsPerPump = 20000;

using Span = std::pair<qint64, qint64>;

// A leading U+FEFF (a name pasted from a text file) does not tell two places
// or plans apart: rows stored before names were read with it lack it, while
// the checkpoint's own name and the records stored since carry it.
QStringView WithoutMarks(QStringView name)
{
    while (name.startsWith(u'\uFEFF'))
        name = name.sliced(1);
    return name;
}

QByteArrayView WithoutMarks(QByteArrayView utf8)
{
    while (utf8.startsWith("\xEF\xBB\xBF"))
        utf8 = utf8.sliced(3);
    return utf8;
}

// The names (places, plan names) of the visits as numbers from 0, found
// again from the UTF-8 bytes a record stores without making a text of them:
// a stored value is the name whose text it reads as (platform::StoredText),
// leading marks aside.
class NameNumbers {
public:
    int Number(const QString& marked)
    {
        const QString name = WithoutMarks(marked).toString();
        const auto known = m_byName.constFind(name);
        if (known != m_byName.constEnd())
            return *known;
        const int number = int(m_byName.size());
        m_byName.insert(name, number);
        // A name with a lone surrogate has no UTF-8 of its own: no stored
        // text reads as it.
        const QByteArray utf8 = name.toUtf8();
        if (platform::StoredText(utf8) == name)
            m_byUtf8.insert(utf8, number);
        return number;
    }

    int Count() const { return int(m_byName.size()); }

    // The number of the name a stored value reads as; -1 for none.
    int Find(QByteArrayView marked) const
    {
        const QByteArrayView stored = WithoutMarks(marked);
        const auto found = m_byUtf8.constFind(QByteArray::fromRawData(stored.data(), stored.size()));
        if (found != m_byUtf8.constEnd())
            return *found;
        // Bytes that are no UTF-8 read as the text decoded from them.
        if (!stored.isValidUtf8())
            return m_byUtf8.value(platform::StoredText(stored).toUtf8(), -1);
        return -1;
    }

private:
    QHash<QString, int> m_byName;
    QHash<QByteArray, int> m_byUtf8;
};

// Seconds of a stored time, read as ReadCheckSeconds reads its text with
// the blanks around it taken off. A time of the one fixed length is read
// from its bytes (a byte beyond ASCII is no digit and no separator).
std::optional<qint64> StoredSeconds(QByteArrayView stored)
{
    constexpr qsizetype Length = 19;
    if (stored.size() < Length)
        return std::nullopt;
    if (stored.size() > Length)
        return ReadCheckSeconds(platform::StoredText(stored).trimmed());
    char16_t text[Length];
    for (qsizetype i = 0; i < Length; ++i) {
        const auto byte = static_cast<unsigned char>(stored[i]);
        text[i] = byte < 0x80 ? char16_t(byte) : u'\uFFFD';
    }
    return ReadCheckSeconds(QStringView(text, Length));
}

// The windows of each place joined where they overlap, in time order.
void JoinOverlaps(std::vector<std::vector<Span>>& windows)
{
    for (std::vector<Span>& spans : windows) {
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
}

bool Within(const std::vector<Span>& spans, qint64 seconds)
{
    const auto after =
        std::upper_bound(spans.begin(), spans.end(), seconds, [](qint64 s, const Span& span) { return s < span.first; });
    return after != spans.begin() && seconds <= std::prev(after)->second;
}

void AppendText(std::string& texts, QByteArrayView value)
{
    const qint32 size = value.isNull() ? -1 : qint32(value.size());
    texts.append(reinterpret_cast<const char*>(&size), sizeof size);
    texts.append(value.data(), std::size_t(value.size()));
}

QString TakeText(const std::string& texts, std::size_t& at)
{
    qint32 size = 0;
    std::memcpy(&size, texts.data() + at, sizeof size);
    at += sizeof size;
    if (size < 0)
        return QString();
    const QString text = platform::StoredText(QByteArrayView(texts.data() + at, size)).trimmed();
    at += std::size_t(size);
    return text;
}

} // namespace

TourRecordIndex TourRecordIndex::Load(const std::shared_ptr<platform::Database>& db, const QString& series,
                                      const std::vector<ExpectedVisit>& visits, const std::function<void()>& pump)
{
    TourRecordIndex index;
    if (visits.empty())
        return index;
    // The visits of one look-up either all name a plan or none does; one
    // that differs from the first is found as a look-up of its kind would.
    const bool byPlan = visits.front().plan.has_value();
    NameNumbers places, plans;
    std::vector<std::vector<Span>> windows;
    QDateTime first = visits.front().windowStart, last = visits.front().windowEnd;
    index.m_visits.reserve(visits.size());
    for (const ExpectedVisit& visit : visits) {
        first = std::min(first, visit.windowStart);
        last = std::max(last, visit.windowEnd);
        const int place = places.Number(visit.place);
        if (place == int(windows.size()))
            windows.emplace_back();
        const Span window(CheckSeconds(visit.windowStart), CheckSeconds(visit.windowEnd));
        windows[std::size_t(place)].push_back(window);
        const int plan = byPlan ? plans.Number(visit.plan.value_or(QString())) : (visit.plan ? -1 : 0);
        index.m_visits.push_back({plan < 0 ? -1 : place, plan, window.first, window.second});
    }
    JoinOverlaps(windows);

    // The stored times all have the one fixed form, so their text order is
    // their time order and the range can be read as text. The rows are read
    // straight from the table: through an index on the time every row would
    // cost a look-up of its own.
    platform::Statement st = db->prepare(QStringLiteral(
        "SELECT id, dd, xjsj, ry, bh, sj, jhmc FROM gtmain NOT INDEXED WHERE sblb = ? AND xjsj >= ? AND xjsj <= ?"));
    st.bindAll({series, CheckTimeText(first), CheckTimeText(last)});
    int rows = 0;
    while (st.step()) {
        if (pump && ++rows % RowsPerPump == 0)
            pump();
        const int place = places.Find(st.utf8(1));
        if (place < 0)
            continue;
        const std::optional<qint64> seconds = StoredSeconds(st.utf8(2));
        if (!seconds || !Within(windows[std::size_t(place)], *seconds))
            continue;
        const int plan = byPlan ? plans.Find(st.utf8(6)) : 0;
        if (plan < 0)
            continue;
        index.m_records.push_back({*seconds, st.int64(0), place, plan, index.m_texts.size()});
        for (int column : {3, 4, 5, 2})
            AppendText(index.m_texts, st.utf8(column));
    }
    std::sort(index.m_records.begin(), index.m_records.end(), [](const Record& a, const Record& b) {
        return std::tie(a.place, a.plan, a.seconds, a.id) < std::tie(b.place, b.plan, b.seconds, b.id);
    });
    return index;
}

qsizetype TourRecordIndex::First(std::size_t visit) const
{
    const VisitKey& key = m_visits[visit];
    if (key.place < 0)
        return -1;
    const auto found = std::lower_bound(m_records.begin(), m_records.end(), key, [](const Record& r, const VisitKey& k) {
        return std::tie(r.place, r.plan, r.seconds) < std::tie(k.place, k.plan, k.from);
    });
    if (found == m_records.end() || found->place != key.place || found->plan != key.plan || found->seconds > key.to)
        return -1;
    return found - m_records.begin();
}

FoundRecord TourRecordIndex::Copy(qsizetype record) const
{
    std::size_t at = m_records[std::size_t(record)].texts;
    FoundRecord copy;
    copy.ry = TakeText(m_texts, at);
    copy.bh = TakeText(m_texts, at);
    copy.sj = TakeText(m_texts, at);
    copy.xjsj = TakeText(m_texts, at);
    return copy;
}

} // namespace checks
