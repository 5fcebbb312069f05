#pragma once

#include "platform/Database.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The record charts: the rows of the records window's last query counted per
// person, place or reader attribute, eight bars a page; and the tour records
// of the series counted per day.
namespace records {

constexpr int BarsPerPage = 8;

struct ChartBar {
    QString label;
    qint64 value = 0;
    bool operator==(const ChartBar&) const = default;
};
using ChartPage = std::vector<ChartBar>;

// The column of the last query a grouping chart counts by.
enum class ChartGroup { Person, Place, Reader };

// One row per distinct value of the group column among the rows of the
// handed query (taken whole as a derived table, with its bound values), with
// its count, in the order the database returns the groups. Throws DbError
// when the query cannot be run.
std::vector<ChartBar> GroupCounts(const std::shared_ptr<platform::Database>& db, const platform::SqlQuery& handOver,
                                  ChartGroup group);

// The page cursor through the groups of the last grouping chart, kept as the
// delivered window keeps it: the number of groups from the first bar of the
// page shown to the last group, and where the row cursor stands relative to
// that page. Page k shows the groups 8k - 7 to 8k, the last page filled up
// with blank bars (" ", 0).
class ChartPages {
public:
    // A grouping chart: its first page.
    ChartPage Start(std::vector<ChartBar> groups);
    // The next or the previous page; nothing when there is none (the chart
    // stays as it is). Before any grouping chart neither moves.
    std::optional<ChartPage> Next();
    std::optional<ChartPage> Previous();

    int GroupsFromPage() const { return m_groupsFromPage; }

private:
    ChartPage DrawForward();

    std::vector<ChartBar> m_groups;
    int m_cursor = 0; // the current group; m_groups.size() past the last
    int m_groupsFromPage = 0;
    bool m_cursorAtPageStart = false;
    bool m_cursorAfterPage = false;
};

// The day chart over first to last: one bar per day with the number of tour
// records of the series whose time lies in that day (00:00:00 to 23:59:59),
// labelled with the day's short date. Refused when first lies after last, or
// when the range is longer than seven days.
struct DayChart {
    enum class Refusal { None, Reversed, TooLong };
    Refusal refusal = Refusal::None;
    ChartPage bars;
};
DayChart DayCounts(const std::shared_ptr<platform::Database>& db, const QString& series, const QDate& first,
                   const QDate& last);

} // namespace records
