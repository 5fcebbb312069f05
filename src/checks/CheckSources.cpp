#include "checks/CheckSources.h"

namespace checks {

RouteStopReader::RouteStopReader(std::shared_ptr<platform::Database> db, QString series)
    : m_routes(std::move(db), series)
{
}

const std::vector<CheckStop>& RouteStopReader::StopsOf(const QString& route)
{
    const auto known = m_read.constFind(route);
    if (known != m_read.constEnd())
        return *known;
    std::vector<CheckStop> stops;
    for (const plans::RouteStopRow& stop : m_routes.Stops(route))
        stops.push_back({stop.place, {stop.order.toLongLong(), TravelMinutes(stop.minutes)}});
    return *m_read.insert(route, std::move(stops));
}

QStringList SeriesNames(const std::shared_ptr<platform::Database>& db, const QString& table, const QString& column,
                        const QString& series)
{
    platform::Statement st =
        db->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE sblb = ? ORDER BY id").arg(column, table));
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
        for (int c = 0; c < columns.size(); ++c)
            row << st.text(c);
        rows.push_back(row);
    }
    return rows;
}

} // namespace checks
