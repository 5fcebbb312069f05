#pragma once

#include "platform/Database.h"

#include <QHash>
#include <QSet>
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
        qint64 seconds; // on the checks' time line (ReadCheckSeconds)
        qint64 id;
    };

    TourRecordIndex() = default;

    // Reads the records of `series` whose time lies in [from, to] (texts
    // "yyyy-MM-dd HH:mm:ss") at the given places. `pump` is called now and
    // then while the rows are read. Throws platform::DbError.
    static TourRecordIndex Load(const std::shared_ptr<platform::Database>& db, const QString& series,
                                const QString& from, const QString& to, const QSet<QString>& places,
                                const std::function<void()>& pump = {});

    void add(const QString& place, qint64 seconds, qint64 id);
    // Sorts what add() gathered; Load does it itself.
    void finish();

    // The record at `place` within [from, to], both included: the earliest,
    // and of equal times the first stored. Null when there is none.
    const Record* First(const QString& place, qint64 from, qint64 to) const;

    int size() const { return m_size; }

private:
    QHash<QString, std::vector<Record>> m_byPlace;
    int m_size = 0;
};

// What a result row copies of the record it found: its person and its time.
struct FoundRecord {
    QString ry;
    QString xjsj;
};

// Reads person and time of the records with the given ids. Throws platform::DbError.
QHash<qint64, FoundRecord> ReadFoundRecords(const std::shared_ptr<platform::Database>& db,
                                            const QSet<qint64>& ids);

} // namespace checks
