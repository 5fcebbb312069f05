/*
 * Counts the rows of a handed query per group column, or a series' tour records per day, and pages
 * group counts eight bars at a time. GroupCounts runs the query as a derived table and its groups
 * go to ChartPages::Start. Next and Previous then move a row cursor through them, keeping how many
 * groups lie from the shown page's first bar to the end. DayCounts runs one count per day and
 * needs no paging.
 */
#include "records/RecordCharts.h"

#include "records/ChartTexts.h"
#include "records/RecordQuery.h"

#include <QLocale>

#include <algorithm>

namespace records {

namespace {

// Reader, and any value not listed, counts by the attribute column.
const QString& GroupColumn(ChartGroup group)
{
    switch (group) {
    case ChartGroup::Person:
        return RecordColumn::Person;
    case ChartGroup::Place:
        return RecordColumn::Place;
    case ChartGroup::Reader:
        break;
    }
    return RecordColumn::Attribute;
}

const ChartBar BlankBar {QStringLiteral(" "), 0};

} // namespace

std::vector<ChartBar> GroupCounts(const std::shared_ptr<platform::Database>& db, const platform::SqlQuery& handOver,
                                  ChartGroup group)
{
    if (!db || handOver.sql.trimmed().isEmpty())
        throw platform::DbError(QStringLiteral("no records query to chart"));
    // The group column is one of the query's fixed aliases, never a typed text.
    const QString column = GroupColumn(group);
    // The handed query is wrapped whole as a derived table, so its own filters and bound values
    // still apply; the outer text adds no parameters of its own.
    const QString sql = QStringLiteral("SELECT \"%1\", count(*) AS \"%2\" FROM (%3) GROUP BY \"%1\"")
                            .arg(column, ChartText::CountColumn, handOver.sql.trimmed());
    platform::Statement st = db->prepare(sql);
    st.bindAll(handOver.params);
    std::vector<ChartBar> groups;
    while (st.step())
        groups.push_back({st.text(0), st.value(1).toLongLong()});
    return groups;
}

ChartPage ChartPages::Start(std::vector<ChartBar> groups)
{
    m_groups = std::move(groups);
    // A fresh chart: every group lies from the first page on, and after DrawForward the cursor
    // stands one page in.
    m_cursorAtPageStart = false;
    m_cursorAfterPage = false;
    m_groupsFromPage = static_cast<int>(m_groups.size());
    m_cursor = 0;
    return DrawForward();
}

ChartPage ChartPages::DrawForward()
{
    ChartPage page;
    const int count = static_cast<int>(m_groups.size());
    // Labels are trimmed, and a short last page is padded with blank bars so every page has eight.
    while (static_cast<int>(page.size()) < BarsPerPage && m_cursor < count) {
        const ChartBar& group = m_groups[static_cast<size_t>(m_cursor++)];
        page.push_back({group.label.trimmed(), group.value});
    }
    while (static_cast<int>(page.size()) < BarsPerPage)
        page.push_back(BlankBar);
    return page;
}

std::optional<ChartPage> ChartPages::Next()
{
    const int count = static_cast<int>(m_groups.size());
    // After Previous the cursor sits on the shown page's first group, so it first moves past that
    // page. With 20 groups: Start leaves 20 and the cursor at 8; Next draws 8 to 15 leaving 12,
    // then 16 to 19 plus four blanks leaving 4; a third Next finds 4 - 8 < 1 and returns nothing.
    if (m_cursorAtPageStart)
        m_cursor = std::min(count, m_cursor + BarsPerPage);
    m_cursorAfterPage = true;
    m_cursorAtPageStart = false;
    if (m_groupsFromPage - BarsPerPage < 1)
        return std::nullopt;
    m_groupsFromPage -= BarsPerPage;
    return DrawForward();
}

std::optional<ChartPage> ChartPages::Previous()
{
    // There is no earlier page when the shown page is the first.
    if (m_groupsFromPage + BarsPerPage > static_cast<int>(m_groups.size()))
        return std::nullopt;
    m_cursorAtPageStart = true;
    // After a forward draw the cursor is past the shown page. Stepping back by that page's real
    // group count (4 in the example, since blanks do not move it) puts it on the page's first
    // group.
    if (m_cursorAfterPage)
        m_cursor = std::max(0, m_cursor - std::min(m_groupsFromPage, BarsPerPage));
    m_cursorAfterPage = false;
    m_groupsFromPage += BarsPerPage;
    ChartPage page(BarsPerPage, BlankBar);
    // The page fills from its last bar backwards, leaving the cursor on its first group.
    for (int bar = BarsPerPage - 1; bar >= 0 && m_cursor > 0; --bar) {
        const ChartBar& group = m_groups[static_cast<size_t>(--m_cursor)];
        page[static_cast<size_t>(bar)] = {group.label.trimmed(), group.value};
    }
    return page;
}

DayChart DayCounts(const std::shared_ptr<platform::Database>& db, const QString& series, const QDate& first,
                   const QDate& last)
{
    DayChart chart;
    if (first > last) {
        chart.refusal = DayChart::Refusal::Reversed;
        return chart;
    }
    const qint64 days = first.daysTo(last);
    // daysTo counts the gap between the dates, so 6 allows seven days inclusive.
    if (days > 6) {
        chart.refusal = DayChart::Refusal::TooLong;
        return chart;
    }
    const QString sql = QStringLiteral("SELECT count(*) AS \"%1\" FROM gtmain WHERE sblb = ? AND xjsj BETWEEN ? AND ?")
                            .arg(ChartText::CountColumn);
    for (qint64 i = 0; i <= days; ++i) {
        const QDate day = first.addDays(i);
        const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
        qint64 count = 0;
        try {
            // Each day gets its own query, bounded by its first and last second.
            count = db->scalar(sql, {series.trimmed(), date + QStringLiteral(" 00:00:00"), date + QStringLiteral(" 23:59:59")})
                        .toLongLong();
        } catch (const platform::DbError&) {
            // A day that cannot be counted shows no records; the others still count.
        }
        // The label uses the current locale's short date format.
        chart.bars.push_back({QLocale().toString(day, QLocale::ShortFormat), count});
    }
    return chart;
}

} // namespace records
