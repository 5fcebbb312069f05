#include "plans/RouteStore.h"

namespace plans {

namespace {

// The plan tables name their route in xlmc and carry no series.
const char* const PlanTables[] = {"gtyxjhsz", "gtwxjhsz", "gtdtjhsz"};

} // namespace

const QString RouteStore::NewRouteName = QStringLiteral("입력하세요");

RouteStore::RouteStore(std::shared_ptr<platform::Database> db, const QString& series)
    : m_db(std::move(db)), m_series(series.trimmed())
{
}

QStringList RouteStore::RouteNames() const
{
    QStringList names;
    platform::Statement st = m_db->prepare(QStringLiteral("SELECT xlmc FROM gtxlmc WHERE sblb = ? ORDER BY id"));
    st.bind(1, m_series);
    while (st.step())
        names << st.text(0).trimmed();
    return names;
}

QStringList RouteStore::CheckpointPlaces() const
{
    QStringList places;
    platform::Statement st = m_db->prepare(QStringLiteral("SELECT dd FROM gtnhdd WHERE sblb = ? ORDER BY id"));
    st.bind(1, m_series);
    while (st.step())
        places << st.text(0).trimmed();
    return places;
}

bool RouteStore::HasStops(const QString& route) const
{
    return m_db->scalar(QStringLiteral("SELECT 1 FROM gtxlsz WHERE xlmc = ? AND sblb = ? LIMIT 1"), {route, m_series})
        .isValid();
}

std::vector<RouteStopRow> RouteStore::Stops(const QString& route) const
{
    std::vector<RouteStopRow> stops;
    platform::Statement st = m_db->prepare(
        QStringLiteral("SELECT dd, dxydsj, sx FROM gtxlsz WHERE xlmc = ? AND sblb = ? ORDER BY sx, id"));
    st.bind(1, route).bind(2, m_series);
    while (st.step())
        stops.push_back({st.text(0).trimmed(), st.value(1), st.value(2)});
    return stops;
}

platform::SqlQuery RouteStore::RouteListQuery() const
{
    return {QStringLiteral("SELECT xlmc AS \"노선명칭\", id FROM gtxlmc WHERE sblb = ? ORDER BY id"), {m_series}};
}

platform::SqlQuery RouteStore::StopListQuery(const std::optional<QString>& route) const
{
    const QString columns = QStringLiteral(
        "SELECT xlmc AS \"노선명칭\", dd AS \"장소\", dxydsj AS \"다음순찰장소까지 시간\", sx AS \"순서\", id "
        "FROM gtxlsz ");
    if (!route)
        return {columns + QStringLiteral("WHERE sblb = ? ORDER BY xlmc, sx, id"), {m_series}};
    return {columns + QStringLiteral("WHERE xlmc = ? AND sblb = ? ORDER BY sx, id"), {*route, m_series}};
}

qint64 RouteStore::AddRoute()
{
    platform::Transaction tx(m_db);
    m_db->exec(QStringLiteral("INSERT INTO gtxlmc (xlmc, sblb) VALUES (?, ?)"), {NewRouteName, m_series});
    const qint64 id = m_db->lastInsertId();
    tx.commit();
    return id;
}

void RouteStore::SaveStops(const QString& route, const QStringList& places)
{
    platform::Transaction tx(m_db);
    m_db->exec(QStringLiteral("DELETE FROM gtxlsz WHERE xlmc = ? AND sblb = ?"), {route, m_series});
    platform::Statement insert = m_db->prepare(
        QStringLiteral("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES (?, ?, ?, ?, ?)"));
    int order = 1;
    for (const QString& place : places) {
        insert.reset();
        insert.bindAll({route, place.trimmed(), DefaultMinutes, order++, m_series});
        insert.exec();
    }
    tx.commit();
}

void RouteStore::DeleteStop(const QVariant& stopId, const QString& route)
{
    platform::Transaction tx(m_db);
    // The count ignores the series: a stop of the same name elsewhere keeps the plans.
    const int named = m_db->scalar(QStringLiteral("SELECT count(*) FROM gtxlsz WHERE xlmc = ?"), {route}).toInt();
    if (named < 2)
        DeletePlansAndPlanLinesOf(route);
    m_db->exec(QStringLiteral("DELETE FROM gtxlsz WHERE id = ?"), {stopId});
    tx.commit();
}

void RouteStore::DeleteRouteStops(const QString& route)
{
    platform::Transaction tx(m_db);
    DeletePlansAndPlanLinesOf(route);
    m_db->exec(QStringLiteral("DELETE FROM gtxlsz WHERE xlmc = ? AND sblb = ?"), {route, m_series});
    tx.commit();
}

void RouteStore::DeleteSeriesStops()
{
    platform::Transaction tx(m_db);
    QStringList routes;
    {
        platform::Statement st = m_db->prepare(
            QStringLiteral("SELECT DISTINCT xlmc FROM gtxlsz WHERE sblb = ? AND xlmc IS NOT NULL"));
        st.bind(1, m_series);
        while (st.step())
            routes << st.text(0);
    }
    m_db->exec(QStringLiteral("DELETE FROM gtxlsz WHERE sblb = ?"), {m_series});
    DeletePlansOfRoutesWithoutStops(routes);
    tx.commit();
}

void RouteStore::DeleteRoute(const QVariant& routeId, const QString& route)
{
    platform::Transaction tx(m_db);
    DeletePlansOf(route);
    m_db->exec(QStringLiteral("DELETE FROM gtxlsz WHERE xlmc = ? AND sblb = ?"), {route, m_series});
    m_db->exec(QStringLiteral("DELETE FROM gtxlmc WHERE id = ?"), {routeId});
    tx.commit();
}

void RouteStore::DeletePlansOf(const QString& route)
{
    for (const char* table : PlanTables)
        m_db->exec(QStringLiteral("DELETE FROM %1 WHERE xlmc = ?").arg(QLatin1String(table)), {route});
}

void RouteStore::DeletePlansAndPlanLinesOf(const QString& route)
{
    DeletePlansOf(route);
    m_db->exec(QStringLiteral("DELETE FROM gtjhxl WHERE xlmc = ?"), {route});
}

void RouteStore::DeletePlansOfRoutesWithoutStops(const QStringList& routes)
{
    for (const QString& route : routes)
        if (!m_db->scalar(QStringLiteral("SELECT 1 FROM gtxlsz WHERE xlmc = ? LIMIT 1"), {route}).isValid())
            DeletePlansAndPlanLinesOf(route);
}

} // namespace plans
