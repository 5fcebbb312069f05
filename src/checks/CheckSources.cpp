#include "checks/CheckSources.h"

namespace checks {

RouteStopReader::RouteStopReader(std::shared_ptr<platform::Database> db, QString series)
    : m_db(std::move(db)), m_series(std::move(series))
{
}

const std::vector<CheckStop>& RouteStopReader::StopsOf(const QString& route)
{
    const auto known = m_read.constFind(route);
    if (known != m_read.constEnd())
        return *known;
    std::vector<CheckStop> stops;
    platform::Statement st =
        m_db->prepare(QStringLiteral("SELECT dd, dxydsj, sx FROM gtxlsz WHERE xlmc = ? AND sblb = ? ORDER BY sx, id"));
    st.bindAll({route, m_series});
    while (st.step())
        stops.push_back({st.text(0), {st.value(2).toLongLong(), TravelMinutes(st.value(1))}});
    return *m_read.insert(route, std::move(stops));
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
