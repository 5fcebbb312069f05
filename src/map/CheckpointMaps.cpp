/*
 * Reads and writes the map columns of one series' checkpoints in gtnhdd: x and y the marker
 * centre, dwz the picture path. Queries filter by the series trimmed at construction, and the
 * writers turn a database error into false.
 */
#include "map/CheckpointMaps.h"

#include "map/MapPositions.h"

namespace maps {

CheckpointMaps::CheckpointMaps(std::shared_ptr<platform::Database> db, const QString& series)
    : m_db(std::move(db))
    , m_series(series.trimmed())
{
}

platform::GridSource CheckpointMaps::GridSource() const
{
    platform::GridSource source;
    // The query's five columns line up by position with sourceColumns, so grid column 2 edits x
    // and column 3 edits y.
    source.query = {QStringLiteral("SELECT id AS \"자동번호편집\", dd AS \"장소\", x AS \"X축좌표\", y AS \"Y축좌표\", dwz "
                                   "FROM gtnhdd WHERE sblb = ? ORDER BY id"),
                    {m_series}};
    source.table = QStringLiteral("gtnhdd");
    source.sourceColumns = {QStringLiteral("id"), QStringLiteral("dd"), QStringLiteral("x"), QStringLiteral("y"),
                            QStringLiteral("dwz")};
    source.lockedColumns = {1, 4};
    const QString refusal = QStringLiteral("좌표에는 정수를 입력하세요");
    source.columnChecks.insert(2, platform::WholeNumberColumn(refusal));
    source.columnChecks.insert(3, platform::WholeNumberColumn(refusal));
    return source;
}

bool CheckpointMaps::Place(const QVariant& id, const QPoint& centre, const QString& mapPath) const
{
    const QString path = mapPath.trimmed();
    try {
        // With no path, dwz keeps its value, so a placement without a map on show leaves the
        // stored map alone.
        if (path.isEmpty())
            m_db->exec(QStringLiteral("UPDATE gtnhdd SET x = ?, y = ? WHERE id = ?"), {centre.x(), centre.y(), id});
        else
            m_db->exec(QStringLiteral("UPDATE gtnhdd SET x = ?, y = ?, dwz = ? WHERE id = ?"),
                       {centre.x(), centre.y(), path, id});
        return true;
    } catch (const platform::DbError&) {
        return false;
    }
}

bool CheckpointMaps::ChangeMap(const QVariant& currentId, const QString& mapPath) const
{
    const QString path = mapPath.trimmed();
    try {
        platform::Transaction transaction(m_db);
        // An invalid or null id skips the current checkpoint; the series-wide update still runs.
        if (currentId.isValid() && !currentId.isNull())
            m_db->exec(QStringLiteral("UPDATE gtnhdd SET dwz = ? WHERE id = ?"), {path, currentId});
        // Only rows of this series still marked NoMap take the path; rows with another map keep
        // it.
        m_db->exec(QStringLiteral("UPDATE gtnhdd SET dwz = ? WHERE dwz = ? AND sblb = ?"), {path, NoMap, m_series});
        transaction.commit();
        return true;
    } catch (const platform::DbError&) {
        return false;
    }
}

std::optional<CheckpointSpot> CheckpointMaps::Find(const QString& place) const
{
    // ORDER BY id with LIMIT 1 picks the lowest id when a place name repeats in the series.
    platform::Statement st =
        m_db->prepare(QStringLiteral("SELECT x, y, dwz FROM gtnhdd WHERE dd = ? AND sblb = ? ORDER BY id LIMIT 1"));
    st.bindAll({place.trimmed(), m_series});
    if (!st.step())
        return std::nullopt;
    return CheckpointSpot {{StoredCoordinate(st.value(0)), StoredCoordinate(st.value(1))}, st.text(2).trimmed()};
}

} // namespace maps
