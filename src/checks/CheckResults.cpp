#include "checks/CheckResults.h"

#include <algorithm>
#include <optional>

namespace checks {

namespace {

// SQLite takes at least this many values in one statement.
constexpr int MaxValuesPerStatement = 999;
constexpr int MaxRowsPerStatement = 100;
// A large run's pages would spill from the default page cache to the
// encrypted file before the commit, some of them twice (emptied, then
// filled). The cache grows only as far as it is used.
constexpr int RunCacheKiB = 65536;

// Sets the connection's page cache for the lifetime of a store and gives it
// back its size after.
class LargerPageCache {
public:
    explicit LargerPageCache(std::shared_ptr<platform::Database> db)
        : m_db(std::move(db)), m_size(m_db->scalar(QStringLiteral("PRAGMA cache_size")).toLongLong())
    {
        m_db->exec(QStringLiteral("PRAGMA cache_size = %1").arg(-RunCacheKiB));
    }
    ~LargerPageCache()
    {
        try {
            m_db->exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_size));
        } catch (const platform::DbError&) {
            // The larger cache stays; nothing is lost by it.
        }
    }
    LargerPageCache(const LargerPageCache&) = delete;
    LargerPageCache& operator=(const LargerPageCache&) = delete;

private:
    std::shared_ptr<platform::Database> m_db;
    qint64 m_size; // as the pragma gives it: pages, or KiB when negative
};

// INSERT of `rows` rows at once: one statement per row would cost a pass
// through SQLite's statement machinery, and its AUTOINCREMENT bookkeeping,
// for every row.
QString InsertRows(const QString& table, const QStringList& columns, int rows)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString row = QStringLiteral("(%1)").arg(marks.join(QStringLiteral(", ")));
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values << row;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

} // namespace

void ReplaceCheckResults(const std::shared_ptr<platform::Database>& db, const QString& table,
                         const QStringList& columns, const std::vector<QVariantList>& rows)
{
    // Table and column names come from the checks' own constants.
    const LargerPageCache cache(db);
    platform::Transaction transaction(db);
    db->exec(QStringLiteral("DELETE FROM %1").arg(table));
    const std::size_t perStatement =
        std::size_t(std::clamp(MaxValuesPerStatement / std::max(1, int(columns.size())), 1, MaxRowsPerStatement));
    std::optional<platform::Statement> full;
    for (std::size_t first = 0; first < rows.size(); first += perStatement) {
        const std::size_t count = std::min(perStatement, rows.size() - first);
        std::optional<platform::Statement> rest;
        if (count == perStatement && !full)
            full.emplace(db->prepare(InsertRows(table, columns, int(count))));
        else if (count < perStatement)
            rest.emplace(db->prepare(InsertRows(table, columns, int(count))));
        platform::Statement& insert = rest ? *rest : *full;
        insert.reset();
        for (std::size_t r = 0; r < count; ++r) {
            const QVariantList& row = rows[first + r];
            if (row.size() > columns.size())
                throw platform::DbError(QStringLiteral("a row of %1 has more values than columns").arg(table));
            const int firstIndex = int(r) * int(columns.size()) + 1;
            for (int c = 0; c < row.size(); ++c)
                insert.bind(firstIndex + c, row[c]);
        }
        insert.exec();
    }
    transaction.commit();
}

bool ClearCheckResults(const std::shared_ptr<platform::Database>& db, const QString& table)
{
    return DeleteCheckResults(db, table, {});
}

bool DeleteCheckResults(const std::shared_ptr<platform::Database>& db, const QString& table,
                        const platform::SqlQuery& where)
{
    try {
        db->exec(QStringLiteral("DELETE FROM %1").arg(table) + where.sql, where.params);
        return true;
    } catch (const platform::DbError&) {
        return false;
    }
}

} // namespace checks
