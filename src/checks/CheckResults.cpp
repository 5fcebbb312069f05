#include "checks/CheckResults.h"

namespace checks {

void ReplaceCheckResults(const std::shared_ptr<platform::Database>& db, const QString& table,
                         const QStringList& columns, const std::vector<QVariantList>& rows)
{
    // Table and column names come from the checks' own constants.
    platform::Transaction transaction(db);
    db->exec(QStringLiteral("DELETE FROM %1").arg(table));
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    platform::Statement insert = db->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                 .arg(table, columns.join(QStringLiteral(", ")),
                                                      marks.join(QStringLiteral(", "))));
    for (const QVariantList& row : rows) {
        insert.reset();
        insert.bindAll(row);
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
