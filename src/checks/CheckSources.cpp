/*
 * Reads what the checks need from the database: the stops of every route in a series, read in one
 * pass and kept by route name; a column of a series-bound table; and a plan table's rows as texts.
 * Stored order is kept, and platform::DbError goes through to the caller.
 */
#include "checks/CheckSources.h"

namespace checks {

RouteStopReader::RouteStopReader(std::shared_ptr<platform::Database> db, QString series)
    : m_routes(std::move(db), series)
{
}

const std::vector<CheckStop>& RouteStopReader::StopsOf(const QString& route)
{
    // m_read is set only after a whole read. If StopsByRoute throws, it stays empty and the next
    // call reads again.
    if (!m_read) {
        // One read of the series' stops: a read per route name would pass
        // over every stop of the series once for each.
        QHash<QString, std::vector<CheckStop>> read;
        const QHash<QString, std::vector<plans::RouteStopRow>> rows = m_routes.StopsByRoute();
        for (auto route = rows.constBegin(); route != rows.constEnd(); ++route) {
            std::vector<CheckStop>& stops = read[route.key()];
            for (const plans::RouteStopRow& stop : route.value())
                stops.push_back({stop.place, {stop.order.toLongLong(), TravelMinutes(stop.minutes)}});
        }
        m_read = std::move(read);
    }
    // An unknown route gets this shared empty list, so the returned reference stays valid either
    // way.
    static const std::vector<CheckStop> none;
    const auto known = m_read->constFind(route);
    return known != m_read->constEnd() ? *known : none;
}

QStringList SeriesNames(const std::shared_ptr<platform::Database>& db, const QString& table, const QString& column,
                        const QString& series)
{
    platform::Statement st =
        db->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE sblb = ? ORDER BY id").arg(column, table));
    // The series is trimmed first, so " A " matches rows stored as "A".
    st.bind(1, series.trimmed());
    QStringList names;
    while (st.step())
        names << st.text(0);
    return names;
}

std::vector<QStringList> ReadPlanRows(const std::shared_ptr<platform::Database>& db, const QString& table,
                                      const QStringList& columns)
{
    // Table and column names come from the checks' own constants.
    platform::Statement st =
        db->prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(columns.join(QStringLiteral(", ")), table));
    std::vector<QStringList> rows;
    while (st.step()) {
        QStringList row;
        // Every row gets exactly one text per named column, in the order the columns are named.
        for (int c = 0; c < columns.size(); ++c)
            row << st.text(c);
        rows.push_back(row);
    }
    return rows;
}

} // namespace checks
