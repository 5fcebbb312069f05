/*
 * Implements RouteStore over the shared database. Reads run prepared statements filtered by the
 * store's series. Each write opens a platform::Transaction, runs its statements and commits only
 * at the end, so an exception thrown midway skips the commit. Every deletion of stops ends in
 * DropWhatNoStopServes, which sweeps the three plan tables and, under Thorn, the plan-line table
 * gtjhxl by route name. RenameRoute first reads the series' route names and decides from them
 * which linked rows follow the new name.
 */
#include "plans/RouteStore.h"

#include "program/ProgramState.h"

namespace plans {

namespace {

// The plan tables name their route in xlmc and carry no series.
const char* const PlanTables[] = {"gtyxjhsz", "gtwxjhsz", "gtdtjhsz"};

// A stop read from its columns dd, dxydsj and sx from `first` on.
RouteStopRow StopRowOf(const platform::Statement& st, int first)
{
    // Only the place is trimmed. Minutes and order are handed on as the values read, and callers
    // convert them.
    return {st.text(first).trimmed(), st.value(first + 1), st.value(first + 2)};
}

} // namespace

// Every added route starts with this one name, which is why names repeat and routes of one name
// share their stops.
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
    // LIMIT 1 stops at the first matching stop. No row yields an invalid value, which is read as
    // false.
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
        stops.push_back(StopRowOf(st, 0));
    return stops;
}

QHash<QString, std::vector<RouteStopRow>> RouteStore::StopsByRoute() const
{
    // Only a text names a route: a name compared with one matches no NULL
    // and no blob.
    QHash<QString, std::vector<RouteStopRow>> byRoute;
    platform::Statement st = m_db->prepare(QStringLiteral(
        "SELECT xlmc, dd, dxydsj, sx FROM gtxlsz WHERE sblb = ? AND typeof(xlmc) = 'text' ORDER BY sx, id"));
    st.bind(1, m_series);
    // The keys are the stored names, untrimmed, so a lookup with a trimmed name misses a name
    // stored with spaces.
    while (st.step())
        byRoute[st.text(0)].push_back(StopRowOf(st, 1));
    return byRoute;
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
    // Without a route, the whole series is listed, grouped by route name and ordered within each
    // route.
    if (!route)
        return {columns + QStringLiteral("WHERE sblb = ? ORDER BY xlmc, sx, id"), {m_series}};
    return {columns + QStringLiteral("WHERE xlmc = ? AND sblb = ? ORDER BY sx, id"), {*route, m_series}};
}

qint64 RouteStore::AddRoute()
{
    // If the insert throws, tx is destroyed uncommitted and no id is returned.
    platform::Transaction tx(m_db);
    m_db->exec(QStringLiteral("INSERT INTO gtxlmc (xlmc, sblb) VALUES (?, ?)"), {NewRouteName, m_series});
    // The id is read inside the transaction, before the commit.
    const qint64 id = m_db->lastInsertId();
    tx.commit();
    return id;
}

void RouteStore::SaveStops(const QString& route, const QStringList& places)
{
    platform::Transaction tx(m_db);
    // The route's old stops are deleted before the new ones are inserted. Plans are left alone,
    // even when a place drops out of the route.
    m_db->exec(QStringLiteral("DELETE FROM gtxlsz WHERE xlmc = ? AND sblb = ?"), {route, m_series});
    platform::Statement insert = m_db->prepare(
        QStringLiteral("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES (?, ?, ?, ?, ?)"));
    int order = 1;
    for (const QString& place : places) {
        // One prepared statement serves every place: reset clears the previous run before the new
        // values are bound. A place listed twice is inserted twice, with two order numbers.
        insert.reset();
        insert.bindAll({route, place.trimmed(), DefaultMinutes, order++, m_series});
        insert.exec();
    }
    tx.commit();
}

RouteStore::Rename RouteStore::RenameRoute(const QVariant& routeId, const QString& name)
{
    platform::Transaction tx(m_db);
    std::optional<QString> from;
    QStringList othersHere; // the other routes of the series, trimmed
    {
        // Ids are compared as integers here, not in SQL. The route row itself goes to from, and
        // every other name of the series goes to othersHere.
        platform::Statement st = m_db->prepare(QStringLiteral("SELECT id, xlmc FROM gtxlmc WHERE sblb = ?"));
        st.bind(1, m_series);
        while (st.step()) {
            if (st.value(0).toLongLong() == routeId.toLongLong())
                from = st.text(1).trimmed();
            else
                othersHere << st.text(1).trimmed();
        }
    }
    // The row was deleted meanwhile: there is nothing to rename.
    if (!from)
        return Rename::RouteGone;
    const QString to = name.trimmed();
    // Renaming to the route's own trimmed name is always allowed. For example, "A" renamed to " A
    // " passes this check, and the name is stored as typed while the links stay as they are.
    if (to != *from && othersHere.contains(to))
        return Rename::NameInUse;
    // The row keeps the name as typed. The linked tables below receive the trimmed name.
    m_db->exec(QStringLiteral("UPDATE gtxlmc SET xlmc = ? WHERE id = ?"), {name, routeId});
    // A route that still bears the old name keeps what the old name links.
    if (*from != to && !othersHere.contains(*from)) {
        m_db->exec(QStringLiteral("UPDATE gtxlsz SET xlmc = ? WHERE xlmc = ? AND sblb = ?"), {to, *from, m_series});
        // Plans are shared by name: while another series uses the old name they stay with it.
        if (!UsedInOtherSeries(*from))
            for (const char* table : PlanTables)
                m_db->exec(QStringLiteral("UPDATE %1 SET xlmc = ? WHERE xlmc = ?").arg(QLatin1String(table)),
                           {to, *from});
        // Plan lines follow the rename only under Thorn, whether or not another series uses the
        // old name.
        if (m_series == program::Series::Thorn)
            m_db->exec(QStringLiteral("UPDATE gtjhxl SET xlmc = ? WHERE xlmc = ?"), {to, *from});
    }
    tx.commit();
    return Rename::Done;
}

bool RouteStore::UsedInOtherSeries(const QString& route) const
{
    // IS NOT also matches a NULL series, so a stop without a series counts as another series.
    if (m_db->scalar(QStringLiteral("SELECT 1 FROM gtxlsz WHERE xlmc = ? AND sblb IS NOT ? LIMIT 1"), {route, m_series})
            .isValid())
        return true;
    // Route names are compared trimmed, unlike the exact match of the stop check above.
    platform::Statement st = m_db->prepare(QStringLiteral("SELECT xlmc FROM gtxlmc WHERE sblb IS NOT ?"));
    st.bind(1, m_series);
    while (st.step())
        if (st.text(0).trimmed() == route)
            return true;
    return false;
}

void RouteStore::DeleteStop(const QVariant& stopId, const QString& route)
{
    platform::Transaction tx(m_db);
    m_db->exec(QStringLiteral("DELETE FROM gtxlsz WHERE id = ?"), {stopId});
    // If other stops of the route remain in any series, the sweep finds them and the plans stay.
    DropWhatNoStopServes(route, PlanLines::FollowStops);
    tx.commit();
}

void RouteStore::DeleteRouteStops(const QString& route)
{
    platform::Transaction tx(m_db);
    m_db->exec(QStringLiteral("DELETE FROM gtxlsz WHERE xlmc = ? AND sblb = ?"), {route, m_series});
    DropWhatNoStopServes(route, PlanLines::FollowStops);
    tx.commit();
}

void RouteStore::DeleteSeriesStops()
{
    platform::Transaction tx(m_db);
    m_db->exec(QStringLiteral("DELETE FROM gtxlsz WHERE sblb = ?"), {m_series});
    DropWhatNoStopServes(std::nullopt, PlanLines::FollowStops);
    tx.commit();
}

void RouteStore::DeleteRoute(const QVariant& routeId, const QString& route)
{
    platform::Transaction tx(m_db);
    m_db->exec(QStringLiteral("DELETE FROM gtxlsz WHERE xlmc = ? AND sblb = ?"), {route, m_series});
    m_db->exec(QStringLiteral("DELETE FROM gtxlmc WHERE id = ?"), {routeId});
    // Stay: plan lines outlive the deletion of their route.
    DropWhatNoStopServes(route, PlanLines::Stay);
    tx.commit();
}

void RouteStore::DropWhatNoStopServes(const std::optional<QString>& route, PlanLines lines)
{
    // Without a route, every row of each table is checked and no parameter is bound.
    const QString ofRoute = route ? QStringLiteral(" AND xlmc = ?") : QString();
    const QVariantList params = route ? QVariantList{*route} : QVariantList{};
    for (const char* table : PlanTables)
        m_db->exec(QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM gtxlsz WHERE gtxlsz.xlmc = %1.xlmc)%2")
                       .arg(QLatin1String(table), ofRoute),
                   params);
    // Plan lines serve the display reader alone: only its stops keep them.
    if (lines == PlanLines::FollowStops && m_series == program::Series::Thorn)
        m_db->exec(QStringLiteral("DELETE FROM gtjhxl WHERE NOT EXISTS (SELECT 1 FROM gtxlsz WHERE gtxlsz.xlmc = "
                                  "gtjhxl.xlmc AND gtxlsz.sblb = ?)%1")
                       .arg(ofRoute),
                   QVariantList{program::Series::Thorn} + params);
}

} // namespace plans
