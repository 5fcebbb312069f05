#pragma once

#include "platform/Database.h"

#include <QHash>
#include <QString>

#include <functional>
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
    };
    // Whether a record at a place and time can count for anything.
    using Wanted = std::function<bool(const QString& place, qint64 seconds)>;

    TourRecordIndex() = default;

    // Reads the records of `series` whose time lies in [from, to] (texts
    // "yyyy-MM-dd HH:mm:ss") and that `wanted` keeps. `pump` is called now
    // and then while the rows are read. Throws platform::DbError.
    static TourRecordIndex Load(const std::shared_ptr<platform::Database>& db, const QString& series,
                                const QString& from, const QString& to, const Wanted& wanted,
                                const std::function<void()>& pump = {});

    // The record at `place` within [from, to], both included: the earliest,
    // and of equal times the first stored. Null when there is none.
    const Record* First(const QString& place, qint64 from, qint64 to) const;

    int size() const { return m_size; }

private:
    QHash<QString, std::vector<Record>> m_byPlace;
    int m_size = 0;
};

} // namespace checks
