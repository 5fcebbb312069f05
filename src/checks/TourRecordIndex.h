#pragma once

#include "checks/CheckVisits.h"
#include "platform/Database.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace checks {

// The tour records of one series that can count for a set of expected
// visits, for the checks to look up visit after visit: one scan of the
// records instead of one query per visit. A record is kept only when it
// lies at a visit's place (and carries the visit's plan name, `jhmc` as
// stored, where the visits name one) within a window at that place; records
// without a readable time are left out. Most records of a large table are
// passed by, so they are judged on their stored bytes, and only the records
// a visit finds are made into texts.
class TourRecordIndex {
public:
    TourRecordIndex() = default;

    // Reads the records of `series` over the span of all windows. `pump` is
    // called now and then while the rows are read. Throws platform::DbError.
    static TourRecordIndex Load(const std::shared_ptr<platform::Database>& db, const QString& series,
                                const std::vector<ExpectedVisit>& visits, const std::function<void()>& pump = {});

    // The record that counts for visit `visit` (its position in the visits
    // loaded for): the earliest within its window, both ends included, and
    // of equal times the first stored. -1 when there is none.
    qsizetype First(std::size_t visit) const;
    // What a result row copies of record `record`, trimmed.
    FoundRecord Copy(qsizetype record) const;

private:
    struct Record {
        qint64 seconds = 0; // on the checks' time line (ReadCheckSeconds)
        qint64 id = 0;
        int place = 0;
        int plan = 0;
        std::size_t texts = 0; // where its ry, bh, sj and xjsj start in m_texts
    };
    struct VisitKey {
        int place = 0; // -1: a visit no record can count for
        int plan = 0;
        qint64 from = 0;
        qint64 to = 0;
    };

    std::vector<VisitKey> m_visits;
    // Sorted by place, plan, time and id.
    std::vector<Record> m_records;
    // The kept records' texts as stored, each after its length (-1: NULL).
    std::string m_texts;
};

} // namespace checks
