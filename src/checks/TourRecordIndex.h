#pragma once

#include "platform/Database.h"

#include <QHash>
#include <QString>

#include <functional>
#include <utility>
#include <memory>
#include <vector>

namespace checks {

// The tour records of one series within a span of time, by place, for the
// checks to look up visit after visit: one scan of the records instead of
// one query per expected visit. Records without a readable time are left out.
class TourRecordIndex {
public:
    struct Record {
        qint64 seconds = 0; // on the checks' time line (ReadCheckSeconds)
        qint64 id = 0;
        QString ry;   // trimmed
        QString xjsj; // trimmed
        QString bh;   // trimmed: the number of the display reader that made it
        QString sj;   // trimmed: the event
    };
    // How records are looked up: by place, or by place and the display
    // reader's plan name (`jhmc`, as stored), as its assessment does.
    enum class Key { Place, PlaceAndPlan };
    // Whether a record at a place and time can count for anything.
    using Wanted = std::function<bool(const QString& place, qint64 seconds)>;

    TourRecordIndex() = default;

    // Reads the records of `series` whose time lies in [from, to] (texts
    // "yyyy-MM-dd HH:mm:ss") and that `wanted` keeps. `pump` is called now
    // and then while the rows are read. Throws platform::DbError.
    static TourRecordIndex Load(const std::shared_ptr<platform::Database>& db, const QString& series,
                                const QString& from, const QString& to, const Wanted& wanted,
                                const std::function<void()>& pump = {}, Key key = Key::Place);

    // The record at `place` of `plan` (an empty plan on an index keyed by
    // place) within [from, to], both included: the earliest, and of equal
    // times the first stored. Null when there is none.
    const Record* First(const QString& place, const QString& plan, qint64 from, qint64 to) const;

private:
    // By place and plan name; the plan name is empty on an index keyed by place.
    QHash<std::pair<QString, QString>, std::vector<Record>> m_byPlace;
};

} // namespace checks
