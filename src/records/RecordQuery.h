#pragma once

#include "platform/Database.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The records query: the one place where the queries over gtmain that the
// records window lists, prints, exports and hands on are built. Every value
// is bound; column names come from the fixed tables here.
namespace records {

// A search lists at most this many rows: those with the smallest ids.
constexpr int SearchRowLimit = 10000;

// The column aliases of the records queries.
namespace RecordColumn {
inline const QString Time = QStringLiteral("순찰시간");
inline const QString Person = QStringLiteral("인원");
inline const QString Card = QStringLiteral("센서번호");
inline const QString Place = QStringLiteral("장소");
inline const QString Attribute = QStringLiteral("리더기 속성");
inline const QString Event = QStringLiteral("순찰내역");
inline const QString Value = QStringLiteral("수치");
inline const QString Plan = QStringLiteral("계획명칭");
} // namespace RecordColumn

// The records window's five filters; a filter counts only when it is set
// (its box ticked). List values are compared trimmed.
struct RecordFilters {
    struct Range {
        QDateTime from;
        QDateTime to;
    };
    std::optional<Range> time;          // with the series: "시간"
    std::optional<QString> place;       // dd: "장소"
    std::optional<QString> person;      // ry: "인원"
    std::optional<QString> event;       // sj: "순찰내역"
    std::optional<QString> attribute;   // bhsx: "리더기 속성"
};

// Which rows a records query takes: its conditions with their values, its
// row cap, and the order by id that decides which rows fall within the cap
// (and the order in which the query delivers them).
struct RecordSelection {
    QString conditions; // joined by AND; empty for none
    QVariantList params;
    int limit = SearchRowLimit;
    bool newestFirst = false;
};

// A search: the set filters in the order time, place, person, event, reader
// attribute. The series belongs to the time filter alone: a search without it
// covers every series. The first SearchRowLimit rows by id.
RecordSelection SearchSelection(const RecordFilters& filters, const QString& series);

// After a download: the storedCount newest rows of the series, newest first.
RecordSelection StoredSelection(int storedCount, const QString& series);

// The grid query: "순찰시간", "인원", "센서번호", "장소", "리더기 속성",
// "순찰내역", "수치", then id and xjsj. This is the query handed on to the
// map replay and the charts.
platform::SqlQuery GridQuery(const RecordSelection& selection);

// What print and export deliver: the rows listed, by their ids in the order
// given, with the columns of the series (eight under "Thorn시리즈", among
// them "계획명칭" and "수치"; six otherwise). A row deleted since it was
// listed is left out, and no other row takes its place.
platform::QueryRows ListedRecords(const std::shared_ptr<platform::Database>& db, const std::vector<qint64>& ids,
                                  const QString& series);

// The gtmain column behind grid column 1 to 7 ("순찰시간" xjsj, "인원" ry,
// "센서번호" nh, "장소" dd, "리더기 속성" bhsx, "순찰내역" sj, "수치" sjsz);
// empty for any other column.
QString SortFieldOfGridColumn(int gridColumn);

} // namespace records
